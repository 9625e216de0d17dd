// The PC as the program sees it: software interrupts, I/O ports, interrupt vectors, the
// BIOS data area, the speaker and the runtime's console functions. All of it is emulated by
// the machine in platform/pc, which reaches the outside world only through its host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// ---- Software interrupts (int 0x21 DOS, int 0x33 mouse driver) -------------------------

struct WORDREGS {
    uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
    uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
    WORDREGS x;
    BYTEREGS h;
};
struct SREGS {
    uint16_t es, cs, ss, ds;
};

// Issues interrupt `intno` with the registers of *in; the results land in *out (which may
// be the same object). Returns AX after the call.
//   0x21: function 0x30 (AL = DOS major version, AH = minor), 0x35 (get vector AL: ES:BX).
//   0x33: mouse functions 0, 1, 2, 3, 4, 7, 8, 9 (ES:DX = 32 mask words), 0x10.
int int86(int intno, REGS* in, REGS* out);
int int86x(int intno, REGS* in, REGS* out, SREGS* segs);

// Far pointers. A host pointer handed to the machine through a segment register is given
// a segment number of its own, together with the size of the memory behind it: the whole
// array when FP_SEG is given an array, else the one object the pointer points at (none for
// a void pointer). FP_OFF of such a pointer is 0. The machine reads through ES:DX only what
// lies inside that memory; a call whose data would reach past it changes nothing.
uint16_t far_segment(const void* p, size_t bytes);
template <class T>
uint16_t FP_SEG(const T& p) {
    if constexpr (std::is_array_v<T>) {
        return far_segment(p, sizeof p);
    } else if constexpr (std::is_null_pointer_v<T>) {
        return 0;
    } else {
        static_assert(std::is_pointer_v<T>, "FP_SEG takes a pointer or an array");
        using Object = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_void_v<Object> || std::is_function_v<Object>)
            return far_segment(reinterpret_cast<const void*>(p), 0);
        else
            return far_segment(p, sizeof(Object));
    }
}
uint16_t FP_OFF(const void* p);
const void* MK_FP(uint16_t seg, uint16_t off);

// ---- I/O ports (0x20 PIC, 0x40/0x42/0x43 PIT, 0x61 speaker gate, 0x3DA VGA status) -------

uint8_t inportb(uint16_t port);
void outportb(uint16_t port, uint8_t value);

// ---- Interrupt vectors ----------------------------------------------------------------

using isr_t = void (*)();
isr_t getvect(int intno);
void setvect(int intno, isr_t handler);
// Holds the timer interrupt off until enable().
void disable();
void enable();

// ---- BIOS data area (segment 0x40) ----------------------------------------------------
//   0040:006C  32-bit tick count since midnight   0040:0017  shift flags
//   0040:0049  video mode
// Each read is one indivisible access.
uint8_t peekb(uint16_t seg, uint16_t off);
uint16_t peek(uint16_t seg, uint16_t off);
uint32_t peekl(uint16_t seg, uint16_t off);

// ---- The runtime ----------------------------------------------------------------------

// Starts a tone of freq_hz on the speaker (timer channel 2 with 1193181 / freq_hz).
// Frequencies of 18 Hz and below leave the tone as it was.
void sound(unsigned freq_hz);
void nosound();
void delay(unsigned delay_ms);
int kbhit();
int getch();
// printf to the console; the bell character (7) sounds a short beep on the speaker.
int dos_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- The end the user asks for ----------------------------------------------------------

// Closing the program's window (its close button, Alt+F4) ends the program as exit(0) does.
// A program whose user could lose work asks first instead: after take_quit_requests(1) a
// closed window is only a request, which quit_requested() reports (1) once, at the first
// call after it came; the program decides. A stop signal still ends the program at once.
void take_quit_requests(int take);
int quit_requested();
