// The machine's heart: power-on, the clock, the one poll step that every busy-waiting entry
// point goes through, pauses, and the routing of host input to the devices.
//
// The poll step
//   - fetches host input at most every kPumpIntervalUs while the program is busy, and at
//     once after every sleep; input goes through the input queue (input_queue.cpp);
//   - presents when the picture (video generation or cursor) changed and a display frame's
//     time has passed, or as soon as the program waits (so what it drew is shown at once),
//     and always before a pause;
//   - when a poll finds nothing new (the program drew nothing, did nothing, got no input),
//     sleeps until the earliest event that can change what the program has read since
//     anything last changed:
//       read                      wakes it
//       anything                  host input (the host ends a sleep when input arrives), a
//                                 queued input state coming due, the next call of the
//                                 program's timer handler where it runs from the polls, the
//                                 end of a beep, the next display frame for a moved cursor
//       the tick count            the next tick (every second to eighth only, once the
//                                 program has also read input and let several ticks pass
//                                 without doing anything)
//       the retrace bit           its next edge
//       the PIT's count           no sleep at all
//     with threads, the program's handler runs beside the program on the timer thread,
//     which wakes the program's thread (host wake) after a round of calls (timer.cpp):
//       read                      wakes it
//       with interrupts off       a round that made a call, at most every kSharedWakeUs
//                                 (disable() before reading what the program shares with
//                                 its handler); the tick count needs no wake of its own
//       anything                  a round that changed the speaker (the host may have to get
//                                 ready for a tone on the program's thread); for data of
//                                 the handler read without disabling, the next tick as the
//                                 handler counts it (a poll's sleep lasts no longer; a
//                                 pause's only until its end)
// It allocates nothing.
#include <algorithm>
#include <cstdlib>

#include "pc/machine_core.h"

