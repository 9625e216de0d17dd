// What the graphics library's primitives cost, against a plain memset of one page.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bgi/graphics.h"
#include "bgi/video.h"

namespace {

// Called by each drawing benchmark before its timed loop, so the mode switch is not measured. The
// library may run a benchmark function several times to settle the iteration count, and each run
// starts with a fresh mode.
void enter_640x480() {
    int d = VGA, m = VGAHI;
    initgraph(&d, &m, "");
}

// The baseline writes one byte per pixel: 640 * 480 = 307200. It needs no graphics mode.
void BM_Memset307200(benchmark::State& state) {
    std::vector<uint8_t> page(640 * 480);
    int color = 0;
    for (auto _ : state) {
        std::memset(page.data(), color++ & 15, page.size());
        // These two calls make the compiler treat the buffer as read, so it cannot drop the
        // memset.
        benchmark::DoNotOptimize(page.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 307200);
}

void BM_BarFullScreen(benchmark::State& state) {
    enter_640x480();
    int color = 0;
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, color++ & 15);
        bar(0, 0, 639, 479);
        benchmark::ClobberMemory();
    }
    // Counts a byte per pixel, whatever the library stores, so that the rate compares directly
    // with the memset above.
    state.SetBytesProcessed(state.iterations() * 307200);
}

void BM_Bar100x100(benchmark::State& state) {
    enter_640x480();
    int color = 0;
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, color++ & 15);
        // Corners are inclusive, so 101 to 200 is 100 pixels. The left edge is not a multiple of
        // 8, and the right edge is one pixel into a new group of eight.
        bar(101, 101, 200, 200);
        benchmark::ClobberMemory();
    }
}

// A 32 x 32 icon put at an x that is not a multiple of 8.
void put_icon(benchmark::State& state, int op) {
    enter_640x480();
    // As 7 is odd, i * 7 runs through all 16 colours before repeating, so neighbouring pixels
    // differ.
    for (int i = 0; i < 32 * 32; ++i) putpixel(i % 32, i / 32, (i * 7) & 15);
    std::vector<uint8_t> block(imagesize(0, 0, 31, 31));
    getimage(0, 0, 31, 31, block.data());
    for (auto _ : state) {
        // 203 is 25 * 8 + 3. With XOR_PUT every second pass restores the background, while the
        // copy and NOT modes leave the same picture after each pass.
        putimage(203, 117, block.data(), op);
        benchmark::ClobberMemory();
    }
}
void BM_PutImage32_Copy(benchmark::State& state) {
    put_icon(state, COPY_PUT);
}
void BM_PutImage32_Xor(benchmark::State& state) {
    put_icon(state, XOR_PUT);
}
void BM_PutImage32_Not(benchmark::State& state) {
    put_icon(state, NOT_PUT);
}

