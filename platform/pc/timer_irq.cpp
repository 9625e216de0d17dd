/*
 * Keeps the interrupt vectors and hands out timer ticks one by one, counted by index_, or folds
 * them into pending_ while held off.
 */
#include "pc/timer_irq.h"

namespace pc {

void TimerInterrupt::power_on(isr_t bios_handler, isr_t mouse_entry) {
    vectors_.fill(nullptr);
    vectors_[kVector] = bios_handler;
    vectors_[0x33] = mouse_entry;
    vector8_.store(bios_handler, std::memory_order_release);
    restart();
}

isr_t TimerInterrupt::vector(int n) const {
    if (n < 0 || n > 255) return nullptr;
    if (n == kVector) return handler();
    return vectors_[static_cast<size_t>(n)];
}

void TimerInterrupt::set_vector(int n, isr_t h) {
    if (n < 0 || n > 255) return;
    vectors_[static_cast<size_t>(n)] = h;
    if (n == kVector) vector8_.store(h, std::memory_order_release);
}

bool TimerInterrupt::take_due(const Pit& pit, uint64_t now_count, bool held_off, uint64_t* due) {
    const uint64_t next = next_due(pit);
    if (next > now_count) return false;
    if (held_off) {
        pending_ = true;
        skip_to(pit, now_count);
        return false;
    }
    // A late caller gets missed ticks one per call.
    ++index_;
    *due = next;
    return true;
}

void TimerInterrupt::skip_to(const Pit& pit, uint64_t now_count) {
    // Picks the first tick after now_count: with start 0 and divisor 100, count 300 gives 3 + 1 =
    // 4, due at 400. A now_count before the start would wrap.
    index_ = (now_count - pit.start(kChannel)) / pit.divisor(kChannel) + 1;
}

}  // namespace pc
