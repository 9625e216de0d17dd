// DOS as the program meets it: int 0x21 (the version, the vector query), the far pointers
// programs pass in segment registers, and the runtime's console state. Also how the PC is
// equipped (the DOS version and whether a mouse driver is loaded).
//
// Not thread-safe: only the program's thread uses it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/dos.h"
#include "pc/timer_irq.h"

namespace pc {

class DosKernel {
  public:
    static constexpr uint8_t kInterrupt = 0x21;
    // AH on entry.
    enum class Function : uint8_t { Version = 0x30, GetVector = 0x35 };

    // DOS 6.22 with a mouse driver; the far pointers given out so far stay valid.
    void power_on();

    void set_version(uint8_t major, uint8_t minor) {
        major_ = major;
        minor_ = minor;
    }
    bool mouse_driver() const { return mouse_driver_; }
    void set_mouse_driver(bool installed) { mouse_driver_ = installed; }

    // One call of interrupt 0x21; `bios_timer` is the BIOS's own timer handler.
    void interrupt(REGS& r, SREGS& s, const TimerInterrupt& vectors, isr_t bios_timer) const;

    // Far pointers: a segment for [p, p + bytes) (the same pointer keeps its segment and
    // takes the latest size); the pointer behind seg:off, unchecked (MK_FP); and the
    // pointer behind seg:off when `bytes` bytes from it lie inside the memory given with
    // the segment, else nullptr.
    uint16_t segment_of(const void* p, size_t bytes);
    const void* pointer(uint16_t seg, uint16_t off) const;
    const void* checked(uint16_t seg, uint16_t off, size_t bytes) const;

    // getch's second half of an extended key: its scan code, waiting for the next call.
    bool scan_pending = false;
    uint8_t pending_scan = 0;

  private:
    static constexpr uint16_t kFirstSegment = 0x2000;
    static constexpr int kFarSlots = 64;
    struct FarSlot {
        const void* base = nullptr;
        size_t bytes = 0;
    };
    const FarSlot* slot(uint16_t seg) const;

    uint8_t major_ = 6;
    uint8_t minor_ = 22;
    bool mouse_driver_ = true;
    FarSlot far_[kFarSlots];
    int far_next_ = 0;
};

}  // namespace pc
