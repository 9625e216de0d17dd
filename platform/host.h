// The one seam between the emulated PC and the outside world.
//
// The machine (platform/pc) keeps all PC state and calls its host for time, input,
// display and sound. A host is chosen when the program is linked: the window host
// (hosts/sdl) for the real program, the headless host (hosts/headless) for tests and
// tools. Each host library defines current_host().
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bgi/video.h"

namespace host {

struct InputEvent {
    enum class Type : uint8_t {
        PointerMove,  // x, y: pointer in pixels of the last presented frame
        ButtonDown,   // button: 1 left, 2 right, 3 middle
        ButtonUp,
        Key,         // code: code page 437 character or 0; scan: scan code
        ShiftFlags,  // shift_flags: BIOS 0040:0017 bits (0 right Shift, 1 left, 2 Ctrl, 3 Alt)
        FocusLost,   // release every held button and key
        Quit,        // the user closed the window: end the program as Exit does
    };
    Type type;
    uint64_t time_us;  // on the host clock (now_us)
    int32_t x = 0;
    int32_t y = 0;
    uint8_t button = 0;
    uint8_t code = 0;
    uint8_t scan = 0;
    uint8_t shift_flags = 0;
};

// The mouse driver's graphics cursor, composited by the host at present time.
struct Cursor {
    bool visible = false;
    int32_t x = 0;  // frame pixels of the hot spot
    int32_t y = 0;
    int32_t hot_x = 0;
    int32_t hot_y = 0;
    // Frame pixels per cursor column. The machine gives 1 in every mode: in the 320-wide mode
    // a cursor column is one pixel of the 320 picture (the driver's x is doubled there).
    int32_t pixel_width = 1;
    uint16_t screen_mask[16] = {};
    uint16_t cursor_mask[16] = {};
};

struct Frame {
    bgi::VideoView video;
    const bgi::Rgb* palette = nullptr;
    Cursor cursor;
};

// Video memory with the cursor drawn over it (screen mask AND, then cursor mask XOR, on
// colour numbers); `out` holds width * height bytes.
void compose(const Frame& frame, uint8_t* out);

class Host {
  public:
    virtual ~Host() = default;
    // Monotonic time in microseconds.
    virtual uint64_t now_us() = 0;
    virtual void sleep_until_us(uint64_t time_us) = 0;
    // Called by the machine at every poll of the program (mouse status, kbhit, the retrace
    // port, the tick count), before it reads the clock. A host whose time moves only as the
    // program polls moves its clock on here. Default: nothing.
    virtual void poll() {}
    // Appends the input that arrived since the last pump.
    virtual void pump(std::vector<InputEvent>& events) = 0;
    virtual void present(const Frame& frame) = 0;
    // The speaker changed at time_us: a tone of freq_hz, or off when freq_hz is 0. Calls come
    // in time order. In a real-time host this may be called from the machine's timer thread
    // (a program's timer handler sounding a note); calls never overlap one another, but they
    // may overlap the other methods, which the program's thread calls.
    virtual void speaker(uint64_t time_us, uint32_t freq_hz) = 0;
    // Text the program wrote to the console.
    virtual void console(const char* text, size_t length) = 0;
    // The program moved the pointer (mouse function 4); frame pixels.
    virtual void warp_pointer(int32_t x, int32_t y) { (void)x, (void)y; }
    // True when time runs by itself (a timer thread may call interrupt handlers);
    // false when time only moves as the program polls (handlers then run at polls).
    virtual bool real_time() const = 0;
};

Host& current_host();

}  // namespace host
