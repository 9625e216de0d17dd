// The machine inside: its devices and the routing between them (not for programs; they use
// dos.h, hosts and tests machine.h).
//
// Threads: everything runs on the program's thread but a program's timer interrupt handler
// (vector 8), which a host with threads runs on the machine's timer thread (timer.cpp).
// What a handler may touch there (the PIT, the speaker, the timer's schedule) is guarded by
// io_mutex_; the tick count is atomic; disable() holds the handler off with cpu_mutex_.
// With interrupts off, disable() may also make on the program's thread the calls that the
// timer thread, in its quiet rounds, has not made yet.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "host.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/dos_kernel.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/pit.h"
#include "pc/speaker.h"
#include "pc/timer_irq.h"
#include "pc/vga.h"

namespace pc {

constexpr uint64_t kPumpIntervalUs = 1000;    // a busy program's input is fetched this often
constexpr uint64_t kFrameIntervalUs = 16000;  // changes are shown at least this often
// A cursor that only followed the pointer is shown when the program waits and a display
// frame has passed but for this much: a pointer that moves about once a frame (a host may
// hand moves over at that pace) is shown at the wake its move brought, not at one of its own
// a moment later.
constexpr uint64_t kCursorFrameSlackUs = 2000;
// Input that reached the machine together is shown one state after another: each for as
// long as it lasted at the host, but never longer than kInputHoldCapUs, and (buttons and the
// moves around them) until the program has read it, but never longer than kInputReadWaitUs.
constexpr uint64_t kInputHoldCapUs = 40000;
constexpr uint64_t kInputReadWaitUs = 250000;
// A click that came all at once (its release with its press, or less than a display frame
// after it: a synthetic click, a dwell or switch tool, a touchpad's tap) is seen held for a
// display frame of program time from the program's first read of the press, and released
// once the program waits after that: a widget that shows itself pressed and then asks
// whether the button is still down takes it.
constexpr uint64_t kClickHoldUs = 16667;
constexpr size_t kInputQueueSize = 64;
// A program that reads several values in a row (the pointer against each of ten icons) is
// not waiting yet: a poll sleeps only once this many polls in a row have found nothing new
// (the program goes round a loop), counted again after every wake. A round costs a few
// microseconds.
constexpr int kPollsBeforeSleep = 32;
// A program that waits for input and also reads the tick count, but has done nothing for
// kIdleTicksAfterUs (the tick moving made it do nothing either): it wakes for every second
// tick, after twice that for every fourth, then every eighth. Something it does every so
// many ticks comes at most seven ticks late, and only after such a quiet spell.
constexpr uint64_t kIdleTicksAfterUs = 2000000;
constexpr uint32_t kMaxTickStride = 8;

// Inside a timer handler (on whichever thread runs it): its depth and scheduled time.
extern thread_local int t_handler_depth;
extern thread_local uint64_t t_handler_time_us;

class Machine {
  public:
    Machine();
    ~Machine() = delete;  // lives until the process ends (handlers may run in exit())

    host::Host& host() { return host::installed(); }
    void power_on();

    // ---- Time and the poll step (machine.cpp) ----
    // Time of the running code: the scheduled time inside a timer handler, else the host's.
    uint64_t now_us();
    // What a poll reads: input (mouse status, keyboard, shift flags, the rest of the BIOS
    // data area), the tick count, the retrace bit, or the PIT's count (time itself); and,
    // noted by disable(), what the program shares with its timer handler.
    enum Read : uint8_t { kInput = 1, kTicks = 2, kRetrace = 4, kClock = 8, kShared = 16 };
    void poll(Read kind);
    void pause(uint64_t delay_us);
    // Fetches the host's input now and hands what is due to the devices.
    void pump_input();
    void handle_event(const host::InputEvent& event);
    host::Frame frame();
    uint64_t presented() const { return frames_presented_; }
    DosKernel& dos() { return dos_; }