// Reads a block of w by h pixels from (203, 17). The pattern covers rows 0 to 99, and the largest
// block used, 201 by 61, ends at (403, 77), so it stays inside.
void get_block(benchmark::State& state, int w, int h) {
    enter_640x480();
    for (int i = 0; i < 640 * 100; ++i) putpixel(i % 640, i / 640, (i * 5) & 15);
    std::vector<uint8_t> block(imagesize(0, 0, w - 1, h - 1));
    for (auto _ : state) {
        getimage(203, 17, 203 + w - 1, 17 + h - 1, block.data());
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
}
void BM_GetImage32(benchmark::State& state) {
    get_block(state, 32, 32);
}
void BM_GetImage201x61(benchmark::State& state) {
    get_block(state, 201, 61);
}

// A counting circle: the outline, then a solid fill of its inside.
void BM_FloodFillCircle20(benchmark::State& state) {
    enter_640x480();
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(0, 0, 639, 479);
    setcolor(GREEN);
    // The outline is green because the fill below stops at that colour; the fill colours must
    // therefore differ from it.
    circle(360, 50, 20);
    int k = 0;
    for (auto _ : state) {
        // Alternate the fill colour so every pass paints the whole inside again.
        setfillstyle(SOLID_FILL, (k++ & 1) ? YELLOW : LIGHTGRAY);
        floodfill(360, 50, GREEN);
        benchmark::ClobberMemory();
    }
}

// The default font's cells are 8 by 8 pixels, multiplied by size. At size 10, "12" covers 160 by
// 80 pixels, as the answer digits on the card do.
void text_at_size(benchmark::State& state, int size, const char* text) {
    enter_640x480();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    setcolor(BLUE);
    for (auto _ : state) {
        outtextxy(45, 335, text);
        benchmark::ClobberMemory();
    }
}
void BM_OutTextSize10(benchmark::State& state) {
    text_at_size(state, 10, "12");
}
void BM_OutTextSize3(benchmark::State& state) {
    text_at_size(state, 3, "Total Right: 12");
}

void BM_Line(benchmark::State& state) {
    enter_640x480();
    // The fixed seed gives the same lines on every run, and drawing them up beforehand keeps the
    // generator out of the timing.
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> px(0, 639), py(0, 479);
    std::vector<int> points(4096);
    for (size_t i = 0; i < points.size(); i += 2) {
        points[i] = px(rng);
        points[i + 1] = py(rng);
    }
    size_t i = 0;
    for (auto _ : state) {
        setcolor(static_cast<int>(i) & 15);
        line(points[i], points[i + 1], points[i + 2], points[i + 3]);
        // The modulus is 4092, a multiple of 4, so i stays a multiple of 4 and is at most 4088.
        // The last read, i + 3, is then 4091, within the 4096 entries.
        i = (i + 4) % (points.size() - 4);
        benchmark::ClobberMemory();
    }
}

void BM_PutPixel(benchmark::State& state) {
    enter_640x480();
    unsigned n = 0;
    for (auto _ : state) {
        // Walks along the rows and starts again at the top after 307200 pixels.
        putpixel(static_cast<int>(n % 640), static_cast<int>((n / 640) % 480), n & 15);
        ++n;
    }
}

// Reads spread over the whole screen, as the pixel-by-pixel readers (flood fill's callers,
// hit tests on colours) do.
void BM_GetPixel(benchmark::State& state) {
    enter_640x480();
    // Sets every seventh pixel, so the reads meet varied colours.
    for (int i = 0; i < 640 * 480; i += 7) putpixel(i % 640, i / 640, i & 15);
    unsigned n = 0, sum = 0;
    for (auto _ : state) {
        sum += getpixel(static_cast<int>(n % 640), static_cast<int>((n / 640) % 480));
        ++n;
    }
    // Using the sum keeps the compiler from removing the reads.
    benchmark::DoNotOptimize(sum);
}

// One counting circle's outline, the drill's most frequent curve.
void BM_Circle20(benchmark::State& state) {
    enter_640x480();
    int color = 0;
    for (auto _ : state) {
        // The colour changes on each pass, so the same circle is repainted with new values.
        setcolor(color++ & 15);
        circle(360, 50, 20);
        benchmark::ClobberMemory();
    }
}

// Each line registers its function before main starts, and a benchmark without one is never run.
BENCHMARK(BM_Memset307200);
BENCHMARK(BM_BarFullScreen);
BENCHMARK(BM_Bar100x100);
BENCHMARK(BM_PutImage32_Copy);
BENCHMARK(BM_PutImage32_Xor);
BENCHMARK(BM_PutImage32_Not);
BENCHMARK(BM_GetImage32);
BENCHMARK(BM_GetImage201x61);
BENCHMARK(BM_FloodFillCircle20);
BENCHMARK(BM_OutTextSize10);
BENCHMARK(BM_OutTextSize3);
BENCHMARK(BM_Line);
BENCHMARK(BM_PutPixel);
BENCHMARK(BM_GetPixel);
BENCHMARK(BM_Circle20);

}  // namespace

BENCHMARK_MAIN();
