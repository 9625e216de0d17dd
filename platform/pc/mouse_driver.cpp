// The mouse driver, software interrupt 0x33.
//
// Coordinates are the driver's own: screen pixels in the 640-wide modes, twice the screen x
// in the 320-wide mode (so x runs 0..639 there too). The cursor is never drawn into video
// memory; hosts composite it at present time (host::compose), one cursor column to one
// pixel of the picture in every mode.
//
// Buttons. Programs poll (function 3), so the driver keeps what a poll would miss:
//   event since the last status read          next read reports    the read after
//   press                                     down                 down (while held)
//   press and release                         down                 up
//   release and press (button held before)    up                   down
//   press and release, both inside a pause    up (dropped)         -
//   press inside a pause, still held after    down                 down
#include <algorithm>
#include <cstring>

#include "bgi/graphics.h"
#include "bgi/video.h"
#include "pc/machine_state.h"

namespace pc {

namespace {

// The driver's default shape: an arrow, hot spot at its tip.
//   '#' black (screen 0, cursor 0)   'o' white (screen 0, cursor 1)   '.' see-through
constexpr const char* kArrow[16] = {
    "#...............", "##..............", "#o#.............", "#oo#............",
    "#ooo#...........", "#oooo#..........", "#ooooo#.........", "#oooooo#........",
    "#ooooooo#.......", "#oooooooo#......", "#ooooo#####.....", "#oo#oo#.........",
    "#o#.#oo#........", "##..#oo#........", "#....#oo#.......", ".....####.......",
};

void default_shape(MouseDriver& m) {
    for (int row = 0; row < 16; ++row) {
        uint16_t screen = 0, cursor = 0;
        for (int col = 0; col < 16; ++col) {
            const uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
            const char c = kArrow[row][col];
            if (c == '.') screen |= bit;
            if (c == 'o') cursor |= bit;
        }
        m.screen_mask[row] = screen;
        m.cursor_mask[row] = cursor;
    }
    m.hot_x = 0;
    m.hot_y = 0;
}

int32_t page_height() {
    return std::max<int32_t>(1, bgi::visible_page().height);
}

}  // namespace

int32_t Machine::driver_width() const {
    const int32_t width = std::max<int32_t>(1, bgi::visible_page().width);
    return width <= 320 ? width * 2 : width;
}

host::Cursor Machine::cursor() const {
    host::Cursor c;
    const int32_t width = std::max<int32_t>(1, bgi::visible_page().width);
    const int32_t scale = std::max<int32_t>(1, driver_width() / width);
    c.visible = bgi::graphics_active() && mouse.visibility >= 0 && !mouse.region_hidden;
    c.x = mouse.x / scale;
    c.y = mouse.y;
    c.hot_x = mouse.hot_x;
    c.hot_y = mouse.hot_y;
    c.pixel_width = 1;
    std::memcpy(c.screen_mask, mouse.screen_mask, sizeof c.screen_mask);
    std::memcpy(c.cursor_mask, mouse.cursor_mask, sizeof c.cursor_mask);
    return c;
}

// Function 0: back to the driver's start state for the current video mode.
void Machine::mouse_reset() {
    const int32_t w = driver_width(), h = page_height();
    mouse.min_x = 0;
    mouse.max_x = w - 1;
    mouse.min_y = 0;
    mouse.max_y = h - 1;
    mouse.x = w / 2;
    mouse.y = h / 2;
    mouse.visibility = -1;
    mouse.region_set = false;
    mouse.region_hidden = false;
    default_shape(mouse);
    mouse.reported = mouse.held;
    mouse.missed = 0;
    mouse.left_in_pause = 0;
    cursor_changed();
}

void Machine::mouse_to(int32_t x, int32_t y, bool warp) {
    x = std::clamp(x, mouse.min_x, mouse.max_x);
    y = std::clamp(y, mouse.min_y, mouse.max_y);
    if (x != mouse.x || y != mouse.y) {
        mouse.x = x;
        mouse.y = y;
        cursor_check_region();
        cursor_changed();
    }
    if (warp) {
        const int32_t width = std::max<int32_t>(1, bgi::visible_page().width);
        host().warp_pointer(static_cast<int32_t>(static_cast<int64_t>(x) * width / driver_width()),
                            y);
    }
}

void Machine::mouse_button(uint8_t bit, bool down, uint64_t time_us) {
    const uint8_t before = mouse.held;
    mouse.held = down ? (mouse.held | bit) : (mouse.held & ~bit);
    if (mouse.held == before) return;
    const bool in_pause = time_us > pause_start_us_ &&
                          (time_us < pause_end_us_ || (pausing_ && time_us == pause_end_us_));
    if ((mouse.held ^ mouse.reported) & bit) {
        // Away from what the program last saw.
        if (in_pause)
            mouse.left_in_pause |= bit;
        else
            mouse.left_in_pause &= ~bit;
    } else {
        // Back again: the program missed a press (or a release) unless it all happened
        // while the program was pausing.
        if (!(mouse.left_in_pause & bit) || !in_pause) mouse.missed |= bit;
        mouse.left_in_pause &= ~bit;
    }
}

// Function 0x10: the cursor goes off once its picture touches the region, until the next
// show (function 1).
void Machine::cursor_check_region() {
    if (!mouse.region_set || mouse.region_hidden) return;
    const int32_t width = std::max<int32_t>(1, bgi::visible_page().width);
    const int32_t scale = std::max<int32_t>(1, driver_width() / width);
    const int32_t left = mouse.x - mouse.hot_x * scale;
    const int32_t top = mouse.y - mouse.hot_y;
    const int32_t right = left + 16 * scale - 1;
    const int32_t bottom = top + 15;
    if (right >= mouse.region[0] && left <= mouse.region[2] && bottom >= mouse.region[1] &&
        top <= mouse.region[3]) {
        mouse.region_hidden = true;
        cursor_changed();
    }
}

void Machine::mouse_interrupt(REGS& r, const SREGS& s) {
    const auto sx = [](uint16_t v) { return static_cast<int32_t>(static_cast<int16_t>(v)); };
    switch (r.x.ax) {
        case 0x00:  // reset and status
        case 0x21:  // software reset
            mouse_reset();
            r.x.ax = 0xFFFF;
            r.x.bx = 2;
            break;
        case 0x01:  // show cursor
            if (mouse.visibility < 0) ++mouse.visibility;
            mouse.region_set = false;
            mouse.region_hidden = false;
            cursor_changed();
            break;
        case 0x02:  // hide cursor
            if (mouse.visibility > INT16_MIN) --mouse.visibility;
            cursor_changed();
            break;
        case 0x03: {  // position and button status
            poll();
            uint8_t shown = 0;
            for (uint8_t bit = 1; bit <= 4; bit <<= 1) {
                const bool down =
                    (mouse.missed & bit) ? !(mouse.reported & bit) : (mouse.held & bit) != 0;
                if (down) shown |= bit;
            }
            mouse.reported = shown;
            mouse.missed = 0;
            mouse.left_in_pause = 0;
            r.x.bx = shown;
            r.x.cx = static_cast<uint16_t>(mouse.x);
            r.x.dx = static_cast<uint16_t>(mouse.y);
            break;
        }
        case 0x04:  // set position
            mouse_to(sx(r.x.cx), sx(r.x.dx), true);
            break;
        case 0x07:    // horizontal range
        case 0x08: {  // vertical range
            int32_t lo = sx(r.x.cx), hi = sx(r.x.dx);
            if (lo > hi) std::swap(lo, hi);
            if (r.x.ax == 0x07) {
                mouse.min_x = lo;
                mouse.max_x = hi;
            } else {
                mouse.min_y = lo;
                mouse.max_y = hi;
            }
            mouse_to(mouse.x, mouse.y, false);
            break;
        }
        case 0x09: {  // graphics cursor shape: BX, CX hot spot; ES:DX 16 screen + 16 cursor words
            const void* masks = MK_FP(s.es, r.x.dx);
            if (!masks) break;
            uint16_t words[32];
            std::memcpy(words, masks, sizeof words);
            std::memcpy(mouse.screen_mask, words, sizeof mouse.screen_mask);
            std::memcpy(mouse.cursor_mask, words + 16, sizeof mouse.cursor_mask);
            mouse.hot_x = static_cast<int16_t>(r.x.bx);
            mouse.hot_y = static_cast<int16_t>(r.x.cx);
            cursor_changed();
            break;
        }
        case 0x10: {  // conditional off: CX, DX left top; SI, DI right bottom
            int32_t left = sx(r.x.cx), top = sx(r.x.dx), right = sx(r.x.si), bottom = sx(r.x.di);
            if (left > right) std::swap(left, right);
            if (top > bottom) std::swap(top, bottom);
            mouse.region[0] = left;
            mouse.region[1] = top;
            mouse.region[2] = right;
            mouse.region[3] = bottom;
            mouse.region_set = true;
            cursor_check_region();
            break;
        }
        default:
            break;  // a function this driver does not have: registers come back unchanged
    }
}

}  // namespace pc
