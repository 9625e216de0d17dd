// The program the idle benchmark watches: a grey screen with a square, the mouse cursor
// shown, and a loop polling the mouse driver, as the drill waits for a click. Each press it
// sees turns the square to the next colour.
//
//   idle_probe idle SECONDS   just the polling loop
//   idle_probe timer SECONDS  also a 500 Hz timer handler (vector 8, PIT channel 0 with
//                             divisor 2386) that chains to the BIOS handler at its own
//                             rate; prints the rate the handler was called at
//
// On standard error, with wall-clock times in microseconds (comparable with `date +%s%N`):
//   ready T      the picture is drawn; the program starts polling
//   present T    the window host presented a frame
//   press T N    the program saw press number N
//   handler R    calls a second over 10 s (timer mode)
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bgi/graphics.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/dos.h"

namespace {

constexpr int kColours[] = {RED, GREEN, BLUE, YELLOW};
constexpr uint16_t kDivisor = 2386;  // 1193182 / 2386 = 500.08 Hz

long long wall_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

double steady_s() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void mouse(uint16_t function, REGS* out) {
    REGS in{};
    in.x.ax = function;
    int86(0x33, &in, out);
}

std::atomic<uint32_t> g_calls{0};
isr_t g_bios_timer = nullptr;
uint32_t g_chain = 0;  // PIT clocks since the BIOS handler last ran

void timer_handler() {
    g_calls.fetch_add(1, std::memory_order_relaxed);
    g_chain += kDivisor;
    if (g_chain >= 65536) {
        g_chain -= 65536;
        g_bios_timer();  // the tick count keeps its rate
    } else {
        outportb(0x20, 0x20);  // end of interrupt
    }
}

void set_timer_divisor(uint16_t divisor) {
    outportb(0x43, 0x36);  // channel 0, low then high byte, mode 3
    outportb(0x40, static_cast<uint8_t>(divisor & 0xFF));
    outportb(0x40, static_cast<uint8_t>(divisor >> 8));
}

}  // namespace

int main(int argc, char** argv) {
    const bool timer = argc > 1 && std::strcmp(argv[1], "timer") == 0;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 30.0;
    sdl_host::install({.name = "Idle probe"});
    sdl_host::on_present([](uint64_t) { std::fprintf(stderr, "present %lld\n", wall_us()); });

    int driver = VGA;
    int mode = VGAHI;
    initgraph(&driver, &mode, "");
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(0, 0, getmaxx(), getmaxy());
    setfillstyle(SOLID_FILL, kColours[0]);
    bar(200, 140, 440, 340);
    std::fprintf(stderr, "ready %lld\n", wall_us());

    REGS r{};
    mouse(0, &r);
    mouse(1, &r);

    if (timer) {
        g_bios_timer = getvect(8);
        disable();
        setvect(8, timer_handler);
        set_timer_divisor(kDivisor);
        enable();
    }

    const double start = steady_s();
    double mark_time = 0.0;
    uint32_t mark_calls = 0;
    bool reported = false;
    int presses = 0;
    bool held = false;
    while (steady_s() - start < seconds) {
        mouse(3, &r);
        const bool left = (r.x.bx & 1) != 0;
        if (left && !held) {
            ++presses;
            std::fprintf(stderr, "press %lld %d\n", wall_us(), presses);
            mouse(2, &r);
            setfillstyle(SOLID_FILL, kColours[presses % 4]);
            bar(200, 140, 440, 340);
            mouse(1, &r);
        }
        held = left;
        if (timer && !reported) {
            const double t = steady_s() - start;
            if (mark_time == 0.0 && t >= 1.0) {
                mark_time = steady_s();
                mark_calls = g_calls.load();
            } else if (mark_time != 0.0 && steady_s() - mark_time >= 10.0) {
                const double rate = (g_calls.load() - mark_calls) / (steady_s() - mark_time);
                std::fprintf(stderr, "handler %.3f\n", rate);
                reported = true;
            }
        }
    }
    if (timer) {
        disable();
        set_timer_divisor(0);
        setvect(8, g_bios_timer);
        enable();
    }
    closegraph();
    return 0;
}