namespace pc {

Machine::Machine() : vga_(vga()) {
    events_.reserve(64);
}

Machine& machine() {
    // Never destroyed: the program's static destructors (and a handler during exit) may
    // still call in.
    static Machine* const m = [] {
        auto* p = new Machine;
        p->power_on();
        return p;
    }();
    return *m;
}

void Machine::power_on() {
    stop_timer_thread();
    if (interrupts_off_) {
        interrupts_off_ = false;
        cpu_mutex_.unlock();
    }
    shared_read_.store(false);
    const uint64_t now = host().now_us();
    last_pump_us_ = last_present_us_ = now;
    reads_ = 0;
    quiet_polls_ = 0;
    seen_ticks_ = 0;
    seen_retrace_ = false;
    last_fresh_us_ = now;
    lag_us_ = 0;
    late_retrace_edge_us_ = 0;
    last_move_us_ = 0;
    queue_head_ = queue_count_ = 0;
    shown_input_ = shown_move_ = input_read_ = false;
    for (ShownPress& press : shown_press_) press = {};
    pause_start_us_ = pause_end_us_ = 0;
    pausing_ = false;
    presented_once_ = false;
    activity_pending_ = false;
    program_changed_ = false;
    frames_presented_ = 0;
    quit_taken_ = false;
    quit_requested_ = false;
    events_.clear();
    dos_.power_on();
    bios_.power_on();
    mouse_.power_on(mouse_screen());
    timer_power_on();
    std::lock_guard<std::mutex> lock(io_mutex_);
    speaker_.power_on(now);
    report_speaker(now);
}

uint64_t Machine::now_us() {
    if (t_handler_depth > 0) return t_handler_time_us;
    const uint64_t now = host().now_us();
    return now > lag_us_ ? now - lag_us_ : 0;
}

// A pause or a retrace wait that woke late goes on as if it had woken on time, as long as the
// program's time stays no further behind the host's than the host plays the speaker behind
// real time: speaker changes are stamped from there, and the next pause counts from there.
// Beyond that the time is lost: a tone that sounds stops when it was due to, and sounds on
// from the host's time, so the lateness is heard as a gap, never as a longer tone.
void Machine::note_late_wake(uint64_t due_us, uint64_t woke_us) {
    const uint64_t late = woke_us > due_us ? woke_us - due_us : 0;
    if (late <= host().capabilities().speaker_latency_us) {
        lag_us_ = late;
        return;
    }
    lag_us_ = 0;
    std::lock_guard<std::mutex> lock(io_mutex_);
    Speaker::Change c;
    if (speaker_.silence(due_us, &c)) host().speaker(c.time_us, c.freq_hz);
    report_speaker(woke_us);
}

MouseDriver::Screen Machine::mouse_screen() const {
    return {vga_.width(), vga_.height(), vga_.graphics()};
}

host::Frame Machine::frame() {
    host::Frame f;
    f.video = vga_.visible();
    f.palette = vga_.palette();
    f.cursor = mouse_.cursor(mouse_screen());
    return f;
}

bool Machine::present_if_changed(uint64_t now, bool force) {
    const uint32_t generation = vga_.generation();
    const uint32_t cursor = mouse_.cursor_version();
    const bool changed =
        !presented_once_ || generation != shown_generation_ || cursor != shown_cursor_;
    if (!changed) return false;
    if (!force && now - last_present_us_ < kFrameIntervalUs) return false;
    host().present(frame());
    shown_generation_ = generation;
    shown_cursor_ = cursor;
    last_present_us_ = now;
    presented_once_ = true;
    program_changed_ = false;
    ++frames_presented_;
    return true;
}

void Machine::pump_input() {
    events_.clear();
    host().pump(events_);
    for (const host::InputEvent& e : events_) queue_event(e);
    deliver_input(host().now_us(), pausing_ ? Handover::all : Handover::due);
}

uint64_t Machine::next_tick_us(uint64_t now, uint32_t stride) {
    std::lock_guard<std::mutex> lock(io_mutex_);
    if (threaded_.load()) {
        // The handler counts the tick when it chains, on its thread, some way behind the
        // tick's time: wake when that has surely happened.
        const uint64_t next = (us_to_pit(now) / 65536 + stride) * 65536;
        return pit_to_us_ceil(next) + host().capabilities().speaker_latency_us / 2 + 2000;
    }
    if (program_timer_) return pit_to_us_ceil(irq_.next_due(pit_));
    return pit_to_us_ceil(irq_.next_due(pit_) +
                          uint64_t{stride - 1} * pit_.divisor(TimerInterrupt::kChannel));
}

// When a cursor that only followed the pointer is shown at the latest: a display frame after
// the last picture, but while the pointer keeps moving, with the wake a move brings (a frame
// after the last move at the latest), so that a moving pointer costs no wakes of its own.
uint64_t Machine::cursor_frame_us() const {
    return std::max(last_present_us_, last_move_us_) + kFrameIntervalUs;
}

uint64_t Machine::wake_us(uint64_t now, uint8_t reads, bool* for_retrace) {
    *for_retrace = false;
    if (reads & kClock) return now;
    uint64_t until = UINT64_MAX;
    // A handler on the timer thread may change at any call what the program reads: the
    // thread wakes a program that read with interrupts off after its rounds of calls (in
    // which the tick count moves as well); one that reads the handler's data without sees
    // it at the next tick, as one that reads the tick count does.
    const bool threaded = threaded_.load();
    const bool woken_by_rounds = threaded && (reads & kShared);
    if (reads & kTicks) {
        if (bios_.ticks() != seen_ticks_) return now;
        // A program that also waits for input, and has done nothing for a while when the
        // tick moved, wakes for every second tick, then every fourth, then every eighth.
        uint32_t stride = 1;
        if (reads & kInput) {
            const uint64_t idle = now - last_fresh_us_;
            stride = idle < kIdleTicksAfterUs       ? 1
                     : idle < 2 * kIdleTicksAfterUs ? 2
                     : idle < 3 * kIdleTicksAfterUs ? 4
                                                    : kMaxTickStride;
        }
        if (!woken_by_rounds) until = next_tick_us(now, stride);
    }
    if (reads & kRetrace) {
        if (Vga::in_retrace(now) != seen_retrace_) return now;
        const uint64_t edge = seen_retrace_ ? Vga::retrace_end_us(now) : Vga::next_retrace_us(now);
        if (edge < until) {
            until = edge;
            *for_retrace = true;
        }
    }
    if (threaded && !woken_by_rounds) until = std::min(until, next_tick_us(now, 1));
    const uint64_t other = std::min({next_interrupt_us(), beep_end_us(), input_due_us(),
                                     unshown() ? cursor_frame_us() : UINT64_MAX});
    if (other < until) {
        until = other;
        *for_retrace = false;
    }
    return until;
}

void Machine::poll(Read kind) {
    if (t_handler_depth > 0) return;  // a timer handler does not poll
    host::Host& h = host();
    h.poll();
    uint64_t now = h.now_us();
    run_due_interrupts(now);
    end_beep_if_due(now);
    if (now - last_pump_us_ >= kPumpIntervalUs) {
        last_pump_us_ = now;
        pump_input();
    } else {
        deliver_input(now, Handover::due);
    }

    const uint32_t generation = vga_.generation();
    const uint32_t cursor = mouse_.cursor_version();
    if (generation != seen_generation_ || cursor != seen_cursor_ || acts_ != seen_acts_ ||
        activity_pending_) {
        // Something new: the program is busy, or has something to look at.
        seen_generation_ = generation;
        seen_cursor_ = cursor;
        seen_acts_ = acts_;
        activity_pending_ = false;
        input_fed_ = false;
        program_changed_ = true;
        reads_ = kind;
        quiet_polls_ = 0;
        last_fresh_us_ = now;
        present_if_changed(now, !presented_once_);
        return;
    }

    // Nothing new. Once that has lasted a round of the program's loop, the program waits,
    // and its time rejoins the host's. A moved pointer is new only to the program's reads:
    // it gets its round to see it.
    reads_ |= kind;
    if (input_fed_) {
        input_fed_ = false;
        quiet_polls_ = 0;
        return;
    }
    // A value the program reads that moved by itself (the tick count, the retrace bit) is
    // new as well: the program gets its round to act on it.
    if (((reads_ & kTicks) && bios_.ticks() != seen_ticks_) ||
        ((reads_ & kRetrace) && Vga::in_retrace(now) != seen_retrace_)) {
        quiet_polls_ = 0;
        return;
    }
    if (quiet_polls_ < kPollsBeforeSleep) {
        ++quiet_polls_;
        present_if_changed(now, false);  // the moved cursor, once a display frame
        return;
    }
    lag_us_ = 0;
    // What the program changed is shown as soon as it waits; the cursor that only followed
    // the pointer waits for the next display frame (or nearly).
    present_if_changed(now, program_changed_ || !presented_once_ ||
                                now + kCursorFrameSlackUs >= last_present_us_ + kFrameIntervalUs);
    // The program waits: the release of a click that came all at once is shown now, if it
    // waited for that.
    if (deliver_input(now, Handover::waiting)) return;
    bool for_retrace = false;
    const uint64_t until = wake_us(now, reads_, &for_retrace);
    if (until <= now) return;
    h.sleep_until_us(until);
    quiet_polls_ = 0;
    reads_ = 0;  // rebuilt by the program's next round
    input_fed_ = false;
    const uint64_t woke = h.now_us();
    if (for_retrace && woke > until) {
        // Woken late for a retrace edge: the program sees the edge it waited for (a host
        // with coarse timers would otherwise miss most retraces), and its time goes on from
        // there if the speaker allows.
        note_late_wake(until, woke);
        late_retrace_edge_us_ = until;
    }
    // The sleep may have ended for input: it is taken now, for the read that follows.
    run_due_interrupts(woke);
    end_beep_if_due(woke);
    last_pump_us_ = woke;
    pump_input();
    present_if_changed(woke, false);  // a sleep that ended for the next display frame
}

void Machine::pause(uint64_t delay_us) {
    if (t_handler_depth > 0) return;  // no pauses inside a timer handler
    host::Host& h = host();
    uint64_t now = h.now_us();
    run_due_interrupts(now);
    end_beep_if_due(now);
    // Input up to now counts as polled; what was drawn is seen during the pause.
    pump_input();
    deliver_input(now, Handover::all);
    present_if_changed(now, true);

    // The pause counts from the program's time, which a late wake left behind the host's;
    // it may be over already (the wake before it was later than this pause is long).
    const uint64_t end = now_us() + delay_us;
    pause_start_us_ = now;
    pause_end_us_ = std::max(end, now);
    pausing_ = true;
    while (now < end) {
        uint64_t until = end;
        until = std::min(until, next_interrupt_us());
        until = std::min(until, beep_end_us());
        if (until > now) h.sleep_until_us(until);
        const uint64_t woke = h.now_us();
        // A sleep that ends before its time ended for input (or a wake from the timer
        // thread): input is taken now (the mouse driver judges presses by their times), so
        // that a request to end, such as a closed window, ends the program in the middle of
        // a pause too.
        if (woke < until) pump_input();
        now = std::max(now, woke);
        run_due_interrupts(now);
        end_beep_if_due(now);
    }
    pump_input();
    pausing_ = false;
    shown_input_ = false;  // what came in the pause waits behind nothing
    last_pump_us_ = now;
    note_late_wake(end, now);
    program_acted();
}

void Machine::handle_event(const host::InputEvent& e) {
    using Type = host::InputEvent::Type;
    switch (e.type) {
        case Type::PointerMove: {
            // The cursor follows the pointer, but the program has done nothing: a move is
            // shown with the next display frame and does not count as the program's change.
            const MouseDriver::Screen screen = mouse_screen();
            const bool all_seen = seen_cursor_ == mouse_.cursor_version();
            mouse_.move_to(e.driver_units ? e.x : MouseDriver::driver_x(e.x, screen), e.y, screen);
            if (all_seen) seen_cursor_ = mouse_.cursor_version();
            return;
        }
        case Type::ButtonDown:
        case Type::ButtonUp:
            if (e.button >= 1 && e.button <= 3)
                mouse_.button(static_cast<uint8_t>(1u << (e.button - 1)),
                              e.type == Type::ButtonDown, e.time_us, pause_window());
            break;
        case Type::Key:
            key_event(e.code, e.scan);
            break;
        case Type::ShiftFlags:
            bios_.set_shift_flags(e.shift_flags);
            break;
        case Type::FocusLost:
            for (uint8_t bit = 1; bit <= 4; bit <<= 1)
                if (mouse_.held() & bit) mouse_.button(bit, false, e.time_us, pause_window());
            break;
        case Type::Quit:
            if (quit_taken_) {
                quit_requested_ = true;
                break;
            }
            [[fallthrough]];
        case Type::Stop:
            // Ends the program as its own exit would: silence first, then static
            // destructors run (std::exit).
            silence_for_exit();
            std::exit(0);
        default:
            return;  // an event this machine does not know
    }
}

// A key that finds the buffer full is dropped with a short beep.
void Machine::key_event(uint8_t code, uint8_t scan) {
    if (code == 0 && scan == 0) return;  // no key at all
    if (!bios_.push_key(code, scan)) beep();
}

// ---- The mouse driver's interrupt ------------------------------------------------------

void Machine::mouse_interrupt(REGS& r, const SREGS& s) {
    const auto function = static_cast<MouseDriver::Function>(r.x.ax);
    if (function == MouseDriver::Function::Status) poll(kInput);
    const void* shape = nullptr;
    if (function == MouseDriver::Function::GraphicsCursor)
        shape = dos_.checked(s.es, r.x.dx, MouseDriver::kShapeBytes);
    const MouseDriver::Screen screen = mouse_screen();
    if (mouse_.interrupt(r, shape, screen))
        host().warp_pointer(MouseDriver::frame_x(mouse_.x(), screen), mouse_.y());
    if (function == MouseDriver::Function::Status) input_read();
}

// ---- The speaker ----------------------------------------------------------------------

void Machine::report_speaker(uint64_t time_us) {
    Speaker::Change c;
    if (!speaker_.changed(pit_, time_us, &c)) return;
    host().speaker(c.time_us, c.freq_hz);
    ++speaker_reports_;
}

// The runtime's sound(): channel 2 in mode 3 with 1193181 / f, speaker on. 18 Hz and below
// leave the tone as it was.
void Machine::sound(unsigned freq_hz) {
    if (freq_hz <= 18) return;
    program_acted();
    const uint32_t divisor = std::clamp<uint32_t>(1193181u / freq_hz, 1, 65535);
    const uint64_t now = now_us();
    std::lock_guard<std::mutex> lock(io_mutex_);
    speaker_.tone(pit_, divisor, now);
    report_speaker(now);
}

void Machine::nosound() {
    program_acted();
    const uint64_t now = now_us();
    std::lock_guard<std::mutex> lock(io_mutex_);
    speaker_.off();
    report_speaker(now);
}

void Machine::beep() {
    program_acted();
    const uint64_t now = now_us();
    std::lock_guard<std::mutex> lock(io_mutex_);
    speaker_.beep(pit_, now);
    report_speaker(now);
}

void Machine::end_beep_if_due(uint64_t now) {
    std::lock_guard<std::mutex> lock(io_mutex_);
    const uint64_t end = speaker_.beep_end_us();
    if (speaker_.end_beep_if_due(pit_, now)) report_speaker(end);
}

uint64_t Machine::beep_end_us() {
    std::lock_guard<std::mutex> lock(io_mutex_);
    return speaker_.beep_end_us();
}

void Machine::silence_for_exit() {
    nosound();
}

// ---- For hosts and tests ----------------------------------------------------------------

namespace {
constexpr size_t kMaxResetHooks = 8;
void (*reset_hooks[kMaxResetHooks])() = {};
}  // namespace

void on_reset(void (*hook)()) {
    for (auto& h : reset_hooks) {
        if (h == hook) return;
        if (!h) {
            h = hook;
            return;
        }
    }
}

void reset() {
    for (auto* hook : reset_hooks)
        if (hook) hook();
    Machine& m = machine();
    m.stop_timer_thread();
    vga().set_mode(VideoMode::Text80x25);
    m.power_on();
}

host::Frame current_frame() {
    return machine().frame();
}

void take_input() {
    Machine& m = machine();
    m.pump_input();
    m.deliver_input(m.host().now_us(),
                    m.pausing() ? Machine::Handover::all : Machine::Handover::all_but_clicks);
}

void set_dos_version(uint8_t major, uint8_t minor) {
    machine().dos().set_version(major, minor);
}

void set_mouse_driver(bool installed) {
    machine().dos().set_mouse_driver(installed);
}

uint64_t frames_presented() {
    return machine().presented();
}

}  // namespace pc
