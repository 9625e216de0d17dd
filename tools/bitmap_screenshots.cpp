// bitmap_screenshots: draws a picture, captures it into a Bitmap, saves it as a bitmap file,
// loads it into another Bitmap and shows that with each raster operation; below, the button
// pictures read from their .btn files (which are bitmap files of 20 x 20) on raised and
// pressed faces. Runs on the headless host and saves the screen.
//
//   bitmap_screenshots PICTURE_DIR OUT.png     (PICTURE_DIR holds the .btn files)
#include <unistd.h>

#include <cstdio>
#include <string>

#include "gui/gui.h"
#include "hosts/headless/headless.h"

namespace {

// A small scene: sky, sun, a house with a roof, grass.
void draw_scene(int left, int top) {
    setfillstyle(SOLID_FILL, LIGHTBLUE);
    bar(left, top, left + 119, top + 59);
    setfillstyle(SOLID_FILL, GREEN);
    bar(left, top + 60, left + 119, top + 89);
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, YELLOW);
    fillellipse(left + 95, top + 18, 11, 11);
    setfillstyle(SOLID_FILL, RED);
    bar(left + 20, top + 40, left + 65, top + 75);
    setcolor(BROWN);
    setfillstyle(SOLID_FILL, BROWN);
    int roof[] = {left + 14, top + 40, left + 42, top + 18, left + 71, top + 40};
    fillpoly(3, roof);
    setfillstyle(SOLID_FILL, WHITE);
    bar(left + 28, top + 48, left + 38, top + 58);
    setfillstyle(SOLID_FILL, BLACK);
    bar(left + 47, top + 55, left + 57, top + 75);
    setcolor(BLACK);
    rectangle(left, top, left + 119, top + 89);
}

// Diagonal stripes of two colours, so that the operations that mix show how they mix.
void draw_ground(int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) putpixel(x, y, ((x + y) / 6) % 2 ? CYAN : MAGENTA);
}

void caption(int x, int y, const char* text) {
    setcolor(BLACK);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtextxy(x, y, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bitmap_screenshots PICTURE_DIR OUT.png\n");
        return 2;
    }
    char here[4096];
    if (!getcwd(here, sizeof here)) return 1;
    const std::string out = argv[2][0] == '/' ? argv[2] : std::string(here) + "/" + argv[2];
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "bitmap_screenshots: no folder %s\n", argv[1]);
        return 1;
    }

    headless::reset();
    screen.VGA_480_16();
    screen.fill(LIGHTGRAY);

    caption(320, 12, "Bitmap: captured, saved, loaded and shown five ways");
    draw_scene(20, 40);
    caption(80, 136, "drawn");

    Bitmap captured;
    captured.init(0, 0);
    if (captured.capture(20, 40, 139, 129) != 1) return 1;
    const std::string scratch = std::string(P_tmpdir) + "/bitmap_screenshots.bmp";
    captured.save(scratch.c_str());

    Bitmap loaded;
    loaded.init(0, 0);
    loaded.load(scratch.c_str());
    std::remove(scratch.c_str());
    if (loaded.image == nullptr) return 1;

    struct Op {
        const char* name;
        void (Bitmap::*show)();
    } ops[] = {{"COPY", &Bitmap::show_COPY},
               {"XOR", &Bitmap::show_XOR},
               {"AND", &Bitmap::show_AND},
               {"OR", &Bitmap::show_OR},
               {"NOT", &Bitmap::show_NOT}};
    draw_ground(160, 40, 619, 259);
    for (int i = 0; i < 5; ++i) {
        const int x = 170 + (i % 3) * 150;
        const int y = i < 3 ? 45 : 155;
        loaded.changexy(x, y);
        (loaded.*ops[i].show)();
        setfillstyle(SOLID_FILL, LIGHTGRAY);
        bar(x, y + 91, x + 119, y + 101);
        caption(x + 60, y + 93, ops[i].name);
    }
    // XOR drawn twice: the ground comes back.
    loaded.changexy(470, 155);
    loaded.show_XOR();
    loaded.hide();
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(470, 246, 589, 256);
    caption(530, 248, "XOR, then hide");

    // The button pictures: raised (picture at +2, +2) and pressed (one pixel further).
    caption(320, 290, "Button pictures (.btn), raised and pressed");
    const char* names[] = {"play", "stop", "faster", "slower", "open", "save"};
    for (int i = 0; i < 6; ++i) {
        const int x = 110 + i * 75;
        std::string file = std::string(names[i]) + ".btn";
        Bitmap picture;
        picture.init(0, 0);
        picture.load(file.c_str());
        for (int pressed = 0; pressed < 2; ++pressed) {
            const int y = 320 + pressed * 40;
            Panel face;
            face.init(x, y, 23, 23, pressed ? 0 : 1, 0);  // columns x to x + 23
            face.show();
            picture.changexy(x + 2 + pressed, y + 2 + pressed);
            picture.show_COPY();
        }
        caption(x + 12, 395, names[i]);
    }

    if (!headless::save_png(out, false)) {
        std::fprintf(stderr, "bitmap_screenshots: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.c_str());
    closegraph();
    return 0;
}
