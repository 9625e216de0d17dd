// The machine's heart: power-on, the clock, the one poll step that every busy-waiting entry
// point goes through, pauses, and the routing of host input to the devices.
//
// The poll step
//   - fetches host input at most every kPumpIntervalUs;
//   - presents when the picture (video generation or cursor) changed and a display frame's
//     time has passed, or as soon as the program has stopped changing it (it now waits, so
//     what it drew is shown at once), and always before a pause;
//   - once nothing has changed for kIdleAfterUs, sleeps kIdleSleepUs a poll, and in a
//     real-time host after kDeepIdleAfterUs kDeepIdleSleepUs (less when a machine event,
//     such as a retrace the program waits for, comes sooner; the window host ends a sleep
//     when input arrives).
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
    const uint64_t now = host().now_us();
    last_pump_us_ = last_present_us_ = last_change_us_ = now;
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
    return host().now_us();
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
    for (const host::InputEvent& e : events_) handle_event(e);
}

void Machine::poll(bool retrace_wait) {
    if (t_handler_depth > 0) return;  // a timer handler does not poll
    host::Host& h = host();
    h.poll();
    uint64_t now = h.now_us();
    run_due_interrupts(now);
    end_beep_if_due(now);
    if (now - last_pump_us_ >= kPumpIntervalUs) {
        last_pump_us_ = now;
        pump_input();
    }

    const uint32_t generation = vga_.generation();
    const uint32_t cursor = mouse_.cursor_version();
    if (generation != seen_generation_ || cursor != seen_cursor_ || activity_pending_) {
        seen_generation_ = generation;
        seen_cursor_ = cursor;
        activity_pending_ = false;
        last_change_us_ = now;
        program_changed_ = true;
    }
    const uint64_t unchanged_us = now - last_change_us_;
    const bool idle = unchanged_us >= kIdleAfterUs;
    // What the program changed is shown as soon as it waits; the cursor that only followed
    // the pointer waits for the next display frame.
    present_if_changed(now, (idle && program_changed_) || !presented_once_);
    if (!idle) return;

    // Long sleeps only where time is real: they save a core there, and input ends them
    // early. Virtual time keeps the short step, so a program's reads stay finely spaced.
    const host::Capabilities caps = h.capabilities();
    const bool deep = caps.real_time_clock && unchanged_us >= kDeepIdleAfterUs;
    const uint64_t deep_us = caps.deep_idle_sleep_us ? caps.deep_idle_sleep_us : kDeepIdleSleepUs;
    uint64_t until = now + (deep ? deep_us : kIdleSleepUs);
    // A read of the retrace port sleeps at most until just before the retrace begins (so
    // that a wait for the end of a retrace sees the bit clear even after a long sleep), and
    // not at all inside it: a wait that begins there must return at once.
    if (retrace_wait) {
        const uint64_t retrace = Vga::next_retrace_us(now);
        until = std::min(until, retrace > now ? retrace - 1 : now);
    }
    until = std::min(until, next_interrupt_us());
    until = std::min(until, beep_end_us());
    if (unshown()) until = std::min(until, last_present_us_ + kFrameIntervalUs);
    if (until > now) h.sleep_until_us(until);
}

void Machine::pause(uint64_t delay_us) {
    if (t_handler_depth > 0) return;  // no pauses inside a timer handler
    host::Host& h = host();
    uint64_t now = h.now_us();
    run_due_interrupts(now);
    end_beep_if_due(now);
    // Input up to now counts as polled; what was drawn is seen during the pause.
    pump_input();
    present_if_changed(now, true);

    const uint64_t end = now + delay_us;
    pause_start_us_ = now;
    pause_end_us_ = end;
    pausing_ = true;
    while (now < end) {
        uint64_t until = end;
        until = std::min(until, next_interrupt_us());
        until = std::min(until, beep_end_us());
        if (until > now) h.sleep_until_us(until);
        const uint64_t woke = h.now_us();
        // A sleep that ends before its time ended for input: it is taken now (the mouse
        // driver judges presses by their times), so that a request to end, such as a closed
        // window, ends the program in the middle of a pause too.
        if (woke < until) pump_input();
        now = std::max(now, woke);
        run_due_interrupts(now);
        end_beep_if_due(now);
    }
    pump_input();
    pausing_ = false;
    last_pump_us_ = now;
}

void Machine::handle_event(const host::InputEvent& e) {
    using Type = host::InputEvent::Type;
    switch (e.type) {
        case Type::PointerMove: {
            // The cursor follows the pointer, but the program has done nothing: a move is
            // shown with the next display frame and does not keep the poll step busy.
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
            bios_.set_shift_flags(bios_.shift_flags() & 0xF0);  // the lock states stay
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
    activity_pending_ = true;
}

// A key that finds the buffer full is dropped with a short beep.
void Machine::key_event(uint8_t code, uint8_t scan) {
    if (code == 0 && scan == 0) return;  // no key at all
    if (!bios_.push_key(code, scan)) beep();
}

// ---- The mouse driver's interrupt ------------------------------------------------------

void Machine::mouse_interrupt(REGS& r, const SREGS& s) {
    const auto function = static_cast<MouseDriver::Function>(r.x.ax);
    if (function == MouseDriver::Function::Status) poll();
    const void* shape = nullptr;
    if (function == MouseDriver::Function::GraphicsCursor)
        shape = dos_.checked(s.es, r.x.dx, MouseDriver::kShapeBytes);
    const MouseDriver::Screen screen = mouse_screen();
    if (mouse_.interrupt(r, shape, screen))
        host().warp_pointer(MouseDriver::frame_x(mouse_.x(), screen), mouse_.y());
}

// ---- The speaker ----------------------------------------------------------------------

void Machine::report_speaker(uint64_t time_us) {
    Speaker::Change c;
    if (speaker_.changed(pit_, time_us, &c)) host().speaker(c.time_us, c.freq_hz);
}

// The runtime's sound(): channel 2 in mode 3 with 1193181 / f, speaker on. 18 Hz and below
// leave the tone as it was.
void Machine::sound(unsigned freq_hz) {
    if (freq_hz <= 18) return;
    const uint32_t divisor = std::clamp<uint32_t>(1193181u / freq_hz, 1, 65535);
    const uint64_t now = now_us();
    std::lock_guard<std::mutex> lock(io_mutex_);
    speaker_.tone(pit_, divisor, now);
    report_speaker(now);
}

void Machine::nosound() {
    const uint64_t now = now_us();
    std::lock_guard<std::mutex> lock(io_mutex_);
    speaker_.off();
    report_speaker(now);
}

void Machine::beep() {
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

void reset() {
    Machine& m = machine();
    m.stop_timer_thread();
    vga().set_mode(VideoMode::Text80x25);
    m.power_on();
}

host::Frame current_frame() {
    return machine().frame();
}

void take_input() {
    machine().pump_input();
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
