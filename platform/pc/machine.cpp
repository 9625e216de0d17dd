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

#include "bgi/graphics.h"
#include "bgi/video.h"
#include "pc/machine_state.h"

namespace pc {

Machine::Machine() {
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
    if (interrupts_off) {
        interrupts_off = false;
        cpu_mutex.unlock();
    }
    const uint64_t now = host().now_us();
    last_pump_us_ = last_present_us_ = last_change_us_ = now;
    pause_start_us_ = pause_end_us_ = 0;
    pausing_ = false;
    presented_once_ = false;
    activity_pending_ = false;
    frames_presented_ = 0;
    events_.clear();
    dos_major = 6;
    dos_minor = 22;
    mouse_installed = true;

    std::fill(std::begin(bda), std::end(bda), uint8_t{0});
    auto put16 = [this](uint16_t off, uint16_t v) {
        bda[off] = static_cast<uint8_t>(v);
        bda[off + 1] = static_cast<uint8_t>(v >> 8);
    };
    put16(0x10, 0x0026);  // equipment: mouse, 80-column colour
    put16(0x13, 640);     // conventional memory, KB
    put16(0x1A, 0x1E);    // keyboard buffer head
    put16(0x1C, 0x1E);    // keyboard buffer tail
    put16(0x4A, 80);      // text columns
    put16(0x63, 0x3D4);   // CRT controller port
    put16(0x80, 0x1E);    // keyboard buffer start
    put16(0x82, 0x3E);    // keyboard buffer end
    bda[0x84] = 24;       // text rows - 1
    scan_pending = false;
    pending_scan = 0;

    mouse = MouseDriver{};
    mouse_reset();
    timer_power_on();
    speaker_power_on();
    ++cursor_version_;
}

uint64_t Machine::now_us() {
    if (t_handler_depth > 0) return t_handler_time_us;
    return host().now_us();
}

host::Frame Machine::frame() {
    host::Frame f;
    f.video = bgi::visible_page();
    f.palette = bgi::palette();
    f.cursor = cursor();
    return f;
}

bool Machine::present_if_changed(uint64_t now, bool force) {
    const bgi::VideoView v = bgi::visible_page();
    const bool changed =
        !presented_once_ || v.generation != shown_generation_ || cursor_version_ != shown_cursor_;
    if (!changed) return false;
    if (!force && now - last_present_us_ < kFrameIntervalUs) return false;
    host::Frame f;
    f.video = v;
    f.palette = bgi::palette();
    f.cursor = cursor();
    host().present(f);
    shown_generation_ = v.generation;
    shown_cursor_ = cursor_version_;
    last_present_us_ = now;
    presented_once_ = true;
    ++frames_presented_;
    return true;
}

// The display's frame is exactly 1000000 units of 1/kDisplayHz microseconds; its last
// kRetraceUs are the vertical retrace.
namespace {
constexpr uint64_t kRetraceScaled = kRetraceUs * kDisplayHz;

uint64_t scaled_to_us_ceil(uint64_t scaled) {
    return (scaled + kDisplayHz - 1) / kDisplayHz;
}
}  // namespace

bool in_retrace(uint64_t now) {
    return now * kDisplayHz % 1000000 >= 1000000 - kRetraceScaled;
}

// The first moment at or after `now` inside a vertical retrace.
static uint64_t next_retrace_us(uint64_t now) {
    if (in_retrace(now)) return now;
    const uint64_t frame_start = now * kDisplayHz / 1000000 * 1000000;
    return scaled_to_us_ceil(frame_start + 1000000 - kRetraceScaled);
}

void Machine::poll(bool retrace_wait) {
    if (t_handler_depth > 0) return;  // a timer handler does not poll
    host().poll();
    uint64_t now = host().now_us();
    run_due_interrupts(now);
    end_beep_if_due(now);
    if (now - last_pump_us_ >= kPumpIntervalUs) {
        last_pump_us_ = now;
        events_.clear();
        host().pump(events_);
        for (const host::InputEvent& e : events_) handle_event(e);
    }

    const uint32_t generation = bgi::visible_page().generation;
    if (generation != seen_generation_ || cursor_version_ != seen_cursor_ || activity_pending_) {
        seen_generation_ = generation;
        seen_cursor_ = cursor_version_;
        activity_pending_ = false;
        last_change_us_ = now;
    }
    const uint64_t unchanged_us = now - last_change_us_;
    const bool idle = unchanged_us >= kIdleAfterUs;
    present_if_changed(now, idle || !presented_once_);
    if (!idle) return;

    // Long sleeps only where time is real: they save a core there, and input ends them
    // early. Virtual time keeps the short step, so a program's reads stay finely spaced.
    const bool deep = host().capabilities().real_time_clock && unchanged_us >= kDeepIdleAfterUs;
    uint64_t until = now + (deep ? kDeepIdleSleepUs : kIdleSleepUs);
    // A read of the retrace port sleeps at most until just before the retrace begins (so
    // that a wait for the end of a retrace sees the bit clear even after a long sleep), and
    // not at all inside it: a wait that begins there must return at once.
    if (retrace_wait) {
        const uint64_t retrace = next_retrace_us(now);
        until = std::min(until, retrace > now ? retrace - 1 : now);
    }
    until = std::min(until, next_interrupt_us());
    until = std::min(until, beep_end_us());
    if (until > now) host().sleep_until_us(until);
}

void Machine::pause(uint64_t delay_us) {
    if (t_handler_depth > 0) return;  // no pauses inside a timer handler
    uint64_t now = host().now_us();
    run_due_interrupts(now);
    end_beep_if_due(now);
    // Input up to now counts as polled; what was drawn is seen during the pause.
    events_.clear();
    host().pump(events_);
    for (const host::InputEvent& e : events_) handle_event(e);
    present_if_changed(now, true);

    const uint64_t end = now + delay_us;
    pause_start_us_ = now;
    pause_end_us_ = end;
    pausing_ = true;
    while (now < end) {
        uint64_t until = end;
        until = std::min(until, next_interrupt_us());
        until = std::min(until, beep_end_us());
        if (until > now) host().sleep_until_us(until);
        now = std::max(now, host().now_us());
        run_due_interrupts(now);
        end_beep_if_due(now);
    }
    events_.clear();
    host().pump(events_);
    for (const host::InputEvent& e : events_) handle_event(e);
    pausing_ = false;
    last_pump_us_ = now;
}

void Machine::handle_event(const host::InputEvent& e) {
    using Type = host::InputEvent::Type;
    switch (e.type) {
        case Type::PointerMove: {
            const int32_t width = std::max<int32_t>(1, bgi::visible_page().width);
            const int64_t x = static_cast<int64_t>(e.x) * driver_width() / width;
            mouse_to(static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)), e.y,
                     false);
            break;
        }
        case Type::ButtonDown:
        case Type::ButtonUp:
            if (e.button >= 1 && e.button <= 3)
                mouse_button(static_cast<uint8_t>(1u << (e.button - 1)), e.type == Type::ButtonDown,
                             e.time_us);
            break;
        case Type::Key:
            key_event(e.code, e.scan);
            break;
        case Type::ShiftFlags:
            bda[0x17] = e.shift_flags;
            break;
        case Type::FocusLost:
            for (uint8_t bit = 1; bit <= 4; bit <<= 1)
                if (mouse.held & bit) mouse_button(bit, false, e.time_us);
            bda[0x17] &= 0xF0;  // the held modifiers; the lock states stay
            break;
        case Type::Quit:
            // Ends the program as its own exit would: silence first, then static
            // destructors run (std::exit).
            silence_for_exit();
            std::exit(0);
        default:
            return;  // an event this machine does not know
    }
    activity_pending_ = true;
}

// ---- For hosts and tests ----------------------------------------------------------------

void reset() {
    Machine& m = machine();
    m.stop_timer_thread();
    closegraph();
    m.power_on();
}

host::Frame current_frame() {
    return machine().frame();
}

void inject(const host::InputEvent& event) {
    machine().handle_event(event);
}

void move_pointer(int32_t driver_x, int32_t driver_y) {
    Machine& m = machine();
    m.mouse_to(driver_x, driver_y, false);
    m.touch();
}

void set_dos_version(uint8_t major, uint8_t minor) {
    Machine& m = machine();
    m.dos_major = major;
    m.dos_minor = minor;
}

void set_mouse_driver(bool installed) {
    machine().mouse_installed = installed;
}

uint64_t frames_presented() {
    return machine().presented();
}

}  // namespace pc
