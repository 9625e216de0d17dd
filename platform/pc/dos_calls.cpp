// The entry points of dos.h: software interrupts, far pointers, ports, vectors, the BIOS
// data area and the runtime's speaker, delay, keyboard and console functions. Each hands
// over to the machine, which routes it to the device it concerns; none of them can be made
// to crash by what a program passes.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "pc/machine_core.h"

namespace pc {

void Machine::interrupt(int intno, REGS& r, SREGS& s) {
    switch (intno) {
        case DosKernel::kInterrupt:
            dos_.interrupt(r, s, irq_, &Machine::bios_timer_handler);
            break;
        case MouseDriver::kInterrupt:
            // Without a driver the vector points at a bare return: nothing changes.
            if (dos_.mouse_driver()) mouse_interrupt(r, s);
            break;
        case 0x1A:
            // The BIOS clock: function 0 reads the tick count (CX high, DX low, AL the
            // midnight flag, which the read clears), function 1 sets it.
            if (r.h.ah == 0x00) {
                poll(kTicks);
                const uint32_t t = bios_.ticks();
                seen_ticks_ = t;
                r.x.cx = static_cast<uint16_t>(t >> 16);
                r.x.dx = static_cast<uint16_t>(t);
                r.h.al = bios_.take_midnight();
            } else if (r.h.ah == 0x01) {
                bios_.set_ticks(static_cast<uint32_t>(r.x.cx) << 16 | r.x.dx);
            }
            break;
        default:
            break;  // nothing answers: the registers come back as they went in
    }
}

uint8_t Machine::in(uint16_t port) {
    switch (port) {
        case 0x40:
        case 0x41:
        case 0x42:
            return pit_read(port - 0x40);
        case Speaker::kPort: {
            const uint64_t now_count = us_to_pit(now_us());
            std::lock_guard<std::mutex> lock(io_mutex_);
            return speaker_.read_port(pit_, now_count);
        }
        case Vga::kStatusPort: {
            poll(kRetrace);
            const uint64_t edge = late_retrace_edge_us_;
            late_retrace_edge_us_ = 0;
            const uint8_t status = Vga::status(edge ? edge : now_us());
            seen_retrace_ = (status & 0x08) != 0;
            return status;
        }
        default:
            return 0xFF;  // nothing there
    }
}

void Machine::out(uint16_t port, uint8_t value) {
    switch (port) {
        case TimerInterrupt::kEndOfInterruptPort:
            break;  // the emulated controller needs no end of interrupt
        case 0x40:
        case 0x41:
        case 0x42:
            pit_write(port - 0x40, value);
            break;
        case Pit::kControlPort: {
            const uint64_t now_count = us_to_pit(now_us());
            std::lock_guard<std::mutex> lock(io_mutex_);
            pit_.control(value, now_count);
            break;
        }
        case Speaker::kPort: {
            const uint64_t now = now_us();
            program_acted();
            std::lock_guard<std::mutex> lock(io_mutex_);
            speaker_.write_port(value);
            report_speaker(now);
            break;
        }
        default:
            break;
    }
}

// The BIOS data area: segment 0x40, or segment 0 from offset 0x400.
uint32_t Machine::peek(uint16_t seg, uint16_t off, int bytes) {
    const uint32_t linear = static_cast<uint32_t>(seg) * 16 + off;
    if (linear < 0x400 || linear + static_cast<uint32_t>(bytes) > 0x500) return 0;
    const auto offset = static_cast<uint16_t>(linear - 0x400);
    // The tick count and the midnight flag move with the clock; the rest with input.
    const bool clock = offset + bytes > Bios::kTicks && offset <= Bios::kMidnight;
    poll(clock ? kTicks : kInput);
    if (clock) seen_ticks_ = bios_.ticks();
    return bios_.read(offset, bytes, static_cast<uint8_t>(vga_.mode()));
}

bool Machine::key_ready() {
    poll(kInput);
    return dos_.scan_pending || bios_.key_waiting();
}

// A key's character code; an extended key (code 0) gives 0 and then its scan code.
int Machine::read_key() {
    if (dos_.scan_pending) {
        dos_.scan_pending = false;
        return dos_.pending_scan;
    }
    while (!bios_.key_waiting()) poll(kInput);
    program_acted();  // a key taken out of the buffer
    const uint16_t key = bios_.take_key();
    const auto code = static_cast<uint8_t>(key);
    if (code == 0) {
        dos_.scan_pending = true;
        dos_.pending_scan = static_cast<uint8_t>(key >> 8);
    }
    return code;
}

}  // namespace pc

int int86x(int intno, REGS* in, REGS* out, SREGS* segs) {
    SREGS none{};
    SREGS& s = segs ? *segs : none;
    if (!in) return 0;
    REGS r = *in;
    pc::machine().interrupt(intno, r, s);
    r.x.cflag = 0;
    if (out) *out = r;
    return r.x.ax;
}

int int86(int intno, REGS* in, REGS* out) {
    SREGS s{};  // a program without segment registers at hand: ES is 0
    return int86x(intno, in, out, &s);
}

uint16_t far_segment(const void* p, size_t bytes) {
    return pc::machine().dos().segment_of(p, bytes);
}

uint16_t FP_OFF(const void*) {
    return 0;
}

const void* MK_FP(uint16_t seg, uint16_t off) {
    return pc::machine().dos().pointer(seg, off);
}

uint8_t inportb(uint16_t port) {
    return pc::machine().in(port);
}
void outportb(uint16_t port, uint8_t value) {
    pc::machine().out(port, value);
}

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

uint8_t peekb(uint16_t seg, uint16_t off) {
    return static_cast<uint8_t>(pc::machine().peek(seg, off, 1));
}
uint16_t peek(uint16_t seg, uint16_t off) {
    return static_cast<uint16_t>(pc::machine().peek(seg, off, 2));
}
uint32_t peekl(uint16_t seg, uint16_t off) {
    return pc::machine().peek(seg, off, 4);
}

void sound(unsigned freq_hz) {
    pc::machine().sound(freq_hz);
}
void nosound() {
    pc::machine().nosound();
}
void delay(unsigned delay_ms) {
    pc::machine().pause(static_cast<uint64_t>(delay_ms) * 1000);
}
int kbhit() {
    return pc::machine().key_ready() ? 1 : 0;
}
int getch() {
    return pc::machine().read_key();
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
        if (c > run) m.console(run, static_cast<size_t>(c - run));
        m.beep();  // the bell: a short beep, no text
        run = c + 1;
    }
    if (end > run) m.console(run, static_cast<size_t>(end - run));
    return n;
}
