// The interrupt vectors and the timer interrupt's schedule: PIT channel 0 raises interrupt
// 8 (IRQ 0) at PIT clock start + n * divisor for n = 1, 2, ..., counted from the moment its
// divisor was loaded. Interrupts that come while the program holds them off (cli) collapse
// into one, as at the interrupt controller.
//
// Times are PIT clock counts given by the caller. Not thread-safe, except the vector 8
// entry, which the timer thread reads: the owner guards the schedule with the PIT's lock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "pc/dos.h"
#include "pc/pit.h"

namespace pc {

class TimerInterrupt {
  public:
    static constexpr int kVector = 8;
    static constexpr int kChannel = 0;
    static constexpr uint8_t kEndOfInterruptPort = 0x20;  // the interrupt controller

    // Every vector empty but the timer's (the BIOS handler) and the mouse driver's.
    void power_on(isr_t bios_handler, isr_t mouse_entry);

    isr_t vector(int n) const;
    void set_vector(int n, isr_t handler);
    isr_t handler() const { return vector8_.load(std::memory_order_acquire); }

    // Channel 0 was loaded: the schedule starts again from its new start.
    void restart() {
        index_ = 1;
        pending_ = false;
    }
    // The PIT clock at which the next interrupt is due.
    uint64_t next_due(const Pit& pit) const {
        return pit.start(kChannel) + index_ * pit.divisor(kChannel);
    }
    // The next interrupt if it is due by now_count: true with its time, and it counts as
    // taken. While held off, a due interrupt is kept as one pending request instead (and
    // those after it up to now are lost); false then.
    bool take_due(const Pit& pit, uint64_t now_count, bool held_off, uint64_t* due);
    // Skips every interrupt due by now_count but the latest (a late timer thread calls the
    // handler once for all of them).
    void skip_to(const Pit& pit, uint64_t now_count);
    // The one request kept while held off, taken when interrupts are enabled again.
    bool take_pending() {
        const bool p = pending_;
        pending_ = false;
        return p;
    }

  private:
    std::array<isr_t, 256> vectors_{};
    std::atomic<isr_t> vector8_{nullptr};
    uint64_t index_ = 1;
    bool pending_ = false;
};

}  // namespace pc
