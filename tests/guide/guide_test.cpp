// The code that docs/toolkit.md shows, run: each region between "// [name]" and "// [/name]"
// is a block of the guide, word for word (tests/guide/guide_code_test.sh compares them), and
// the test around it checks what the guide says of it: the sizes, the answers, the sound.
// The tests run in the build's picture folder, where play.btn, plus.icn and spinner.icn are.
#include <gtest/gtest.h>

#include <cstring>

#include "bgi/graphics.h"
#include "bgi/video.h"
#include "gui/gui.h"
#include "heap/alloc.h"
#include "hosts/headless/headless.h"
#include "pc/dos.h"

namespace {

class Guide : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::reset({.name = "guide", .folder = ""});
        headless::set_idle_limit_us(30'000'000);
        heap::reset_accounting();
        reset_toolkit_state();
    }
};

int pixel(int x, int y) {
    bgi::VideoView view = bgi::visible_page();
    return view.pixels[y * view.width + x];
}

void start_screen() {
    const char* name = "Sam";
    // [screen]
    screen.VGA_480_16();  // or VGA_350_16, VGA_200_16, VGA_200_256 (320 x 200)
    screen.fill(CYAN);
    the_mouse.init();       // -1 when a mouse driver answered; leaves the cursor unarmed
    the_mouse.changeto(1);  // one of 16 cursor shapes
    the_mouse.arm();
    the_mouse.show();
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(BLUE);
    the_mouse.hide();                      // text is drawn with the cursor hidden
    gprintxy(320, 150, "Hello %s", name);  // printf-style, at the current justification
    the_mouse.show();
    // [/screen]
}

TEST_F(Guide, ScreenMouseAndText) {
    start_screen();
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    EXPECT_EQ(pixel(0, 0), CYAN);
    int blue = 0;
    for (int x = 280; x < 360; ++x) blue += pixel(x, 150) == BLUE;
    EXPECT_GT(blue, 0) << "the greeting is drawn at y 150";
}

TEST_F(Guide, IconsAndAnimatedIcons) {
    start_screen();
    // [icons]
    Icon plus;
    plus.init(304, 176, "plus");  // reads plus.icn: 32 x 32 (20 x 16 at 320 x 200)
    plus.show();                  // in a one-pixel black frame around it
    Acticon wheel;
    wheel.init(14, 420, "spinner");  // up to 32 frames of 32 x 32 from one .icn file
    wheel.show(0);
    // [/icons]
    EXPECT_EQ(pixel(303, 175), BLACK);
    EXPECT_EQ(pixel(336, 208), BLACK);
    the_mouse.position(304 + 31, 176 + 31);
    EXPECT_EQ(plus.hit(), 1);
    the_mouse.position(304 + 32, 176 + 10);
    EXPECT_EQ(plus.hit(), 0);
    EXPECT_EQ(plus.ispressed(), 0);
    plus.choose();
    EXPECT_EQ(plus.ispressed(), 1);
}

TEST_F(Guide, Panels) {
    start_screen();
    // [panels]
    Panel p;
    p.init(10, 10, 200, 100, /*raised*/ 1, /*thin*/ 0);
    p.show();  // columns 10 .. 210, rows 10 .. 110
    Bevel b;
    b.init(170, 120, 300, 220, /*thin*/ 0);
    b.show();  // raised, with a sunk panel four pixels inside
    // [/panels]
    EXPECT_EQ(pixel(100, 60), LIGHTGRAY);
    EXPECT_NE(pixel(211, 60), LIGHTGRAY);
    EXPECT_EQ(pixel(300, 200), LIGHTGRAY);
}

// The loop of a program with one button: pressed, released on it.
int run_buttons(Button& ok_out_width, Button& play_out) {
    // [buttons]
    Button ok, play;
    ok.init(10, 10, "  OK  ", 0);  // text: textwidth(caption) + 10 by textheight("H") + 12
    play.init(150, 8, "play", 1);  // picture from play.btn: 24 x 24 (24 x 20 at 320 x 200)
    ok.show();
    play.show();
    for (;;) {
        if (!the_mouse.LBP()) continue;  // the toolkit is polled
        if (ok.hit()) {
            ok.press();                            // drawn pressed
            const bool on_it = ok.pressed() == 1;  // waits for the release
            ok.show();
            if (on_it) break;
        }
    }
    // [/buttons]
    ok_out_width.width = ok.width;
    ok_out_width.height = ok.height;
    play_out.width = play.width;
    play_out.height = play.height;
    return 1;
}

