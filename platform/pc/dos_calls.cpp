// The entry points of dos.h: software interrupts, far pointers, ports, vectors, the BIOS
// data area and the runtime's speaker, delay and console functions. Each hands over to the
// device it concerns; none of them can be made to crash by what a program passes.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "pc/machine_state.h"

namespace {

// int 0x21, DOS.
void dos_interrupt(pc::Machine& m, REGS& r, SREGS& s) {
    switch (r.h.ah) {
        case 0x30:  // DOS version: AL major, AH minor, BX:CX serial (none)
            r.h.al = m.dos_major;
            r.h.ah = m.dos_minor;
            r.x.bx = 0;
            r.x.cx = 0;
            break;
        case 0x35: {  // get interrupt vector AL: ES:BX
            const uint8_t n = r.h.al;
            const isr_t v = m.vector(n);
            if (n == 0x33 && m.mouse_installed) {  // the mouse driver's entry
                s.es = 0xC800;
                r.x.bx = 0x0010;
            } else if (!v || n == 0x33) {
                s.es = 0;
                r.x.bx = 0;
            } else if (n == 8 && v == &pc::Machine::bios_timer_handler) {
                s.es = 0xF000;
                r.x.bx = 0xFEA5;
            } else {
                s.es = 0x1000;  // somewhere in the program
                r.x.bx = static_cast<uint16_t>(0x100 + n * 4);
            }
            break;
        }
        default:
            break;
    }
}

// int 0x1A, the BIOS clock: function 0 reads the tick count (CX high, DX low, AL the
// midnight flag, which the read clears), function 1 sets it.
void clock_interrupt(pc::Machine& m, REGS& r) {
    switch (r.h.ah) {
        case 0x00: {
            m.poll();
            const uint32_t t = m.ticks.load();
            r.x.cx = static_cast<uint16_t>(t >> 16);
            r.x.dx = static_cast<uint16_t>(t);
            r.h.al = m.midnight.exchange(0);
            break;
        }
        case 0x01: {
            uint32_t t = static_cast<uint32_t>(r.x.cx) << 16 | r.x.dx;
            if (t >= pc::kTicksPerDay) t = 0;
            m.ticks.store(t);
            m.midnight.store(0);
            break;
        }
        default:
            break;
    }
}

// Far pointers: a small table of the host pointers that programs have passed through a
// segment register; each gets a segment number of its own, used again for the same pointer.
constexpr uint16_t kFirstSegment = 0x2000;
constexpr int kFarSlots = 64;
const void* far_slots[kFarSlots] = {};
int far_next = 0;

}  // namespace

int int86x(int intno, REGS* in, REGS* out, SREGS* segs) {
    SREGS none{};
    SREGS& s = segs ? *segs : none;
    if (!in) return 0;
    REGS r = *in;
    pc::Machine& m = pc::machine();
    switch (intno) {
        case 0x21:
            dos_interrupt(m, r, s);
            break;
        case 0x33:
            // Without a driver the vector points at a bare return: nothing changes.
            if (m.mouse_installed) m.mouse_interrupt(r, s);
            break;
        case 0x1A:
            clock_interrupt(m, r);
            break;
        default:
            break;  // nothing answers: the registers come back as they went in
    }
    r.x.cflag = 0;
    if (out) *out = r;
    return r.x.ax;
}

int int86(int intno, REGS* in, REGS* out) {
    SREGS s{};  // a program without segment registers at hand: ES is 0
    return int86x(intno, in, out, &s);
}

uint16_t FP_SEG(const void* p) {
    if (!p) return 0;
    for (int i = 0; i < kFarSlots; ++i)
        if (far_slots[i] == p) return static_cast<uint16_t>(kFirstSegment + i);
    const int slot = far_next;
    far_next = (far_next + 1) % kFarSlots;  // the oldest is given up when the table is full
    far_slots[slot] = p;
    return static_cast<uint16_t>(kFirstSegment + slot);
}

uint16_t FP_OFF(const void*) {
    return 0;
}

const void* MK_FP(uint16_t seg, uint16_t off) {
    if (seg < kFirstSegment || seg >= kFirstSegment + kFarSlots) return nullptr;
    const void* base = far_slots[seg - kFirstSegment];
    if (!base) return nullptr;
    return static_cast<const char*>(base) + off;
}

// ---- Ports ----------------------------------------------------------------------------

uint8_t inportb(uint16_t port) {
    pc::Machine& m = pc::machine();
    switch (port) {
        case 0x40:
        case 0x41:
        case 0x42:
            return m.pit_read(port - 0x40);
        case 0x61:
            return m.speaker_port_read();
        case 0x3DA: {  // VGA input status 1: bit 3 vertical retrace, bit 0 display disabled
            m.poll(true);
            return pc::in_retrace(m.now_us()) ? 0x09 : 0x00;
        }
        default:
            return 0xFF;  // nothing there
    }
}

void outportb(uint16_t port, uint8_t value) {
    pc::Machine& m = pc::machine();
    switch (port) {
        case 0x20:  // end of interrupt: nothing to do, the emulated controller needs none
            break;
        case 0x40:
        case 0x41:
        case 0x42:
            m.pit_write(port - 0x40, value);
            break;
        case 0x43:
            m.pit_control(value);
            break;
        case 0x61:
            m.speaker_port(value);
            break;
        default:
            break;
    }
}

// ---- Vectors and interrupts -----------------------------------------------------------

isr_t getvect(int intno) {
    return pc::machine().vector(intno);
}
void setvect(int intno, isr_t handler) {
    pc::machine().set_vector(intno, handler);
}
void disable() {
    pc::machine().disable_interrupts();
}
void enable() {
    pc::machine().enable_interrupts();
}

// ---- BIOS data area: segment 0x40, or segment 0 from offset 0x400 ---------------------

namespace {
uint32_t peek_any(uint16_t seg, uint16_t off, int bytes) {
    const uint32_t linear = static_cast<uint32_t>(seg) * 16 + off;
    if (linear < 0x400 || linear + static_cast<uint32_t>(bytes) > 0x500) return 0;
    return pc::machine().peek_bda(static_cast<uint16_t>(linear - 0x400), bytes);
}
}  // namespace

uint8_t peekb(uint16_t seg, uint16_t off) {
    return static_cast<uint8_t>(peek_any(seg, off, 1));
}
uint16_t peek(uint16_t seg, uint16_t off) {
    return static_cast<uint16_t>(peek_any(seg, off, 2));
}
uint32_t peekl(uint16_t seg, uint16_t off) {
    return peek_any(seg, off, 4);
}

// ---- The runtime ----------------------------------------------------------------------

void sound(unsigned freq_hz) {
    pc::machine().speaker_tone(freq_hz);
}
void nosound() {
    pc::machine().speaker_off();
}
void delay(unsigned delay_ms) {
    pc::machine().pause(static_cast<uint64_t>(delay_ms) * 1000);
}

int dos_printf(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string large;
    const char* text = small;
    if (n >= static_cast<int>(sizeof small)) {
        large.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(large.data(), large.size(), format, again);
        text = large.data();
    }
    va_end(again);
    if (n <= 0) return n;

    pc::Machine& m = pc::machine();
    const char* run = text;
    const char* end = text + n;
    for (const char* c = text; c != end; ++c) {
        if (*c != '\a') continue;
        if (c > run) m.host().console(run, static_cast<size_t>(c - run));
        m.beep();  // the bell: a short beep, no text
        run = c + 1;
    }
    if (end > run) m.host().console(run, static_cast<size_t>(end - run));
    return n;
}
