// Host input handed over at the program's pace.
//
// Input may reach the machine several changes at once (a late pump, a busy host, a program
// that was drawing). The machine then shows them one after another, never two at once:
//   - keys, shift flags and a request to end take effect at once (the BIOS buffer keeps the
//     keys in order);
//   - pointer moves and buttons wait in a queue. Each state is shown for as long as it lasted
//     at the host (at most kInputHoldCapUs) and, once a button is involved, until the program
//     has read the mouse (at most kInputReadWaitUs). So a move followed 10 ms later by a
//     release is "moved, button down" for 10 ms first, and two quick clicks are two presses.
//     A run of moves collapses into its last one.
//   - a click that came all at once (the release with the press, or less than
//     kClickHoldUs after it: a synthetic click, a dwell or switch tool, a touchpad's tap)
//     is seen held from the program's first read of the press for kClickHoldUs of program
//     time, and then until the program waits (a quiet round of its loop, at most
//     kInputReadWaitUs from that read): a widget that shows itself pressed and then asks
//     whether the button is still down takes it, even when the program slept on its way
//     there (its hit tests looked like a wait). The events keep their own times; only
//     their showing waits.
//   - inside a pause everything is taken as it comes: the mouse driver drops a press that
//     begins and ends there.
#include <algorithm>

#include "pc/machine_core.h"

namespace pc {

namespace {
bool is_move(const host::InputEvent& e) {
    return e.type == host::InputEvent::Type::PointerMove;
}
}  // namespace

void Machine::queue_event(const host::InputEvent& e) {
    using Type = host::InputEvent::Type;
    switch (e.type) {
        case Type::PointerMove:
        case Type::ButtonDown:
        case Type::ButtonUp:
            break;
        case Type::FocusLost:
            bios_.set_shift_flags(bios_.shift_flags() & 0xF0);  // the lock states stay
            break;                                              // the buttons are let go in turn
        default:
            handle_event(e);
            activity_pending_ = true;
            return;
    }
    if (queue_count_ > 0 && is_move(e)) {
        host::InputEvent& last = queue_[(queue_head_ + queue_count_ - 1) % kInputQueueSize];
        if (is_move(last)) {
            last = e;  // only the latest position of a run of moves matters
            return;
        }
    }
    if (queue_count_ == kInputQueueSize) {
        // Far behind: the oldest is shown at once (the driver still counts its press).
        handle_event(queue_[queue_head_]);
        note_shown(queue_[queue_head_], host().now_us());
        queue_head_ = (queue_head_ + 1) % kInputQueueSize;
        --queue_count_;
        activity_pending_ = true;
    }
    queue_[(queue_head_ + queue_count_) % kInputQueueSize] = e;
    ++queue_count_;
}

const Machine::ShownPress* Machine::quick_press(const host::InputEvent& next) const {
    if (next.type != host::InputEvent::Type::ButtonUp || next.button < 1 || next.button > 3)
        return nullptr;
    const ShownPress& press = shown_press_[next.button - 1];
    if (!press.held || next.time_us < press.time_us) return nullptr;
    return next.time_us - press.time_us < kClickHoldUs ? &press : nullptr;
}

uint64_t Machine::click_due_us(const host::InputEvent& next) const {
    const ShownPress* press = quick_press(next);
    if (press == nullptr) return 0;
    // Not read yet: the wait for the program's read has the same end as any other.
    if (press->first_read_us == kUnread) return press->shown_at_us + kInputReadWaitUs;
    return press->first_read_us + kClickHoldUs + lag_us_;  // program time to host time
}

bool Machine::click_held(const host::InputEvent& next, uint64_t now, bool waiting) const {
    const ShownPress* press = quick_press(next);
    if (press == nullptr) return false;
    if (now < click_due_us(next)) return true;
    if (waiting || press->first_read_us == kUnread) return false;
    // Held on until the program waits again (it may have slept on its way to its check), but
    // that wait has an end too.
    const uint64_t program_now = now > lag_us_ ? now - lag_us_ : 0;
    return program_now < press->first_read_us + kInputReadWaitUs;
}

void Machine::input_read() {
    input_read_ = true;
    const uint64_t now = now_us();
    for (ShownPress& press : shown_press_)
        if (press.held && press.first_read_us == kUnread) press.first_read_us = now;
}

void Machine::note_shown(const host::InputEvent& e, uint64_t now) {
    using Type = host::InputEvent::Type;
    if (e.type == Type::FocusLost) {
        for (ShownPress& press : shown_press_) press.held = false;
        return;
    }
    if ((e.type != Type::ButtonDown && e.type != Type::ButtonUp) || e.button < 1 || e.button > 3)
        return;
    ShownPress& press = shown_press_[e.button - 1];
    if (e.type == Type::ButtonUp) {
        press.held = false;
        return;
    }
    press = {.held = true, .time_us = e.time_us, .shown_at_us = now, .first_read_us = kUnread};
}

bool Machine::input_gate_open(const host::InputEvent& next, uint64_t now) const {
    if (!shown_input_) return true;
    if (is_move(next) && shown_move_) return true;  // a move after a move: nothing to see
    if (!input_read_ && now - shown_input_at_us_ < kInputReadWaitUs) return false;
    const uint64_t lasted =
        next.time_us > shown_input_time_us_ ? next.time_us - shown_input_time_us_ : 0;
    return now - shown_input_at_us_ >= std::min(lasted, kInputHoldCapUs);
}

uint64_t Machine::input_due_us() const {
    if (queue_count_ == 0) return UINT64_MAX;
    const host::InputEvent& next = queue_[queue_head_];
    const uint64_t click_due = click_due_us(next);
    if (!shown_input_ || (is_move(next) && shown_move_)) return click_due;
    // Waiting for the program to read the mouse: that is the program's business, but the
    // wait has an end.
    if (!input_read_) return std::max(click_due, shown_input_at_us_ + kInputReadWaitUs);
    const uint64_t lasted =
        next.time_us > shown_input_time_us_ ? next.time_us - shown_input_time_us_ : 0;
    return std::max(click_due, shown_input_at_us_ + std::min(lasted, kInputHoldCapUs));
}

bool Machine::deliver_input(uint64_t now, Handover how) {
    bool delivered = false;
    while (queue_count_ > 0) {
        const host::InputEvent e = queue_[queue_head_];
        if (how != Handover::all && click_held(e, now, how == Handover::waiting)) break;
        if ((how == Handover::due || how == Handover::waiting) && !input_gate_open(e, now)) break;
        queue_head_ = (queue_head_ + 1) % kInputQueueSize;
        --queue_count_;
        handle_event(e);
        note_shown(e, now);
        shown_input_time_us_ = e.time_us;
        shown_input_at_us_ = now;
        shown_input_ = true;
        shown_move_ = is_move(e);
        input_read_ = false;
        delivered = true;
        // A move is the cursor's, not the program's work: it is shown with the next frame.
        if (!shown_move_) activity_pending_ = true;
        if (shown_move_) last_move_us_ = now;
        input_fed_ = true;
    }
    return delivered;
}

}  // namespace pc
