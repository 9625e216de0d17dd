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
        queue_head_ = (queue_head_ + 1) % kInputQueueSize;
        --queue_count_;
        activity_pending_ = true;
    }
    queue_[(queue_head_ + queue_count_) % kInputQueueSize] = e;
    ++queue_count_;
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
    if (!shown_input_ || (is_move(next) && shown_move_)) return 0;
    // Waiting for the program to read the mouse: that is the program's business, but the
    // wait has an end.
    if (!input_read_) return shown_input_at_us_ + kInputReadWaitUs;
    const uint64_t lasted =
        next.time_us > shown_input_time_us_ ? next.time_us - shown_input_time_us_ : 0;
    return shown_input_at_us_ + std::min(lasted, kInputHoldCapUs);
}

bool Machine::deliver_input(uint64_t now, bool all) {
    bool delivered = false;
    while (queue_count_ > 0) {
        const host::InputEvent e = queue_[queue_head_];
        if (!all && !input_gate_open(e, now)) break;
        queue_head_ = (queue_head_ + 1) % kInputQueueSize;
        --queue_count_;
        handle_event(e);
        shown_input_time_us_ = e.time_us;
        shown_input_at_us_ = now;
        shown_input_ = true;
        shown_move_ = is_move(e);
        input_read_ = false;
        delivered = true;
        // A move is the cursor's, not the program's work: it is shown with the next frame.
        if (!shown_move_) activity_pending_ = true;
        input_fed_ = true;
    }
    return delivered;
}

}  // namespace pc
