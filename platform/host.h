// The one seam between the emulated PC and the outside world.
//
// The machine (platform/pc) keeps all PC state and calls the installed host for time,
// input, display and sound. A program installs its host at start-up: `main` installs the
// window host (hosts/sdl), the headless host (hosts/headless) installs itself at its
// reset(), and until anything is installed a host that does nothing answers, so a program
// without a host still runs (and draws nothing). A host library links the machine, never
// the other way round. This header depends on nothing but the standard library.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

struct Rgb {
    uint8_t r, g, b;
};

// Video memory as the display shows it.
struct VideoView {
    const uint8_t* pixels;  // width * height bytes, one colour number a pixel, row 0 first
    int16_t width;
    int16_t height;
    int16_t colors;       // 16 or 256
    uint32_t generation;  // changes whenever the visible picture may have changed
};

struct InputEvent {
    enum class Type : uint8_t {
        PointerMove,  // x, y: pointer in pixels of the last presented frame
        ButtonDown,   // button: 1 left, 2 right, 3 middle
        ButtonUp,
        Key,         // code: code page 437 character or 0; scan: scan code
        ShiftFlags,  // shift_flags: BIOS 0040:0017 bits (0 right Shift, 1 left, 2 Ctrl, 3 Alt)
        FocusLost,   // release every held button and key
        Quit,        // the user closed the window: end the program as Exit does, unless
                     // the program asks first (take_quit_requests, pc/dos.h)
        Stop,        // a stop signal (SIGTERM, SIGINT, SIGHUP): end the program at once
    };
    Type type;
    uint64_t time_us;  // on the host clock (now_us), never later than the pump that hands it over
    int32_t x = 0;
    int32_t y = 0;
    uint8_t button = 0;
    uint8_t code = 0;
    uint8_t scan = 0;
    uint8_t shift_flags = 0;
    // PointerMove only: x is in the mouse driver's units (twice the frame x in the 320-wide
    // mode) rather than frame pixels. For scripted input that names driver positions.
    bool driver_units = false;
};

// The mouse driver's graphics cursor, composited by the host at present time. One cursor
// column is one frame pixel in every mode (in the 320-wide mode the driver's x is doubled,
// the cursor is not).
struct Cursor {
    bool visible = false;
    int32_t x = 0;  // frame pixels of the hot spot
    int32_t y = 0;
    int32_t hot_x = 0;
    int32_t hot_y = 0;
    uint16_t screen_mask[16] = {};
    uint16_t cursor_mask[16] = {};
};

struct Frame {
    VideoView video;
    const Rgb* palette = nullptr;  // 256 entries
    Cursor cursor;
};

// Video memory with the cursor drawn over it (screen mask AND, then cursor mask XOR, on
// colour numbers); `out` holds width * height bytes.
void compose(const Frame& frame, uint8_t* out);
// The cursor drawn over a picture of width * height colour numbers (clipped to it).
void draw_cursor(const Cursor& cursor, uint8_t* pixels, int32_t width, int32_t height);

// What a host offers the machine.
struct Capabilities {
    // The clock runs by itself (real time). When false it moves only as the program polls
    // and sleeps, and every wait returns at once with the clock set to its end.
    bool real_time_clock = false;
    // The machine may start threads of its own (the timer thread that runs a program's
    // timer handler beside the program). Without them the machine runs that handler from
    // the program's polls and waits, each call at its exact time.
    bool threads = false;
    // How far behind real time the host plays the speaker: a change reported up to this
    // late is still heard at its own time. The timer thread then wakes for a program's
    // handler once every half of it and makes all the calls that have come due, each at its
    // own scheduled time, instead of waking for every call. 0: a wake for every call.
    uint64_t speaker_latency_us = 0;
};

class Host {
  public:
    virtual ~Host() = default;

    virtual Capabilities capabilities() const = 0;

