// A small program for the window tests: a grey screen with a red square, the mouse cursor
// shown, and a loop that polls the mouse driver. Each left-button press it sees turns the
// square to the next colour (green, blue, yellow, red, ...); after the first one it moves
// the pointer to (600, 40) with mouse function 4. It ends after the number of seconds given
// (10 by default), or when its window is closed.
#include <cstdio>
#include <cstdlib>

#include "bgi/graphics.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/dos.h"

namespace {

constexpr int kColours[] = {RED, GREEN, BLUE, YELLOW};

void fill_square(int colour) {
    setfillstyle(SOLID_FILL, colour);
    bar(200, 140, 440, 340);
}

uint32_t ticks() {
    return peekl(0x40, 0x6C);
}

void mouse(uint16_t function, REGS* out) {
    REGS in{};
    in.x.ax = function;
    int86(0x33, &in, out);
}

}  // namespace

int main(int argc, char** argv) {
    sdl_host::install({.name = "Click probe"});
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    int driver = VGA;
    int mode = VGAHI;
    initgraph(&driver, &mode, "");
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(0, 0, getmaxx(), getmaxy());
    fill_square(kColours[0]);

    REGS r{};
    mouse(0, &r);  // reset
    mouse(1, &r);  // show the cursor

    const uint32_t end = ticks() + static_cast<uint32_t>(seconds * 1193182.0 / 65536.0);
    int presses = 0;
    bool held = false;
    while (ticks() < end) {
        mouse(3, &r);  // buttons and position
        const bool left = (r.x.bx & 1) != 0;
        if (left && !held) {
            ++presses;
            mouse(2, &r);
            fill_square(kColours[presses % 4]);
            mouse(1, &r);
            std::fprintf(stderr, "press %d\n", presses);
            if (presses == 1) {
                REGS in{};
                in.x.ax = 4;  // set the pointer position
                in.x.cx = 600;
                in.x.dx = 40;
                int86(0x33, &in, &r);
            }
        }
        held = left;
    }
    closegraph();
    return 0;
}
