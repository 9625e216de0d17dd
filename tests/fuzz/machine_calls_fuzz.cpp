// Sequences of calls into the machine with any values a program can pass: mouse driver
// functions (int 0x33) with far pointers inside, at the edge of and beyond small buffers,
// DOS and BIOS interrupts, ports, interrupt vectors with handlers that count or chain, the
// BIOS data area, the speaker, pauses, the keyboard and the console, between input events.
// Nothing of it may crash the machine.
//
// Input: calls, each an operation byte and its arguments (16-bit little-endian numbers, 0
// once the input has run out).
#include <cstdint>
#include <cstring>

#include "fuzz_input.h"
#include "heap/alloc.h"
#include "hosts/headless/headless.h"
#include "pc/dos.h"

namespace {

constexpr int kMaxCalls = 128;
constexpr uint16_t kMouseFunctions[] = {0, 1, 2, 3, 4, 7, 8, 9, 0x10};
constexpr uint16_t kPorts[] = {0x20, 0x21, 0x40, 0x41, 0x42, 0x43, 0x61, 0x3DA};

int g_handler_calls = 0;
isr_t g_chained = nullptr;

void counting_handler() {
    ++g_handler_calls;
    outportb(0x20, 0x20);
}

// Chains to the vector it replaced, as a program's timer handler does.
void chaining_handler() {
    ++g_handler_calls;
    if (g_chained != nullptr) g_chained();
}

// A handler that itself calls into the machine, as the sound queue's does.
void busy_handler() {
    ++g_handler_calls;
    if (g_handler_calls % 3 == 0)
        sound(440 + g_handler_calls % 1000);
    else
        nosound();
    peekl(0x40, 0x6C);
    if (g_chained != nullptr) g_chained();
}

// Buffers the program hands over through ES:DX: from the far heap, of the size the input
// gives, with segments naming their size or not.
struct Buffers {
    void* block = nullptr;
    ~Buffers() {
        if (block != nullptr) farfree(block);
    }
};

uint16_t mouse_function(fuzz::Input& in) {
    const uint8_t pick = in.byte();
    if (pick < 240) return kMouseFunctions[pick % std::size(kMouseFunctions)];
    return in.uint16();
}

uint16_t port(fuzz::Input& in) {
    const uint8_t pick = in.byte();
    if (pick < 240) return kPorts[pick % std::size(kPorts)];
    return in.uint16();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    headless::reset();
    headless::set_idle_limit_us(UINT64_MAX);
    g_handler_calls = 0;
    g_chained = nullptr;
    fuzz::Input in(data, size);
    Buffers buffers;
    int disabled = 0;
    for (int call = 0; call < kMaxCalls && !in.empty(); ++call) {
        switch (in.below(20)) {
            case 0: {
                REGS r{};
                r.x.ax = mouse_function(in);
                r.x.bx = in.uint16();
                r.x.cx = in.uint16();
                r.x.dx = in.uint16();
                int86(0x33, &r, &r);
                break;
            }
            case 1: {
                // A buffer of 0 to 80 bytes and an offset into it, at its edge or past it.
                const size_t bytes = in.below(81);
                if (buffers.block != nullptr) farfree(buffers.block);
                buffers.block = farmalloc(bytes == 0 ? 1 : bytes);
                if (buffers.block == nullptr) break;
                auto* b = static_cast<uint8_t*>(buffers.block);
                for (size_t i = 0; i < bytes; ++i) b[i] = in.byte();
                REGS r{};
                SREGS s{};
                r.x.ax = in.below(2) ? 9 : mouse_function(in);
                r.x.bx = in.uint16();
                r.x.cx = in.uint16();
                s.es = in.below(2) ? far_segment(buffers.block, bytes) : FP_SEG(buffers.block);
                r.x.dx = static_cast<uint16_t>(FP_OFF(buffers.block) + in.int16() % 96);
                int86x(0x33, &r, &r, &s);
                break;
            }
            case 2: {
                // Segments and offsets that name nothing given out.
                REGS r{};
                SREGS s{};
                r.x.ax = mouse_function(in);
                r.x.bx = in.uint16();
                r.x.cx = in.uint16();
                r.x.dx = in.uint16();
                s.es = in.uint16();
                s.ds = in.uint16();
                int86x(0x33, &r, &r, &s);
                MK_FP(s.es, r.x.dx);
                break;
            }
            case 3: {
                REGS r{};
                SREGS s{};
                r.h.ah = in.below(2) ? (in.below(2) ? 0x30 : 0x35) : in.byte();
                r.h.al = in.byte();
                r.x.bx = in.uint16();
                r.x.dx = in.uint16();
                int86x(0x21, &r, &r, &s);
                break;
            }
            case 4: {
                REGS r{};
                r.h.ah = in.below(3);
                r.x.cx = in.uint16();
                r.x.dx = in.uint16();
                int86(0x1A, &r, &r);
                break;
            }
            case 5: {
                REGS r{};
                SREGS s{};
                const int intno = in.int16();
                r.x.ax = in.uint16();
                r.x.bx = in.uint16();
                r.x.cx = in.uint16();
                r.x.dx = in.uint16();
                s.es = in.uint16();
                int86x(intno, &r, &r, &s);
                break;
            }
            case 6: {
                const uint16_t p = port(in);
                outportb(p, in.byte());
                break;
            }
            case 7:
                inportb(port(in));
                break;
            case 8: {
                const int intno = in.below(4) ? 8 : in.int16();
                const isr_t before = getvect(intno);
                switch (in.below(4)) {
                    case 0:
                        setvect(intno, counting_handler);
                        break;
                    case 1:
                        if (before != chaining_handler && before != busy_handler)
                            g_chained = before;
                        setvect(intno, chaining_handler);
                        break;
                    case 2:
                        if (before != chaining_handler && before != busy_handler)
                            g_chained = before;
                        setvect(intno, busy_handler);
                        break;
                    default:
                        setvect(intno, g_chained);
                        break;
                }
                break;
            }
            case 9:
                getvect(in.int16());
                break;
            case 10:
                if (in.below(2) && disabled < 4) {
                    disable();
                    ++disabled;
                } else if (disabled > 0) {
                    enable();
                    --disabled;
                }
                break;
            case 11: {
                const uint16_t seg = in.below(2) ? 0x40 : in.uint16();
                const uint16_t off = in.uint16();
                peekb(seg, off);
                peek(seg, off);
                peekl(seg, off);
                break;
            }
            case 12:
                if (in.below(2)) {
                    sound(in.uint16());
                } else {
                    nosound();
                }
                break;
            case 13:
                delay(in.below(30));
                break;
            case 14:
                if (kbhit()) getch();
                break;
            case 15: {
                char text[24];
                const int length = in.below(24);
                for (int i = 0; i < length; ++i) text[i] = static_cast<char>(in.byte());
                text[length] = '\0';
                dos_printf("%s", text);
                break;
            }
            case 16: {
                const int x = in.int16();
                headless::move(x, in.int16());
                break;
            }
            case 17: {
                const int button = 1 + in.below(3);
                if (in.below(2)) {
                    headless::press(button);
                } else {
                    headless::release(button);
                }
                break;
            }
            case 18: {
                const uint8_t code = in.byte();
                headless::key(code, in.byte());
                headless::set_shift_flags(in.byte());
                break;
            }
            default: {
                // Timer channel 0 at another rate, as a program with its own handler sets it.
                // Up to about 4.7 kHz: faster rates are as safe, and only spend the fuzzer's
                // time on thousands of handler calls a pause.
                uint16_t divisor = in.uint16();
                if (divisor != 0 && divisor < 256) divisor = 256;
                outportb(0x43, 0x36);
                outportb(0x40, static_cast<uint8_t>(divisor));
                outportb(0x40, static_cast<uint8_t>(divisor >> 8));
                break;
            }
        }
    }
    while (disabled-- > 0) enable();
    return 0;
}
