// The emulated PC's state, shared by the device files of this folder (not for programs).
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "host.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace pc {

constexpr uint64_t kPumpIntervalUs = 1000;     // input is fetched at most this often
constexpr uint64_t kFrameIntervalUs = 16000;   // changes are shown at least this often
constexpr uint64_t kIdleAfterUs = 2000;        // nothing changed this long: the program waits
constexpr uint64_t kIdleSleepUs = 1000;        // ... and the poll step then sleeps this long
constexpr uint64_t kDeepIdleAfterUs = 100000;  // still nothing after this long: a longer sleep,
constexpr uint64_t kDeepIdleSleepUs = 20000;   // which input ends early in a real-time host
constexpr uint32_t kDisplayHz = 70;            // the emulated display's refresh
constexpr uint64_t kRetraceUs = 1000;          // vertical retrace at the end of each frame
constexpr uint32_t kTicksPerDay = 0x1800B0;    // BIOS tick count at midnight
constexpr uint16_t kBeepDivisor = 1331;        // about 896 Hz
constexpr uint64_t kBeepUs = 100000;

// The mouse driver (int 0x33). Coordinates are the driver's: screen pixels in the 640-wide
// modes, twice the screen x in the 320-wide mode.
struct MouseDriver {
    int32_t x = 0, y = 0;
    int32_t min_x = 0, max_x = 639, min_y = 0, max_y = 479;
    int16_t visibility = -1;  // the driver's show counter: 0 shown, below 0 hidden
    bool region_set = false;  // function 0x10 region waiting for the cursor
    bool region_hidden = false;
    int32_t region[4] = {};  // left, top, right, bottom
    int16_t hot_x = 0, hot_y = 0;
    uint16_t screen_mask[16] = {};
    uint16_t cursor_mask[16] = {};
    // Buttons: bit 0 left, 1 right, 2 middle.
    uint8_t held = 0;           // as the hardware has them now
    uint8_t reported = 0;       // as the last status read gave them
    uint8_t missed = 0;         // went away from `reported` and back since that read
    uint8_t left_in_pause = 0;  // went away from `reported` during a pause
};

class Machine {
  public:
    Machine();
    ~Machine() = delete;  // lives until the process ends (handlers may run in exit())

    host::Host& host() { return host::installed(); }
    void power_on();

    // ---- How the PC is equipped (power-on: DOS 6.22 with a mouse driver) ----
    uint8_t dos_major = 6;
    uint8_t dos_minor = 22;
    bool mouse_installed = true;

    // ---- Time and the poll step (machine.cpp) ----
    // Time of the running code: the scheduled time inside a timer handler, else the host's.
    uint64_t now_us();
    void poll(bool retrace_wait = false);
    void pause(uint64_t delay_us);
    void handle_event(const host::InputEvent& event);
    host::Frame frame();
    void touch() { activity_pending_ = true; }
    void cursor_changed() { ++cursor_version_; }
    uint64_t presented() const { return frames_presented_; }

    // ---- Mouse driver (mouse_driver.cpp) ----
    void mouse_interrupt(REGS& r, const SREGS& s);
    void mouse_reset();
    void mouse_to(int32_t x, int32_t y, bool warp);
    void mouse_button(uint8_t bit, bool down, uint64_t time_us);
    void cursor_check_region();
    int32_t driver_width() const;
    host::Cursor cursor() const;

    // ---- Keyboard and BIOS data (keyboard.cpp) ----
    void key_event(uint8_t code, uint8_t scan);
    bool key_waiting() const;
    uint16_t key_take();
    uint8_t bda_byte(uint16_t off, uint32_t ticks) const;
    uint32_t peek_bda(uint16_t off, int bytes);

    // ---- Timer, vectors, interrupts (timer.cpp) ----
    void timer_power_on();
    void stop_timer_thread();
    void run_due_interrupts(uint64_t now);
    uint64_t next_interrupt_us();
    void pit_control(uint8_t value);
    void pit_write(int channel, uint8_t value);
    uint8_t pit_read(int channel);
    isr_t vector(int n) const;
    void set_vector(int n, isr_t handler);
    void disable_interrupts();
    void enable_interrupts();
    static void bios_timer_handler();
    void count_tick();
    std::atomic<uint32_t> ticks{0};
    std::atomic<uint8_t> midnight{0};

