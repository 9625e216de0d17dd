/*
 * Keeps the state of the emulated mouse driver: pointer position and limits, buttons, cursor shape
 * and when the cursor shows. Host input arrives through move_to() and button(), the program's
 * calls through interrupt(), and cursor() gives the picture to draw. Positions are held in driver
 * coordinates, which the current screen's column scale relates to frame columns. Changes to the
 * cursor raise cursor_version_, so a caller can compare versions to learn whether to draw again.
 */
#include "pc/mouse.h"

#include <algorithm>
#include <cstring>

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

// Registers carry signed 16-bit values: 0xFFFF becomes -1, not 65535.
int32_t sx(uint16_t v) {
    return static_cast<int32_t>(static_cast<int16_t>(v));
}

}  // namespace

// The product is formed in 64 bits and then clamped, so a far-off frame column ends at the int32_t
// limit instead of wrapping to the other side.
int32_t MouseDriver::driver_x(int64_t frame_x, const Screen& screen) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(frame_x * column_scale(screen), INT32_MIN, INT32_MAX));
}

void MouseDriver::power_on(const Screen& screen) {
    // The version outlives the wipe and keeps counting up; starting over could match a number that
    // a caller noted earlier and hide the change.
    const uint32_t version = cursor_version_;
    *this = MouseDriver{};
    cursor_version_ = version + 1;
    reset(screen);
}

host::Cursor MouseDriver::cursor(const Screen& screen) const {
    host::Cursor c;
    c.visible = screen.graphics && visibility_ >= 0 && !region_hidden_;
    c.x = frame_x(x_, screen);
    c.y = y_;
    c.hot_x = hot_x_;
    c.hot_y = hot_y_;
    std::memcpy(c.screen_mask, screen_mask_, sizeof c.screen_mask);
    std::memcpy(c.cursor_mask, cursor_mask_, sizeof c.cursor_mask);
    return c;
}

// Function 0: back to the driver's start state for the current video mode.
void MouseDriver::reset(const Screen& screen) {
    // A height of at least 1 keeps max_y_ from falling below min_y_, which std::clamp in move_to()
    // requires.
    const int32_t w = driver_width(screen), h = std::max<int32_t>(1, screen.height);
    min_x_ = 0;
    max_x_ = w - 1;
    min_y_ = 0;
    max_y_ = h - 1;
    x_ = w / 2;
    y_ = h / 2;
    visibility_ = -1;
    region_set_ = false;
    region_hidden_ = false;
    // Column 0 is the top bit. Row 2, "#o#" and then 13 dots, gives screen mask 0x1FFF and cursor
    // mask 0x4000.
    for (int row = 0; row < 16; ++row) {
        uint16_t screen_bits = 0, cursor_bits = 0;
        for (int col = 0; col < 16; ++col) {
            const auto bit = static_cast<uint16_t>(0x8000u >> col);
            const char c = kArrow[row][col];
            if (c == '.') screen_bits |= bit;
            if (c == 'o') cursor_bits |= bit;
        }
        screen_mask_[row] = screen_bits;
        cursor_mask_[row] = cursor_bits;
    }
    hot_x_ = 0;
    hot_y_ = 0;
    // Buttons physically down stay down over a reset; taking them as already reported drops any
    // unread click.
    reported_ = held_;
    missed_ = 0;
    left_in_pause_ = 0;
    ++cursor_version_;
}

void MouseDriver::move_to(int32_t x, int32_t y, const Screen& screen) {
    x = std::clamp(x, min_x_, max_x_);
    y = std::clamp(y, min_y_, max_y_);
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    check_region(screen);
    ++cursor_version_;
}

void MouseDriver::button(uint8_t bit, bool down, uint64_t time_us, const Pause& pause) {
    const uint8_t before = held_;
    held_ = down ? (held_ | bit) : (held_ & ~bit);
    if (held_ == before) return;
    const bool in_pause = time_us > pause.start_us &&
                          (time_us < pause.end_us || (pause.pausing && time_us == pause.end_us));
    // Compares with what the program last read, not with the previous hardware state, so a release
    // can also be the step away and a press the step back.
    if ((held_ ^ reported_) & bit) {
        // Away from what the program last saw.
        if (in_pause)
            left_in_pause_ |= bit;
        else
            left_in_pause_ &= ~bit;
    } else {
        // Back again: the program missed a press (or a release) unless it all happened
        // while the program was pausing.
        if (!(left_in_pause_ & bit) || !in_pause) missed_ |= bit;
        left_in_pause_ &= ~bit;
    }
}