    // ---- The entry points of dos.h (dos_calls.cpp, timer.cpp) ----
    void interrupt(int intno, REGS& r, SREGS& s);
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);
    isr_t vector(int n) const { return irq_.vector(n); }
    void set_vector(int n, isr_t handler);
    void disable_interrupts();
    void enable_interrupts();
    uint32_t peek(uint16_t seg, uint16_t off, int bytes);
    void sound(unsigned freq_hz);
    void nosound();
    void beep();
    bool key_ready();
    int read_key();
    void console(const char* text, size_t length) { host().console(text, length); }
    void take_quit_requests(bool take) { quit_taken_ = take; }
    bool quit_requested() { return std::exchange(quit_requested_, false); }

    // Silence before the process ends; the timer thread stopped.
    void silence_for_exit();
    void stop_timer_thread();

  private:
    // ---- poll step ----
    bool present_if_changed(uint64_t now, bool force);
    bool unshown() const {
        return vga_.generation() != shown_generation_ || mouse_.cursor_version() != shown_cursor_;
    }
    MouseDriver::Screen mouse_screen() const;
    MouseDriver::Pause pause_window() const { return {pause_start_us_, pause_end_us_, pausing_}; }
    // ---- input queue (input_queue.cpp) ----
    // A button's press as shown to the program, while it is held.
    static constexpr uint64_t kUnread = UINT64_MAX;
    struct ShownPress {
        bool held = false;
        uint64_t time_us = 0;              // its time at the host
        uint64_t shown_at_us = 0;          // when the machine showed it
        uint64_t first_read_us = kUnread;  // program time of the first read that saw it
    };
    void queue_event(const host::InputEvent& event);

  public:
    // Hands queued input to the devices: what is due (`waiting`: and the program waits, which
    // a click's release waits for), everything but the release of a click that came all at
    // once (which waits behind its press still), or everything (a pause). True when a state
    // was handed over.
    enum class Handover : uint8_t { due, waiting, all_but_clicks, all };
    bool deliver_input(uint64_t now, Handover how);
    bool pausing() const { return pausing_; }

  private:
    bool input_gate_open(const host::InputEvent& next, uint64_t now) const;
    uint64_t input_due_us() const;  // when the next queued state may be shown (MAX: not by time)
    void input_read();
    // The press a release ends when the release came within kClickHoldUs of it and the
    // press is still shown; else nothing.
    const ShownPress* quick_press(const host::InputEvent& next) const;
    // When (host time) the next queued state may be shown as far as the click rule goes, and
    // whether it is held at `now` (`waiting`: the program waits).
    uint64_t click_due_us(const host::InputEvent& next) const;
    bool click_held(const host::InputEvent& next, uint64_t now, bool waiting) const;
    void note_shown(const host::InputEvent& event, uint64_t now);
    // ---- how long a poll that finds nothing new sleeps (machine.cpp) ----
    uint64_t wake_us(uint64_t now, uint8_t reads, bool* for_retrace);
    uint64_t next_tick_us(uint64_t now, uint32_t stride);
    uint64_t cursor_frame_us() const;
    void mouse_interrupt(REGS& r, const SREGS& s);
    void note_late_wake(uint64_t due_us, uint64_t woke_us);
    // The program (not its timer handler) did something a waiting program does not do.
    void program_acted() {
        if (t_handler_depth > 0) return;
        ++acts_;
        poke_timer_thread();
    }
    void key_event(uint8_t code, uint8_t scan);

    // ---- timer (timer.cpp) ----
    static void bios_timer_handler();
    void timer_power_on();
    void run_due_interrupts(uint64_t now);
    uint64_t next_interrupt_us();
    void call_timer_handler(uint64_t time_us);
    void program_takes_timer();
    void timer_thread_main();
    bool poke_timer_thread();
    void catch_up_calls();
    void pit_write(int channel, uint8_t value);
    uint8_t pit_read(int channel);

    // ---- speaker (machine.cpp) ----
    void report_speaker(uint64_t time_us);  // io_mutex_ held
    void end_beep_if_due(uint64_t now);
    uint64_t beep_end_us();

    Vga& vga_;
    Pit pit_;
    Speaker speaker_;
    TimerInterrupt irq_;
    MouseDriver mouse_;
    Bios bios_;
    DosKernel dos_;

