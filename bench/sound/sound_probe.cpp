// The program the sound benchmark watches: the toolkit's sound queue installed in a window,
// with the program polling the mouse as the drill does while it waits for a click.
//
//   sound_probe idle SECONDS     the queue installed and empty
//   sound_probe playing SECONDS  a tune of 100 ms notes that lasts longer than SECONDS
//
// On standard error:
//   ready          the queue is installed; the program starts polling
//   ticks R N S    BIOS ticks a second R, fitted to the N tick edges seen in S seconds
//                  (about 10 s) of the host clock
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/gui.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/dos.h"

namespace {

double steady_s() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    sdl_host::install({.name = "Sound probe"});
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

    // From 1 s on, every tick edge for 10 s: the rate is the slope of ticks over time, fitted
    // by least squares, so the program's own lateness in seeing an edge averages out.
    const double start = steady_s();
    double sum_t = 0, sum_n = 0, sum_tt = 0, sum_tn = 0;
    int edges = 0;
    uint32_t first = 0;
    uint32_t last = 0;
    bool reported = false;
    while (steady_s() - start < seconds) {
        the_mouse.get_status();
        const uint32_t ticks = getticks();
        const double t = steady_s() - start;
        if (reported || t < 1.0) {
            last = ticks;
            continue;
        }
        if (ticks == last) continue;
        if (edges == 0) first = ticks;
        last = ticks;
        const double n = ticks_between(first, ticks);
        sum_t += t;
        sum_n += n;
        sum_tt += t * t;
        sum_tn += t * n;
        ++edges;
        if (t >= 11.0) {
            const double rate = (edges * sum_tn - sum_t * sum_n) / (edges * sum_tt - sum_t * sum_t);
            std::fprintf(stderr, "ticks %.4f %.0f %.4f\n", rate, n, t - 1.0);
            reported = true;
        }
    }
    return 0;
}
