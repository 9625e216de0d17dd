// Graphics modes with their drivers registered from memory, the whole-screen fill and the
// wait for the vertical retrace.
#include "bgi/graphics.h"
#include "gui/gui.h"
#include "pc/dos.h"

Screen screen;
int16_t graphics_initialized;

namespace {

// The steps every mode operation takes once the driver number is known.
int enter_mode(int driver, int mode, void (*driver_image)()) {
    registerbgidriver(driver_image);
    initgraph(&driver, &mode, "");
    graphics_initialized = 1;
    the_mouse.init();
    return 1;
}

}  // namespace

int Screen::VGA_480_16() {
    return enter_mode(VGA, VGAHI, EGAVGA_driver);
}

int Screen::VGA_350_16() {
    return enter_mode(VGA, VGAMED, EGAVGA_driver);
}

int Screen::VGA_200_16() {
    return enter_mode(VGA, VGALO, EGAVGA_driver);
}

int Screen::VGA_200_256() {
    int driver = installuserdriver("VGA256", Screen::alwayszero);
    return enter_mode(driver, 0, VGA256_driver);
}

void Screen::fill(int color) {
    setfillstyle(SOLID_FILL, color);
    the_mouse.hide();
    bar(0, 0, getmaxx(), getmaxy());
    the_mouse.show();
}

int Screen::alwayszero() {
    return 0;
}

void wait_for_retrace() {
    // VGA input status register 1: bit 3 is set while the vertical retrace runs.
    while ((inportb(0x3DA) & 0x08) == 0) {
    }
}