TEST_F(Guide, ButtonsAndAClickOnAWidgetLaidOutAtRunTime) {
    start_screen();
    // [click-widget]
    // A widget's place, asked of it when the step runs, after the program laid it out.
    Button ok;
    ok.init(10, 10, "  OK  ", 0);
    headless::click_when(nullptr, [&ok] {
        return headless::Point{ok.x + ok.width / 2, ok.y + ok.height / 2};
    });
    // [/click-widget]
    Button sizes_ok, sizes_play;
    ASSERT_EQ(run_buttons(sizes_ok, sizes_play), 1);
    EXPECT_TRUE(headless::script_done());
    EXPECT_EQ(sizes_ok.width, textwidth(const_cast<char*>("  OK  ")) + 10);
    EXPECT_EQ(sizes_ok.width, 58);
    EXPECT_EQ(sizes_ok.height, 20);
    EXPECT_EQ(sizes_play.width, 24);
    EXPECT_EQ(sizes_play.height, 24);
}

TEST_F(Guide, CheckBoxesAndRadioButtons) {
    start_screen();
    // [checkboxes]
    Gcheckbox sound;
    sound.init(10, 10, "Sound");  // an 11 x 11 box; hit: x .. x + textwidth + 25, 11 rows
    sound.show();
    Gradio slow;
    slow.init(10, 30, "Slow");
    slow.show();
    if (sound.hit()) sound.is_checked() ? sound.uncheck() : sound.check();
    // [/checkboxes]
    EXPECT_EQ(sound.width, textwidth(const_cast<char*>("Sound")) + 25);
    EXPECT_EQ(sound.is_checked(), 0);
    the_mouse.position(10 + sound.width, 20);
    EXPECT_EQ(sound.hit(), 1);
    the_mouse.position(10, 21);
    EXPECT_EQ(sound.hit(), 0);
}

TEST_F(Guide, TheOKBoxAnswersEnter) {
    start_screen();
    int answer = -1;
    headless::after(300000, [] { headless::key(13, 0x1C); });
    // [okbox]
    OKbox box;
    box.init(220, 200, "Quit the tour?");  // 201 x 61; OK at (240, 230), CANCEL at (340, 230)
    answer = box.show();                   // modal: 1 for OK (or Enter), 0 for CANCEL (or Esc)
    // [/okbox]
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(box.ok_button.x, 240);
    EXPECT_EQ(box.cancel_button.x, 340);
    EXPECT_EQ(pixel(300, 250), CYAN) << "the screen under the box is put back";
}

TEST_F(Guide, AMenuIsPressedDraggedAndReleased) {
    start_screen();
    // Press on the label, drag to the second row (rows are 15 pixels: row 2 is y 26 .. 40
    // below the list's top at 11), release.
    headless::at(100000, [] {
        headless::move(15, 5);
        headless::press(1);
    });
    headless::after(100000, [] { headless::move(40, 11 + 15 + 7); });
    headless::after(100000, [] { headless::release(1); });
    int choice = 0;
    // [menus]
    char items[80][10] = {};  // entries 1..n; entry 0 is ignored
    std::strcpy(items[1], "Open");
    std::strcpy(items[2], "Quit");
    Gmenubutton file;
    file.init(10, 0, BLUE, WHITE, WHITE, BLUE, "File");  // drawn at once, 11 rows high
    Gmenu list;
    list.init(10, 11, 2, items);  // 100 wide, 15 pixels a row: rows 11 .. 41
    while (!the_mouse.LBP()) {
    }
    if (file.hit()) {
        file.press();
        choice = list.show();  // tracks the held button: the row released on, 11 for none
        list.hide();
        file.show();
    }
    // [/menus]
    EXPECT_EQ(choice, 2);
    EXPECT_EQ(list.width, 100);
    EXPECT_EQ(list.height, 30);
}

TEST_F(Guide, SwatchesGiveTheirColour) {
    start_screen();
    int body = BLACK;
    headless::click_when(nullptr, 15, 15);
    while (!the_mouse.LBP()) {
    }
    // [swatches]
    Colorbutton swatch;
    swatch.init(10, 10, 15, 15, GREEN);  // fill 15 x 15 at (10, 10), its frame one pixel out
    swatch.show(BLACK);
    if (swatch.clicked()) body = swatch.getcolor();  // clicked waits for the release
    // [/swatches]
    EXPECT_EQ(body, GREEN);
    EXPECT_EQ(pixel(9, 9), BLACK);
    EXPECT_EQ(pixel(24, 24), GREEN);
}

