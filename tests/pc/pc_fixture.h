// A machine at power-on for every test, and short ways to call the mouse driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "bgi/graphics.h"
#include "bgi/video.h"
#include "hosts/headless/headless.h"
#include "pc/dos.h"

namespace pc_test {

class PcTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::reset(); }
    void TearDown() override { headless::reset(); }
};

// Takes the timer interrupt over as a program with its own handler does: channel 0
// reprogrammed to `divisor` (rate generator), vector 8 set to `handler`. Returns the vector
// it replaced, which the handler chains to.
inline isr_t take_over_timer(isr_t handler, uint16_t divisor) {
    const isr_t old = getvect(8);
    disable();
    outportb(0x43, 0x34);  // channel 0, low then high byte, rate generator
    outportb(0x40, static_cast<uint8_t>(divisor));
    outportb(0x40, static_cast<uint8_t>(divisor >> 8));
    setvect(8, handler);
    enable();
    return old;
}

// Gives the timer back: the normal rate (divisor 0, that is 65536) and the old vector.
inline void give_back_timer(isr_t old) {
    disable();
    outportb(0x43, 0x34);
    outportb(0x40, 0);
    outportb(0x40, 0);
    setvect(8, old);
    enable();
}

// int 0x33 with AX..DX (and SI, DI); returns the registers that came back.
inline REGS mouse(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t si = 0,
                  uint16_t di = 0) {
    REGS r{};
    r.x.ax = ax;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    r.x.si = si;
    r.x.di = di;
    int86(0x33, &r, &r);
    return r;
}

// Function 3: the buttons.
inline uint16_t buttons() {
    return mouse(3).x.bx;
}

// Function 9 with a shape of 16 screen-mask words and 16 cursor-mask words.
inline void set_shape(const uint16_t (&masks)[32], int hot_x, int hot_y) {
    REGS r{};
    SREGS s{};
    r.x.ax = 9;
    r.x.bx = static_cast<uint16_t>(hot_x);
    r.x.cx = static_cast<uint16_t>(hot_y);
    r.x.dx = FP_OFF(masks);
    s.es = FP_SEG(masks);
    int86x(0x33, &r, &r, &s);
}

inline void vga_640x480() {
    registerbgidriver(EGAVGA_driver);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
}

inline int always_zero() {
    return 0;
}

inline void vga_320x200() {
    int driver = installuserdriver("VGA256", always_zero);
    registerbgidriver(VGA256_driver);
    int mode = 0;
    initgraph(&driver, &mode, "");
}

// Colour number of the composited picture (video memory plus cursor) at (x, y).
inline int shown(int x, int y) {
    int w = 0, h = 0;
    const auto frame = headless::composited_frame(&w, &h);
    return frame[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
}

inline int in_memory(int x, int y) {
    const bgi::VideoView v = bgi::visible_page();
    return v.pixels[y * v.width + x];
}

}  // namespace pc_test
