// Hello: a panel with a greeting and an icon, a picture button that ticks a check box, and a
// Goodbye button that asks in an OK box before the program ends.
#include "hello.h"

#include "gui/gui.h"

int hello_entry(int, char**) {
    using namespace hello;
    screen.VGA_480_16();
    screen.fill(CYAN);
    the_mouse.init();  // leaves the pointer unarmed
    the_mouse.changeto(1);
    the_mouse.arm();
    the_mouse.show();

    Bevel frame;
    frame.init(170, 120, 300, 220, 0);
    frame.show();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(BLUE);
    the_mouse.hide();
    gprintxy(320, 150, "Hello from the toolkit");
    the_mouse.show();

    Icon smile;
    smile.init(kIconX, kIconY, "smile");  // smile.icn
    smile.show();
    Button heart;
    heart.init(kHeartX, kHeartY, "heart", 1);  // heart.btn
    heart.show();
    Gcheckbox liked;
    liked.init(kLikedX, kLikedY, "I like it");
    liked.show();
    Button goodbye;
    goodbye.init(kGoodbyeX, kGoodbyeY, "Goodbye", 0);
    goodbye.show();

    for (;;) {
        if (!the_mouse.LBP()) continue;
        if (heart.hit()) {
            heart.press();
            const bool released_on_it = heart.pressed() == 1;
            heart.show();
            if (released_on_it) {
                if (liked.is_checked()) {
                    liked.uncheck();
                } else {
                    liked.check();
                }
            }
        } else if (goodbye.hit()) {
            goodbye.press();
            const bool released_on_it = goodbye.pressed() == 1;
            goodbye.show();
            if (released_on_it) {
                OKbox box;
                box.init(220, 200, "Say goodbye?");
                if (box.show() == 1) break;
            }
        } else {
            while (the_mouse.LBP()) {
            }
        }
    }
    closegraph();
    return 0;
}