TEST_F(Guide, AWindowKeepsTheScreenUnderIt) {
    start_screen();
    // [windows]
    Gwindow notes;
    notes.init(20, 15, 200, 110, 0, WHITE, WHITE, BLUE, "Notes");  // columns 20 .. 220
    notes.show();  // keeps the screen under it, then draws it
    if (notes.titlebarhit()) {
        notes.move();  // drags it by the title bar while the button is held
    } else if (notes.sizecornerhit()) {
        notes.resize();  // or by the bottom-right corner, 5 x 5
    } else if (notes.closeboxhit() && notes.closebox.clicked()) {
        notes.hide();  // 15 x 15 at (x + 4, y + 4); puts the screen back
    }
    // [/windows]
    EXPECT_EQ(notes.closebox.width, 15);
    notes.hide();
    EXPECT_EQ(pixel(100, 60), CYAN);
}

TEST_F(Guide, ATextFieldTakesKeysUntilEnter) {
    start_screen();
    headless::after(200000, [] { headless::key('S', 0x1F); });
    headless::after(100000, [] { headless::key('a', 0x1E); });
    headless::after(100000, [] { headless::key(13, 0x1C); });
    char got[20] = {};
    // [text-fields]
    Gstring name;
    name.init(60, 20, 12, /*uppercase*/ 1);  // 12 characters: 12 x textwidth("x") + 2 wide
    name.preset("");
    name.show();
    name.get_form_mouse_input();  // until Enter, Esc, Up, Down or a press
    if (name.returnhit()) std::strcpy(got, name.getstring());
    // [/text-fields]
    EXPECT_STREQ(got, "SA");
    EXPECT_EQ(name.width, 12 * 8 + 2);
}

TEST_F(Guide, ABitmapShownAndHidden) {
    start_screen();
    setfillstyle(SOLID_FILL, RED);
    bar(0, 0, 47, 31);
    // [bitmaps]
    Bitmap house;
    house.init(0, 0);
    house.capture(0, 0, 47, 31);  // or house.load("house.pic"), the file named in full
    house.changexy(56, 4);
    house.show_XOR();  // show_COPY, _AND, _OR, _NOT; hide() undoes show_XOR
    // [/bitmaps]
    EXPECT_EQ(house.xsize(), 47) << "xsize() is the last column's offset: width - 1";
    EXPECT_EQ(house.ysize(), 31);
    EXPECT_EQ(pixel(60, 10), RED ^ CYAN);
    house.hide();
    EXPECT_EQ(pixel(60, 10), CYAN);
}

TEST_F(Guide, ATuneEndsInSilence) {
    {
        // [tune]
        SoundQ music;          // installs the queue for its lifetime
        music.play(262, 150);  // Hz, then 2 ms handler calls: 0.3 s
        music.play(330, 150);
        music.play(392, 300);
        music.play(kSilentNote, 1);  // the rest: else the last note goes on sounding
        delay(1500);                 // the program goes on; the notes play from the timer interrupt
        // [/tune]
        // Long after the tune, with the queue still installed, the speaker sounds the rest.
        const auto& timeline = headless::speaker_timeline();
        ASSERT_FALSE(timeline.empty());
        const uint32_t last = timeline.back().freq_hz;
        EXPECT_GT(last, 20000u) << "the speaker ends on " << last << " Hz";
    }
}

TEST_F(Guide, ClosingTheWindowIsARequestWhenTaken) {
    start_screen();
    headless::after(100000, [] {
        headless::send({.type = host::InputEvent::Type::Quit, .time_us = headless::now_us()});
    });
    headless::after(300000, [] { headless::key(13, 0x1C); });
    int asked = 0;
    // [closing]
    take_quit_requests(1);  // closing the window is now a request the program answers
    for (;;) {
        if (quit_requested()) {
            ++asked;
            OKbox box;
            box.init(220, 200, "Quit without saving?");
            if (box.show() == 1) break;
        }
        // ... the program's own polling: the_mouse.LBP(), hit() ...
    }
    take_quit_requests(0);
    // [/closing]
    EXPECT_EQ(asked, 1);
}

}  // namespace
