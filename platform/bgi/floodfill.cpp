// Flood fill by spans with an explicit stack.
//
// The region is found first, from the screen as it stands, and painted afterwards, so a
// fill pattern that contains the border colour or leaves pixels unchanged cannot confuse
// the search. Visited pixels are marked with the number of the fill in a stamp buffer
// kept between calls, so no per-call clearing of a screen-sized mask is needed.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "bgi/state.h"

using namespace bgi::detail;

namespace {

struct Span {
    int y, left, right;
};

struct FloodMemory {
    std::vector<uint32_t> stamps;  // one per pixel: the fill that last visited it
    uint32_t current = 0;
    std::vector<Span> found;
    std::vector<int> seeds;  // x, y pairs
};

FloodMemory& memory() {
    static FloodMemory m;
    return m;
}

}  // namespace

void floodfill(int x, int y, int border) {
    if (!drawing_allowed()) return;
    State& s = state();
    const Rect& c = s.clip;
    const int64_t sx = abs_x(x), sy = abs_y(y);
    if (sx < c.left || sx > c.right || sy < c.top || sy > c.bottom) return;
    const int w = s.width;
    const uint8_t edge = static_cast<uint8_t>(border & (s.colors - 1));
    const uint8_t* page = s.draw;
    if (page[sy * w + sx] == edge) return;

    FloodMemory& m = memory();
    const size_t pixels = static_cast<size_t>(w) * s.height;
    if (m.stamps.size() != pixels) {
        m.stamps.assign(pixels, 0);
        m.current = 0;
    }
    if (++m.current == 0) {  // the counter wrapped: forget every old stamp
        std::fill(m.stamps.begin(), m.stamps.end(), 0);
        m.current = 1;
    }
    const uint32_t stamp = m.current;
    uint32_t* seen = m.stamps.data();
    auto open = [&](int64_t px, int64_t py) {
        const int64_t i = py * w + px;
        return page[i] != edge && seen[i] != stamp;
    };

    m.found.clear();
    m.seeds.clear();
    m.seeds.push_back(static_cast<int>(sx));
    m.seeds.push_back(static_cast<int>(sy));
    while (!m.seeds.empty()) {
        const int py = m.seeds.back();
        m.seeds.pop_back();
        const int px = m.seeds.back();
        m.seeds.pop_back();
        if (!open(px, py)) continue;
        int left = px, right = px;
        while (left > c.left && open(left - 1, py)) --left;
        while (right < c.right && open(right + 1, py)) ++right;
        uint32_t* mark = seen + static_cast<int64_t>(py) * w;
        for (int i = left; i <= right; ++i) mark[i] = stamp;
        m.found.push_back(Span{py, left, right});
        // One seed for each run of open pixels just above and just below.
        for (const int ny : {py - 1, py + 1}) {
            if (ny < c.top || ny > c.bottom) continue;
            bool in_run = false;
            for (int i = left; i <= right; ++i) {
                const bool o = open(i, ny);
                if (o && !in_run) {
                    m.seeds.push_back(i);
                    m.seeds.push_back(ny);
                }
                in_run = o;
            }
        }
    }
    for (const Span& span : m.found) fill_span(span.left, span.right, span.y, c);
    touched();
}
