/*
 * Answers version and vector queries by writing registers, and keeps a table that turns host
 * pointers into segment numbers. segment_of fills the table; pointer and checked look a segment up
 * again through slot, so a segment means something only after segment_of has returned it.
 */
#include "pc/dos_kernel.h"

namespace pc {

void DosKernel::power_on() {
    major_ = 6;
    minor_ = 22;
    mouse_driver_ = true;
    scan_pending = false;
    pending_scan = 0;
}

void DosKernel::interrupt(REGS& r, SREGS& s, const TimerInterrupt& vectors,
                          isr_t bios_timer) const {
    switch (static_cast<Function>(r.h.ah)) {
        case Function::Version:  // AL major, AH minor, BX:CX serial (none)
            r.h.al = major_;
            r.h.ah = minor_;
            r.x.bx = 0;
            r.x.cx = 0;
            break;
        case Function::GetVector: {  // vector AL in ES:BX
            const uint8_t n = r.h.al;
            const isr_t v = vectors.vector(n);
            // Tested before the table's own entry, so a loaded driver hides whatever handler is
            // stored for 0x33.
            if (n == 0x33 && mouse_driver_) {  // the mouse driver's entry
                s.es = 0xC800;
                r.x.bx = 0x0010;
            } else if (!v || n == 0x33) {
                s.es = 0;
                r.x.bx = 0;
            } else if (n == TimerInterrupt::kVector && v == bios_timer) {
                s.es = 0xF000;
                r.x.bx = 0xFEA5;
            } else {
                s.es = 0x1000;  // somewhere in the program
                // Distinct for each vector: n = 0x1C gives 0x170. The segment lies below
                // kFirstSegment, so pointer() turns it into nullptr.
                r.x.bx = static_cast<uint16_t>(0x100 + n * 4);
            }
            break;
        }
        default:
            break;
    }
}

uint16_t DosKernel::segment_of(const void* p, size_t bytes) {
    if (!p) return 0;
    for (int i = 0; i < kFarSlots; ++i) {
        if (far_[i].base == p) {
            far_[i].bytes = bytes;
            return static_cast<uint16_t>(kFirstSegment + i);
        }
    }
    const int n = far_next_;
    // The 65th distinct pointer takes slot 0 again, and segment 0x2000 then means that new memory.
    far_next_ = (far_next_ + 1) % kFarSlots;  // the oldest is given up when the table is full
    far_[n] = FarSlot{p, bytes};
    return static_cast<uint16_t>(kFirstSegment + n);
}

const DosKernel::FarSlot* DosKernel::slot(uint16_t seg) const {
    if (seg < kFirstSegment || seg >= kFirstSegment + kFarSlots) return nullptr;
    const FarSlot& s = far_[seg - kFirstSegment];
    return s.base ? &s : nullptr;
}

const void* DosKernel::pointer(uint16_t seg, uint16_t off) const {
    const FarSlot* s = slot(seg);
    if (!s) return nullptr;
    // Integer arithmetic, because off may lead outside the object.
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(s->base) + off);
}

const void* DosKernel::checked(uint16_t seg, uint16_t off, size_t bytes) const {
    const FarSlot* s = slot(seg);
    // Testing off first keeps the subtraction from wrapping: with 64 bytes and off 2, a request
    // for 64 exceeds the remaining 62 and fails.
    if (!s || off > s->bytes || bytes > s->bytes - off) return nullptr;
    return static_cast<const char*>(s->base) + off;
}

}  // namespace pc
