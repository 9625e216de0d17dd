// What a window and a text field cost on the headless host: a window shown over the screen
// and hidden again, a 300 x 200 outline dragged across it, and one key into a text field.
// Each figure includes the machine's polls (the retrace wait, the mouse status reads).
#include <benchmark/benchmark.h>

#include "gui/gui.h"
#include "hosts/headless/headless.h"

namespace {

void fresh_screen() {
    headless::reset();
    headless::set_idle_limit_us(~0ull);  // rounds add up to hours of virtual time
    Screen().VGA_480_16();
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(0, 0, 639, 479);
}

void BM_WindowShowHide300x200(benchmark::State& state) {
    fresh_screen();
    Gwindow w;
    w.init(100, 100, 300, 200, 0, WHITE, WHITE, BLUE, "Notes");
    for (auto _ : state) {
        w.show();
        w.hide();
    }
}

void BM_WindowMoveTenSteps(benchmark::State& state) {
    fresh_screen();
    Gwindow w;
    w.init(100, 100, 300, 200, 0, WHITE, WHITE, BLUE, "Notes");
    w.show();
    for (auto _ : state) {
        headless::move(150, 110);
        headless::press(1);
        for (int k = 1; k <= 10; ++k) {
            headless::after(1000, [k] { headless::move(150 + 5 * k, 110 + 3 * (k % 2)); });
        }
        headless::after(1000, [] { headless::release(1); });
        w.move();
        w.x = 100;  // back to the start for the next round, without drawing
        w.y = 100;
    }
    w.hide();
}

void BM_TextFieldOneKey(benchmark::State& state) {
    fresh_screen();
    Gstring f;
    f.init(100, 100, 20, 0);
    f.show();
    bool insert = true;
    for (auto _ : state) {
        // A character in, then out again, so the text never fills.
        if (insert) {
            headless::key('x');
        } else {
            headless::key(8);
        }
        insert = !insert;
        f.input();
    }
}

}  // namespace

BENCHMARK(BM_WindowShowHide300x200);
BENCHMARK(BM_WindowMoveTenSteps);
BENCHMARK(BM_TextFieldOneKey);
BENCHMARK_MAIN();
