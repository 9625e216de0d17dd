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
//
// The driver knows nothing of the machine: the screen it works on and the times of pauses
// are given with each call. Not thread-safe: only the program's thread uses it.
#pragma once

#include <cstdint>

#include "host.h"
#include "pc/dos.h"

namespace pc {

class MouseDriver {
  public:
    static constexpr uint8_t kInterrupt = 0x33;
    // AX on entry.
    enum class Function : uint16_t {
        Reset = 0x00,
        Show = 0x01,
        Hide = 0x02,
        Status = 0x03,
        SetPosition = 0x04,
        HorizontalRange = 0x07,
        VerticalRange = 0x08,
        GraphicsCursor = 0x09,  // BX, CX hot spot; ES:DX 16 screen + 16 cursor mask words
        ConditionalOff = 0x10,  // CX, DX left top; SI, DI right bottom
        SoftwareReset = 0x21,
    };
    static constexpr size_t kShapeBytes = 32 * sizeof(uint16_t);

    // The picture the driver works on: its size in frame pixels and whether a graphics mode
    // is set (the cursor shows only then).
    struct Screen {
        int32_t width;
        int32_t height;
        bool graphics;
    };
    // When the program last paused (delay): presses and releases inside it are dropped.
    struct Pause {
        uint64_t start_us;
        uint64_t end_us;
        bool pausing;  // the pause is still running
    };

    // The driver as loaded, then reset for the screen.
    void power_on(const Screen& screen);

    // One call of interrupt 0x33 with the registers in r (results land there). `shape` is
    // function 9's 32 mask words, or nullptr when ES:DX does not point at 64 bytes. Returns
    // true when the call moved the pointer on purpose (function 4): the host's pointer
    // should follow. The caller polls before a status read (function 3).
    bool interrupt(REGS& r, const void* shape, const Screen& screen);

    // Input: the pointer at a position in driver coordinates (clamped to the bounds); a
    // button (bit 0 left, 1 right, 2 middle) down or up at a time.
    void move_to(int32_t x, int32_t y, const Screen& screen);
    void button(uint8_t bit, bool down, uint64_t time_us, const Pause& pause);
    uint8_t held() const { return held_; }

    int32_t x() const { return x_; }
    int32_t y() const { return y_; }
    // The cursor as a host composites it, and a number that changes whenever it may have.
    host::Cursor cursor(const Screen& screen) const;
    uint32_t cursor_version() const { return cursor_version_; }

    // Driver x units per screen: twice the width in the 320-wide mode.
    static int32_t driver_width(const Screen& screen) {
        return screen.width <= 320 ? screen.width * 2 : screen.width;
    }
    // Driver x units per frame pixel (1 or 2), and x converted between the two.
    static int32_t column_scale(const Screen& screen) {
        return screen.width > 0 && screen.width <= 320 ? 2 : 1;
    }
    static int32_t driver_x(int64_t frame_x, const Screen& screen);  // clamped to int32
    static int32_t frame_x(int32_t driver_x, const Screen& screen) {
        return driver_x / column_scale(screen);
    }

  private:
    void reset(const Screen& screen);
    void check_region(const Screen& screen);
    uint8_t read_buttons();

    int32_t x_ = 0, y_ = 0;
    int32_t min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 479;
    int16_t visibility_ = -1;  // the driver's show counter: 0 shown, below 0 hidden
    bool region_set_ = false;  // function 0x10 region waiting for the cursor
    bool region_hidden_ = false;
    int32_t region_[4] = {};  // left, top, right, bottom
    int16_t hot_x_ = 0, hot_y_ = 0;
    uint16_t screen_mask_[16] = {};
    uint16_t cursor_mask_[16] = {};
    uint8_t held_ = 0;           // as the hardware has them now
    uint8_t reported_ = 0;       // as the last status read gave them
    uint8_t missed_ = 0;         // went away from `reported_` and back since that read
    uint8_t left_in_pause_ = 0;  // went away from `reported_` during a pause
    uint32_t cursor_version_ = 1;
};

}  // namespace pc
