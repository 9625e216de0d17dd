// Single pixels, runs of pixels and clearing: the writes every other primitive ends in.
#include <algorithm>
#include <cstring>

#include "bgi/state.h"

namespace bgi::detail {

void span(int64_t x0, int64_t x1, int64_t y, int color, int op, const Rect& clip) {
    if (y < clip.top || y > clip.bottom) return;
    if (x0 > x1) std::swap(x0, x1);
    x0 = std::max<int64_t>(x0, clip.left);
    x1 = std::min<int64_t>(x1, clip.right);
    if (x0 > x1) return;
    State& s = state();
    uint8_t* row = s.draw + y * s.width;
    if (op == XOR_PUT) {
        for (int64_t x = x0; x <= x1; ++x) row[x] ^= static_cast<uint8_t>(color);
    } else {
        std::memset(row + x0, color, static_cast<size_t>(x1 - x0 + 1));
    }
}

void plot(int64_t x, int64_t y, int color, int op, const Rect& clip) {
    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
    State& s = state();
    uint8_t& p = s.draw[y * s.width + x];
    p = op == XOR_PUT ? static_cast<uint8_t>(p ^ color) : static_cast<uint8_t>(color);
}

}  // namespace bgi::detail

using namespace bgi::detail;

void putpixel(int x, int y, int color) {
    if (!drawing_allowed()) return;
    State& s = state();
    plot(abs_x(x), abs_y(y), color & (s.colors - 1), COPY_PUT, s.clip);
    touched();
}

// Reads anywhere on the screen, whatever the viewport's clipping; 0 off the screen.
unsigned getpixel(int x, int y) {
    const State& s = state();
    if (!s.active) return 0;
    const int64_t ax = abs_x(x);
    const int64_t ay = abs_y(y);
    if (ax < 0 || ax >= s.width || ay < 0 || ay >= s.height) return 0;
    return s.draw[ay * s.width + ax];
}

void cleardevice() {
    if (!drawing_allowed()) return;
    State& s = state();
    std::memset(s.draw, 0, static_cast<size_t>(s.width) * s.height);
    s.cp_x = 0;
    s.cp_y = 0;
    touched();
}

void clearviewport() {
    if (!drawing_allowed()) return;
    State& s = state();
    const viewporttype& v = s.view;
    for (int y = v.top; y <= v.bottom; ++y)
        std::memset(s.draw + y * s.width + v.left, 0, static_cast<size_t>(v.right - v.left + 1));
    s.cp_x = 0;
    s.cp_y = 0;
    touched();
}
