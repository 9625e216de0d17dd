// The program the sound benchmark watches: the toolkit's sound queue installed in a window,
// with the program polling the mouse as the drill does while it waits for a click.
//
//   sound_probe idle SECONDS     the queue installed and empty
//   sound_probe playing SECONDS  a tune of 100 ms notes that lasts longer than SECONDS
//
// On standard error:
//   ready          the queue is installed; the program starts polling
//   ticks R N S    BIOS ticks a second: N ticks counted from one tick edge to another, S
//                  seconds apart on the host clock (about 10 s)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/gui.h"
#include "pc/dos.h"

namespace {

double steady_s() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Polls the mouse until the tick count moves on; the time it moved.
double next_tick_edge(uint32_t* ticks) {
    const uint32_t from = getticks();
    for (;;) {
        the_mouse.get_status();
        const uint32_t now = getticks();
        if (now != from) {
            *ticks = now;
            return steady_s();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool playing = argc > 1 && std::strcmp(argv[1], "playing") == 0;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 15.0;

    Screen modes;
    modes.VGA_480_16();
    modes.fill(LIGHTGRAY);
    the_mouse.init();
    the_mouse.show();

    SoundQ q;
    if (playing) {
        // A rising and falling run, 100 ms a note, long enough to outlast the run.
        const int steps = static_cast<int>(seconds * 10) + 20;
        for (int i = 0; i < steps; ++i) q.play(440 + 40 * (i % 24 < 12 ? i % 12 : 24 - i % 24), 49);
    }
    std::fprintf(stderr, "ready\n");

    const double start = steady_s();
    bool reported = false;
    uint32_t t0 = 0;
    double s0 = 0;
    while (steady_s() - start < seconds) {
        the_mouse.get_status();
        if (!reported && steady_s() - start >= 1.0) {
            if (s0 == 0) {
                s0 = next_tick_edge(&t0);
            } else if (steady_s() - s0 >= 10.0) {
                uint32_t t1 = 0;
                const double s1 = next_tick_edge(&t1);
                const uint32_t n = ticks_between(t0, t1);
                std::fprintf(stderr, "ticks %.4f %u %.4f\n", n / (s1 - s0), n, s1 - s0);
                reported = true;
            }
        }
    }
    return 0;
}
