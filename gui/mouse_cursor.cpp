// The mouse cursor: every call to the driver (interrupt 0x33) goes through the register
// block of the one Mcursor object, except the shape change and the conditional hide, which
// need registers the block does not hold.
#include <cstdint>

#include "bgi/graphics.h"
#include "gui/gui.h"
#include "pc/dos.h"

Mcursor the_mouse;

namespace {

int dos_major_version() {
    REGS r{};
    r.h.ah = 0x30;  // int 0x21 function 0x30: DOS version, major in AL
    int86(0x21, &r, &r);
    return r.h.al;
}

// A double click is two presses at most this many ticks after the first.
constexpr uint32_t double_click_ticks = 10;

}  // namespace

void Mcursor::mouse_interrupt() {
    REGS r{};
    r.x.ax = static_cast<uint16_t>(reg_ax);
    r.x.bx = static_cast<uint16_t>(reg_bx);
    r.x.cx = static_cast<uint16_t>(reg_cx);
    r.x.dx = static_cast<uint16_t>(reg_dx);
    int86(0x33, &r, &r);
    reg_ax = static_cast<int16_t>(r.x.ax);
    reg_bx = static_cast<int16_t>(r.x.bx);
    reg_cx = static_cast<int16_t>(r.x.cx);
    reg_dx = static_cast<int16_t>(r.x.dx);
}

int Mcursor::init() {
    int major = dos_major_version();
    if (major < 2) return 0;
    reg_ax = reg_bx = reg_cx = reg_dx = 0;
    if (major >= 3) {
        mouse_interrupt();  // function 0: reset
    } else {
        // DOS 2 may leave the vector empty; calling through it would jump to address 0.
        REGS r{};
        SREGS s{};
        r.h.ah = 0x35;  // int 0x21 function 0x35: get vector AL into ES:BX
        r.h.al = 0x33;
        int86x(0x21, &r, &r, &s);
        if (s.es != 0 || r.x.bx != 0) mouse_interrupt();
    }
    shown = 0;
    click_count = 0;
    click_time = getticks();
    disarmed = 0;
    // The reset brought back the driver's own arrow, so no shape of ours is current.
    current_shape = 0;
    unarm();
    return reg_ax;
}

void Mcursor::show() {
    if (shown || disarmed) return;
    reg_ax = 1;  // function 1: show cursor
    mouse_interrupt();
    shown = 1;
}

void Mcursor::hide() {
    if (!shown) return;
    reg_ax = 2;  // function 2: hide cursor
    mouse_interrupt();
    shown = 0;
}

void Mcursor::get_status() {
    reg_ax = 3;  // function 3: buttons in BX, position in CX, DX
    mouse_interrupt();
    buttons = reg_bx;
    x = reg_cx;
    y = reg_dx;
    // The driver counts 640 columns in the 320-wide mode.
    if (graphics_initialized && getmaxx() == 319) x = static_cast<int16_t>(x / 2);
}

void Mcursor::position(int px, int py) {
    reg_ax = 4;  // function 4: set position
    reg_cx = static_cast<int16_t>(px);
    reg_dx = static_cast<int16_t>(py);
    mouse_interrupt();
}

void Mcursor::set_hor_bounds(int min, int max) {
    reg_ax = 7;  // function 7: horizontal range
    reg_cx = static_cast<int16_t>(min);
    reg_dx = static_cast<int16_t>(max);
    mouse_interrupt();
}

void Mcursor::set_ver_bounds(int min, int max) {
    reg_ax = 8;  // function 8: vertical range
    reg_cx = static_cast<int16_t>(min);
    reg_dx = static_cast<int16_t>(max);
    mouse_interrupt();
}

void Mcursor::changeto(int n) {
    if (n == current_shape) return;
    if (n < 1 || n > 16) return;  // no such shape: the cursor stays as it is
    const uint16_t(&shape)[34] = cursor_shapes[n - 1];
    REGS r{};
    SREGS s{};
    r.x.ax = 9;  // function 9: graphics cursor, hot spot in BX, CX, masks at ES:DX
    r.x.bx = shape[32];
    r.x.cx = shape[33];
    s.es = FP_SEG(shape);
    r.x.dx = FP_OFF(shape);
    int86x(0x33, &r, &r, &s);
    current_shape = static_cast<int16_t>(n);
}

void Mcursor::conditional_off(int x1, int y1, int x2, int y2) {
    REGS r{};
    r.x.ax = 0x10;  // function 0x10: hide while the cursor is inside the rectangle
    r.x.cx = static_cast<uint16_t>(x1);
    r.x.dx = static_cast<uint16_t>(y1);
    r.x.si = static_cast<uint16_t>(x2);
    r.x.di = static_cast<uint16_t>(y2);
    int86(0x33, &r, &r);
}

int Mcursor::mousex() {
    get_status();
    return x;
}

int Mcursor::mx() {
    return mousex();
}

int Mcursor::mousey() {
    get_status();
    return y;
}

int Mcursor::my() {
    return mousey();
}

int Mcursor::RBP() {
    get_status();
    return buttons == 2 ? 1 : 0;
}

int Mcursor::LBP() {
    uint32_t t = getticks();
    get_status();
    if (buttons != 1) return 0;
    if (ticks_between(click_time, t) > double_click_ticks) {
        click_count = 1;
        click_time = getticks();
    } else if (click_count < INT16_MAX) {
        // Every poll that finds the button down counts; stop short of wrapping round to 2.
        ++click_count;
    }
    return 1;
}

int Mcursor::LBDCLK() {
    if (click_count != 2) return 0;
    click_count = 0;
    click_time = getticks();
    return 1;
}

int Mcursor::getcurrent() {
    return current_shape;
}

void Mcursor::arm() {
    disarmed = 0;
    show();
}

void Mcursor::unarm() {
    hide();
    disarmed = 1;
}
