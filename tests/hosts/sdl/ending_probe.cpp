// A small program for the ending tests: it takes the timer over as the sound queue does (its
// own handler on vector 8, chaining to the old one, and channel 0 four times faster), starts
// a tone, says "ready" on standard error and then waits in the way its argument names:
//
//   ending_probe poll|pause|retrace|keys REPORT
//
// until something ends it. Its one global object puts the timer back when it is destroyed,
// as a program's own clean-up does, and writes to REPORT what it found then: whether the
// speaker was already silent, and whether the vector and the rate are back.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "bgi/graphics.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/dos.h"

namespace {

constexpr uint16_t kFastDivisor = 16384;  // four times the normal rate

isr_t g_old_timer = nullptr;
std::atomic<unsigned> g_ticks{0};  // the handler runs on the timer thread

void timer_handler() {
    ++g_ticks;
    if (g_old_timer != nullptr) g_old_timer();
}

void set_rate(uint16_t divisor) {
    outportb(0x43, 0x36);
    outportb(0x40, static_cast<uint8_t>(divisor & 0xFF));
    outportb(0x40, static_cast<uint8_t>(divisor >> 8));
}

struct TimerTakenOver {
    std::string report;
    ~TimerTakenOver() {
        if (report.empty()) return;
        const bool speaker_silent = (inportb(0x61) & 3) != 3;
        disable();
        setvect(8, g_old_timer);
        set_rate(0);  // 65536: the normal rate
        enable();
        nosound();
        const bool vector_back = getvect(8) == g_old_timer;
        if (std::FILE* file = std::fopen(report.c_str(), "w")) {
            std::fprintf(file, "speaker silent %d, vector back %d, handler ran %d\n",
                         speaker_silent, vector_back, g_ticks > 0);
            std::fclose(file);
        }
    }
} g_timer;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ending_probe poll|pause|retrace|keys REPORT\n");
        return 2;
    }
    sdl_host::install();
    const std::string how = argv[1];
    int driver = VGA;
    int mode = VGAHI;
    initgraph(&driver, &mode, "");
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(0, 0, getmaxx(), getmaxy());

    g_old_timer = getvect(8);
    disable();
    setvect(8, timer_handler);
    set_rate(kFastDivisor);
    enable();
    g_timer.report = argv[2];
    sound(440);
    delay(50);
    std::fprintf(stderr, "ready\n");

    REGS r{};
    for (;;) {
        if (how == "poll") {
            r.x.ax = 3;
            int86(0x33, &r, &r);
        } else if (how == "pause") {
            delay(60000);
        } else if (how == "retrace") {
            while ((inportb(0x3DA) & 8) == 0) {
            }
            while ((inportb(0x3DA) & 8) != 0) {
            }
        } else {
            if (kbhit()) getch();
        }
    }
}