// Function 0x10: the cursor goes off once its picture touches the region, until the next
// show (function 1).
void MouseDriver::check_region(const Screen& screen) {
    if (!region_set_ || region_hidden_) return;
    const int32_t scale = column_scale(screen);
    // The region is in driver units, so hot spot and width are scaled across but not down. With
    // scale 2, x 100 and hot spot 0, the picture spans 100 to 131. Edges are inclusive.
    const int32_t left = x_ - hot_x_ * scale;
    const int32_t top = y_ - hot_y_;
    const int32_t right = left + 16 * scale - 1;
    const int32_t bottom = top + 15;
    if (right >= region_[0] && left <= region_[2] && bottom >= region_[1] && top <= region_[3]) {
        region_hidden_ = true;
        ++cursor_version_;
    }
}

// A missed change is reported as the opposite of the last report, so a click that began and ended
// between two reads still shows: first read down, next read up.
uint8_t MouseDriver::read_buttons() {
    uint8_t shown = 0;
    for (uint8_t bit = 1; bit <= 4; bit <<= 1) {
        const bool down = (missed_ & bit) ? !(reported_ & bit) : (held_ & bit) != 0;
        if (down) shown |= bit;
    }
    reported_ = shown;
    missed_ = 0;
    left_in_pause_ = 0;
    return shown;
}

bool MouseDriver::interrupt(REGS& r, const void* shape, const Screen& screen) {
    switch (static_cast<Function>(r.x.ax)) {
        case Function::Reset:
        case Function::SoftwareReset:
            reset(screen);
            r.x.ax = 0xFFFF;
            r.x.bx = 2;
            break;
        case Function::Show:
            // The counter stops at 0, so extra shows are not saved up, while two hides need two
            // shows.
            if (visibility_ < 0) ++visibility_;
            region_set_ = false;
            region_hidden_ = false;
            ++cursor_version_;
            break;
        case Function::Hide:
            if (visibility_ > INT16_MIN) --visibility_;
            ++cursor_version_;
            break;
        case Function::Status:
            r.x.bx = read_buttons();
            r.x.cx = static_cast<uint16_t>(x_);
            r.x.dx = static_cast<uint16_t>(y_);
            break;
        case Function::SetPosition:
            move_to(sx(r.x.cx), sx(r.x.dx), screen);
            // Only this call returns true, even if clamping left the pointer where it was.
            return true;
        case Function::HorizontalRange:
        case Function::VerticalRange: {
            int32_t lo = sx(r.x.cx), hi = sx(r.x.dx);
            // Limits may come in either order; move_to() needs them sorted.
            if (lo > hi) std::swap(lo, hi);
            if (static_cast<Function>(r.x.ax) == Function::HorizontalRange) {
                min_x_ = lo;
                max_x_ = hi;
            } else {
                min_y_ = lo;
                max_y_ = hi;
            }
            // Pulls a pointer outside the new range to its edge: x 400 with range 0 to 319 becomes
            // 319.
            move_to(x_, y_, screen);
            break;
        }
        case Function::GraphicsCursor:
            if (!shape) break;  // ES:DX points at no shape: nothing changes
            std::memcpy(screen_mask_, shape, sizeof screen_mask_);
            // The cursor mask lies directly behind the screen mask, so the shape must hold both.
            std::memcpy(cursor_mask_, static_cast<const uint8_t*>(shape) + sizeof screen_mask_,
                        sizeof cursor_mask_);
            hot_x_ = static_cast<int16_t>(r.x.bx);
            hot_y_ = static_cast<int16_t>(r.x.cx);
            ++cursor_version_;
            break;
        case Function::ConditionalOff: {
            int32_t left = sx(r.x.cx), top = sx(r.x.dx), right = sx(r.x.si), bottom = sx(r.x.di);
            if (left > right) std::swap(left, right);
            if (top > bottom) std::swap(top, bottom);
            region_[0] = left;
            region_[1] = top;
            region_[2] = right;
            region_[3] = bottom;
            region_set_ = true;
            // Checked at once, so a cursor already touching the region goes off without waiting
            // for a move.
            check_region(screen);
            break;
        }
        default:
            break;  // a function this driver does not have: registers come back unchanged
    }
    return false;
}

}  // namespace pc