    // Monotonic time in microseconds.
    virtual uint64_t now_us() = 0;
    // The one place where a host waits: every wait of the machine on the program's thread
    // comes here (a host that must yield to its surroundings, as in a browser, yields here).
    // It returns early when input arrives, and should then do so at once: the machine sleeps
    // only until something can change what the program reads, and for input it relies on
    // the host. UINT64_MAX: until input comes.
    virtual void sleep_until_us(uint64_t time_us) = 0;
    // Ends a sleep of the program's thread (sleep_until_us) early; may be called from any
    // thread. A wake that comes while no sleep is under way ends the next one at once. The
    // machine's timer thread calls it when a program's handler did something the program's
    // thread must act on (see `speaker`); it never calls into the machine. Default: nothing
    // (sleeps then end by their time or for input only).
    virtual void wake() {}
    // Called by the machine at every poll of the program (mouse status, kbhit, the retrace
    // port, the tick count), before it reads the clock. A host whose time moves only as the
    // program polls moves its clock on here. Default: nothing.
    virtual void poll() {}
    // Appends the input that arrived since the last pump, in time order, each event with its
    // time on the host clock.
    virtual void pump(std::vector<InputEvent>& events) = 0;
    virtual void present(const Frame& frame) = 0;
    // The speaker changed at time_us: a tone of freq_hz, or off when freq_hz is 0. Calls come
    // in time order. With threads, this may be called from the machine's timer thread (a
    // program's timer handler sounding a note); calls never overlap one another, but they
    // may overlap the other methods, which the program's thread calls. After a round of
    // handler calls that changed the speaker, the timer thread wakes the program's thread
    // (wake), so that a host that must get ready there (open a sound device) does so at once.
    virtual void speaker(uint64_t time_us, uint32_t freq_hz) = 0;
    // Text the program wrote to the console.
    virtual void console(const char* text, size_t length) = 0;
    // The program moved the pointer (mouse function 4); frame pixels.
    virtual void warp_pointer(int32_t x, int32_t y) { (void)x, (void)y; }
    // The wall clock: milliseconds since 1970-01-01 UTC, for what a program records with a
    // date. Unlike now_us it may jump (the user sets the clock). Default: the system clock.
    virtual int64_t utc_now_ms() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

// What a program tells the platform of itself when its main installs a host:
//   sdl_host::install({.name = "Toolkit tour", .folder = "tour"});
// The strings must outlive the program's use of the machine (string literals do).
struct Program {
    const char* name = "Program";  // window and page title, and the prefix of its messages
    const char* folder = "";       // where its pictures are installed, under share/ ("": none)
    // The window system's title (the window's, the page's) when it differs from the name;
    // nullptr: the name. Messages keep the name.
    const char* title = nullptr;
};

// The title a host gives its window: the program's title, else its name.
const char* window_title();
// Gives the window (the page) a title of its own, the program's name staying the prefix of
// its messages; nullptr goes back to the name. The window takes it when it opens, at the
// first picture: call before that. The string must outlive the program's use of the machine.
void set_window_title(const char* title);

// The program as its host was installed with it (a default Program until then).
const Program& program();
// Hosts call this from their install; the program never needs to.
void set_program(const Program& p);

// The hosts' messages on standard error in the language in force: `tr` gives the text of
// `message` (UTF-8, with the same printf conversions) from the toolkit's catalog, or the
// message itself while no translator is set. The toolkit sets the translator when it loads
// a catalog (gui/translation.h).
using Translator = const char* (*)(const char* message);
void set_translator(Translator translator);
const char* tr(const char* message);

// Makes `h` the host the machine talks to from now on (it must outlive every later call of
// the machine). Install before the program first uses the machine, or reset the machine
// (pc::reset) after installing, so that its clock bases come from the new host.
void install(Host& h);
// The installed host; the do-nothing host until install() is called.
Host& installed();

// The do-nothing host: its clock moves 50 us at every poll and jumps at every sleep, input
// never comes, pictures and sounds go nowhere, console text goes to standard output.
Host& null_host();

}  // namespace host