    // ---- Speaker (speaker.cpp) ----
    void speaker_power_on();
    void speaker_port(uint8_t value);
    uint8_t speaker_port_read();
    void speaker_tone(unsigned freq_hz);
    void speaker_off();
    void beep();
    void end_beep_if_due(uint64_t now);
    uint64_t beep_end_us();
    void silence_for_exit();

    // Guards the PIT, port 0x61 and the speaker reports, which a timer handler may touch.
    std::mutex pit_mutex;

  private:
    // poll step
    std::vector<host::InputEvent> events_;
    uint64_t last_pump_us_ = 0;
    uint64_t last_present_us_ = 0;
    uint64_t last_change_us_ = 0;
    uint32_t shown_generation_ = 0;  // what the last presented frame showed
    uint32_t shown_cursor_ = 0;
    uint32_t seen_generation_ = 0;  // what the last poll saw
    uint32_t seen_cursor_ = 0;
    uint32_t cursor_version_ = 1;
    bool activity_pending_ = false;
    bool presented_once_ = false;
    uint64_t frames_presented_ = 0;
    uint64_t pause_start_us_ = 0;
    uint64_t pause_end_us_ = 0;
    bool pausing_ = false;

    bool present_if_changed(uint64_t now, bool force);

  public:
    MouseDriver mouse;
    uint8_t bda[256] = {};
    uint8_t pending_scan = 0;
    bool scan_pending = false;

    // ---- timer state (timer.cpp) ----
    struct Pit {
        uint32_t divisor = 65536;  // 0 written = 65536
        uint8_t access = 3;        // 1 low, 2 high, 3 low then high
        uint8_t mode = 3;
        bool high_next = false;  // low byte written, high byte expected
        uint8_t low = 0;
        bool latched = false;
        uint16_t latch = 0;
        bool read_high = false;
        uint64_t base_count = 0;  // PIT clocks at which this divisor began counting
    };
    Pit pit[3];
    uint64_t irq_index = 1;  // interrupt n of channel 0 comes at base_count + n * divisor
    bool irq_pending = false;
    bool program_timer = false;  // a program's handler or rate has been set since power-on
    std::array<isr_t, 256> vectors{};
    std::atomic<isr_t> vector8{nullptr};
    bool interrupts_off = false;  // disable() by the program's thread
    std::mutex cpu_mutex;         // the timer thread holds it around each handler call
    std::thread timer_thread;
    std::condition_variable timer_cv;
    std::atomic<bool> timer_stop{false};
    std::atomic<bool> threaded{false};
    int64_t steady_offset_us = 0;   // host clock minus the steady clock, microseconds
    uint64_t schedule_version = 0;  // bumped when channel 0 is reprogrammed
    void call_timer_handler(uint64_t time_us);
    void start_timer_thread();
    void timer_thread_main();

    // ---- speaker state (speaker.cpp) ----
    uint8_t port61 = 0;
    uint32_t reported_freq = 0;
    uint64_t reported_time = 0;
    bool beeping = false;
    uint64_t beep_end = 0;
    uint8_t saved_port61 = 0;
    uint32_t saved_divisor = 0;
    bool refresh_toggle = false;
    void report_speaker(uint64_t time_us);
};

Machine& machine();

// True while the emulated display is in its vertical retrace.
bool in_retrace(uint64_t now_us);

// Inside a timer handler (on whichever thread runs it): its depth and scheduled time.
extern thread_local int t_handler_depth;
extern thread_local uint64_t t_handler_time_us;

// Conversions between microseconds and PIT clocks, exact.
inline uint64_t us_to_pit(uint64_t us) {
    return us / 1000000 * kPitHz + us % 1000000 * kPitHz / 1000000;
}
inline uint64_t pit_to_us_ceil(uint64_t count) {
    return count / kPitHz * 1000000 + (count % kPitHz * 1000000 + kPitHz - 1) / kPitHz;
}

}  // namespace pc
