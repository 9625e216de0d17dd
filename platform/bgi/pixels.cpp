// Single pixels, runs of pixels and clearing: the writes every other primitive ends in.
#include <algorithm>
#include <atomic>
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

namespace {

// The two per-pixel calls are made once a pixel by the programs that use them, so a call into
// state() (in another file) and the shared helpers' repeated look-ups would cost more than the
// pixel itself. They keep the state's address here once graphics mode is on and
// do their own clipping; anything unusual (not looked up yet, not in graphics mode) takes the
// slow path, which looks again.
std::atomic<State*> known_state{nullptr};

State* active_state() {
    State* s = &state();
    known_state.store(s, std::memory_order_relaxed);
    return s->active ? s : nullptr;
}

void put_pixel_at(State& s, int x, int y, int color) {
    const int64_t ax = int64_t{s.view.left} + x;
    const int64_t ay = int64_t{s.view.top} + y;
    const Rect& c = s.clip;
    if (ax < c.left || ax > c.right || ay < c.top || ay > c.bottom) return;
    s.draw[ay * s.width + ax] = static_cast<uint8_t>(color & (s.colors - 1));
    pc::Vga& vga = pc::vga();
    if (s.active_page == vga.shown_page()) vga.changed();
}

// In 32-bit unsigned arithmetic: x plus a 16-bit offset wraps to 2^31 or more whenever the true
// sum is negative or huge, so one comparison a side is exact.
unsigned get_pixel_at(const State& s, int x, int y) {
    const uint32_t ax = static_cast<uint32_t>(x) + static_cast<uint32_t>(s.view.left);
    const uint32_t ay = static_cast<uint32_t>(y) + static_cast<uint32_t>(s.view.top);
    if (ax >= static_cast<uint32_t>(s.width) || ay >= static_cast<uint32_t>(s.height)) return 0;
    return s.draw[size_t{ay} * static_cast<uint32_t>(s.width) + ax];
}

[[gnu::noinline, gnu::cold]] void putpixel_slow(int x, int y, int color) {
    State* s = active_state();
    if (s == nullptr) {
        set_error(grNoInitGraph);
        return;
    }
    put_pixel_at(*s, x, y, color);
}

[[gnu::noinline, gnu::cold]] unsigned getpixel_slow(int x, int y) {
    const State* s = active_state();
    return s == nullptr ? 0 : get_pixel_at(*s, x, y);
}

}  // namespace

void putpixel(int x, int y, int color) {
    State* s = known_state.load(std::memory_order_relaxed);
    if (s == nullptr || !s->active) [[unlikely]]
        return putpixel_slow(x, y, color);
    put_pixel_at(*s, x, y, color);
}

// Reads anywhere on the screen, whatever the viewport's clipping; 0 off the screen.
unsigned getpixel(int x, int y) {
    const State* s = known_state.load(std::memory_order_relaxed);
    if (s == nullptr || !s->active) [[unlikely]]
        return getpixel_slow(x, y);
    return get_pixel_at(*s, x, y);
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
