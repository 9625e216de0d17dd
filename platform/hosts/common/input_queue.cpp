/*
 * Events collect in a vector in the order they are added and leave together in take(), while the
 * last time, the shift flags and the mute state outlive it. The methods that queue store the time
 * they are given, so the order in time rests on callers getting it from event_time first.
 */
#include "hosts/common/input_queue.h"

#include <algorithm>
#include <cstdio>

namespace host_kit {

using Type = host::InputEvent::Type;

uint64_t InputQueue::event_time(uint64_t now_us, uint64_t stamp_us) {
    const uint64_t time = stamp_us <= now_us ? stamp_us : now_us;
    // With a last time of 100 and now at 150, a stamp of 90 becomes 100 and kNoStamp becomes 150.
    // The inner min keeps the lower bound at or below now_us, as std::clamp requires, if the clock
    // reads earlier than before.
    last_time_us_ = std::clamp(time, std::min(last_time_us_, now_us), now_us);
    return last_time_us_;
}

void InputQueue::add(const host::InputEvent& e) {
    events_.push_back(e);
}

void InputQueue::pointer(int32_t x, int32_t y, uint64_t time_us) {
    host::InputEvent e{.type = Type::PointerMove, .time_us = time_us};
    e.x = x;
    e.y = y;
    // Only the newest event is compared, so a press between two moves keeps both.
    if (!events_.empty() && events_.back().type == Type::PointerMove) {
        events_.back() = e;  // only the latest position matters
    } else {
        add(e);
    }
}

void InputQueue::button(bool down, uint8_t which, uint64_t time_us) {
    host::InputEvent e{.type = down ? Type::ButtonDown : Type::ButtonUp, .time_us = time_us};
    e.button = which;
    add(e);
}

void InputQueue::key(uint8_t code, uint8_t scan, uint64_t time_us) {
    host::InputEvent e{.type = Type::Key, .time_us = time_us};
    e.code = code;
    e.scan = scan;
    add(e);
}

bool InputQueue::shift_flags(uint8_t flags, uint64_t time_us) {
    if (flags == shift_flags_) return false;
    shift_flags_ = flags;
    host::InputEvent e{.type = Type::ShiftFlags, .time_us = time_us};
    e.shift_flags = flags;
    add(e);
    return true;
}

void InputQueue::focus_lost(uint64_t time_us) {
    add({.type = Type::FocusLost, .time_us = time_us});
    // Queues a second event only if some flag was set.
    shift_flags(0, time_us);
}

void InputQueue::quit(uint64_t time_us) {
    add({.type = Type::Quit, .time_us = time_us});
}

void InputQueue::stop(uint64_t time_us) {
    add({.type = Type::Stop, .time_us = time_us});
}

HotKey InputQueue::hot_key(const KeyPress& press, bool repeat) {
    const HotKey key = host_kit::hot_key(press);
    if (key == HotKey::Mute && !repeat) {
        muted_ = !muted_;
        std::fprintf(stderr, muted_ ? host::tr("%s: sound off\n") : host::tr("%s: sound on\n"),
                     host::program().name);
    }
    return key;
}

void InputQueue::take(std::vector<host::InputEvent>& out) {
    out.insert(out.end(), events_.begin(), events_.end());
    events_.clear();
}

}  // namespace host_kit