    // poll step
    std::vector<host::InputEvent> events_;
    uint64_t last_pump_us_ = 0;
    uint64_t last_present_us_ = 0;
    uint32_t shown_generation_ = 0;  // what the last presented frame showed
    uint32_t shown_cursor_ = 0;
    uint32_t seen_generation_ = 0;  // what the last poll saw
    uint32_t seen_cursor_ = 0;
    uint32_t acts_ = 0;  // bumped by what the program does besides drawing (sound, ports)
    uint32_t seen_acts_ = 0;
    bool activity_pending_ = false;  // input was handed over since the last poll (not moves)
    bool input_fed_ = false;         // ... or moves
    uint64_t last_move_us_ = 0;      // when a move was last handed over
    uint8_t reads_ = 0;        // what the program read since anything changed, or since it woke
    int quiet_polls_ = 0;      // polls in a row that found nothing new
    uint32_t seen_ticks_ = 0;  // the tick count and retrace bit as last read
    bool seen_retrace_ = false;
    uint64_t last_fresh_us_ = 0;  // when a poll last found something new
    // Program time runs this much behind the host's after a pause or a retrace wait that
    // woke late (by no more than the speaker's latency), until the next sleep.
    uint64_t lag_us_ = 0;
    uint64_t late_retrace_edge_us_ = 0;  // a retrace edge the next read of 0x3DA is to see
    // input queue: events not yet shown, oldest first, and the state shown last
    host::InputEvent queue_[kInputQueueSize];
    size_t queue_head_ = 0;
    size_t queue_count_ = 0;
    bool shown_input_ = false;          // a state is shown that the next must wait behind
    bool shown_move_ = false;           // ... and it was a move
    uint64_t shown_input_time_us_ = 0;  // its time at the host
    uint64_t shown_input_at_us_ = 0;    // when the machine showed it
    bool input_read_ = false;           // the program has read the mouse since
    ShownPress shown_press_[3];         // left, right, middle
    bool program_changed_ = false;      // the program changed the picture since the last present
    bool presented_once_ = false;
    uint64_t frames_presented_ = 0;
    uint64_t pause_start_us_ = 0;
    uint64_t pause_end_us_ = 0;
    bool pausing_ = false;
    bool quit_taken_ = false;      // a closed window is the program's to answer
    bool quit_requested_ = false;  // ... and one was closed since the program last looked

    // timer
    std::mutex io_mutex_;   // the PIT, the speaker and the timer's schedule
    std::mutex cpu_mutex_;  // held around each handler call on the timer thread, and by cli
    bool interrupts_off_ = false;
    bool program_timer_ = false;  // a program's handler or rate is in place since power-on
    std::thread timer_thread_;
    std::condition_variable timer_cv_;
    std::atomic<bool> timer_stop_{false};
    std::atomic<bool> threaded_{false};
    // The program disabled interrupts (to read what it shares with its handler) since the
    // timer thread last woke it: a round of calls wakes it (at most every kSharedWakeUs).
    std::atomic<bool> shared_read_{false};
    // The timer thread makes its rounds a tick apart (the speaker is silent and the program
    // has left the handler alone for a while), and the program did something since the
    // last round after which the handler may sound: shorter rounds.
    std::atomic<bool> quiet_rounds_{false};
    std::atomic<bool> poked_{false};
    uint32_t speaker_reports_ = 0;   // speaker changes reported to the host (io_mutex_)
    int64_t steady_offset_us_ = 0;   // host clock minus the steady clock, microseconds
    uint64_t schedule_version_ = 0;  // bumped when channel 0 is reprogrammed
    // The timer thread makes up at most this much of calls it was held up from making.
    static constexpr uint64_t kMaxBacklogUs = 500000;
    // Its rounds are a tick apart once the speaker has been silent, and the program has
    // only waited (no disable(), speaker, PIT, pause or key taken), for this long.
    static constexpr uint64_t kQuietAfterUs = 500000;
    // A program that reads with interrupts off is woken after a round at most this often.
    static constexpr uint64_t kSharedWakeUs = 20000;
};

Machine& machine();

}  // namespace pc
