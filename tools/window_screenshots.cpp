// window_screenshots: takes the README's pictures of the toolkit's windows and text fields
// on the headless host: a window over the drill's main screen, and a short form of three
// text fields filled in by scripted keys.
//
//   window_screenshots PICTURE_DIR OUT_DIR      (PICTURE_DIR holds the .icn files)
//
// writes OUT_DIR/window-over-main-screen.png and OUT_DIR/text-fields.png.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/sumbuddy.h"
#include "hosts/headless/headless.h"

namespace {

std::string out_dir;

void save(const char* name) {
    const std::string path = out_dir + "/" + name;
    if (!headless::save_png(path, true)) {
        std::fprintf(stderr, "window_screenshots: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::printf("wrote %s\n", path.c_str());
}

void main_screen() {
    init_screen();
    init_mouse();
    init_menu();
    init_icons();
}

void type(const char* keys) {
    for (const char* k = keys; *k != '\0'; ++k) {
        const char code = *k;
        headless::after(120000, [code] { headless::key(static_cast<uint8_t>(code)); });
    }
}

void window_over_main_screen() {
    main_screen();
    Gwindow notes;
    notes.init(300, 170, 300, 150, 0, WHITE, WHITE, BLUE, "Notes");
    notes.show();
    the_mouse.unarm();
    setcolor(BLACK);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    gprintxy(320, 210, "A window keeps the screen");
    gprintxy(320, 224, "under it, and puts it back");
    gprintxy(320, 238, "when it closes.");
    gprintxy(320, 266, "Drag the blue bar to move it,");
    gprintxy(320, 280, "the corner to make it bigger.");
    the_mouse.arm();
    headless::move(585, 305);
    save("window-over-main-screen.png");
    notes.hide();
}

// Three fields in a window; the script fills them in as a child would, moving down with
// the Down key, and the picture is taken while the caret shows in the last one.
void text_fields() {
    main_screen();
    Gwindow form;
    form.init(150, 120, 340, 170, 0, LIGHTGRAY, WHITE, BLUE, "About me");
    form.show();
    static Gstring fields[3];
    const char* labels[3] = {"Name", "Age", "Pet"};
    the_mouse.unarm();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    for (int i = 0; i < 3; ++i) {
        setcolor(BLACK);
        settextjustify(LEFT_TEXT, CENTER_TEXT);
        outtextxy(180, 170 + 36 * i, labels[i]);
        fields[i].init(230, 170 + 36 * i, 20, i == 0 ? 1 : 0);
        fields[i].setincolors(BLACK, WHITE);
        fields[i].show();
    }
    the_mouse.arm();
    headless::move(420, 268);

    type("sam");
    headless::after(120000, [] { headless::key(0, 80); });  // Down
    type("7");
    headless::after(120000, [] { headless::key(0, 80); });
    type("a cat called Tig");
    headless::when(
        [] { return fields[2].caret_on == 1 && std::string(fields[2].text).size() == 16; },
        [] {
            save("text-fields.png");
            headless::key(13);  // Enter
        });
    for (int i = 0; i < 3; ++i) {
        fields[i].get_form_input();
        if (fields[i].returnhit()) break;
    }
    form.hide();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_screenshots PICTURE_DIR OUT_DIR\n");
        return 2;
    }
    char here[4096];
    if (!getcwd(here, sizeof here)) return 1;
    out_dir = argv[2][0] == '/' ? argv[2] : std::string(here) + "/" + argv[2];
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "window_screenshots: no folder %s\n", argv[1]);
        return 1;
    }
    headless::reset();
    window_over_main_screen();
    headless::reset();
    text_fields();
    closegraph();
    return 0;
}
