// A fresh 640 x 480 16-colour screen for each test, and ways to look at it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bgi/graphics.h"
#include "bgi/video.h"

namespace bgi_test {

inline void enter_mode(int driver, int mode) {
    int d = driver, m = mode;
    initgraph(&d, &m, "");
    graphresult();
}

// The active page as it stands, one byte a pixel (absolute coordinates).
inline int at(int x, int y) {
    viewporttype v;
    getviewsettings(&v);
    return static_cast<int>(getpixel(x - v.left, y - v.top));
}

// Pixels of colour `color` in the rectangle (inclusive, absolute).
inline int count_in(int left, int top, int right, int bottom, int color) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += at(x, y) == color;
    return n;
}

// Every pixel of the screen not equal to 0 outside the rectangle.
inline int count_outside(int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = 0; y <= getmaxy(); ++y)
        for (int x = 0; x <= getmaxx(); ++x)
            if ((x < left || x > right || y < top || y > bottom) && at(x, y) != 0) ++n;
    return n;
}

// The visible page copied out, for before/after comparisons.
inline std::vector<uint8_t> visible_copy() {
    const bgi::VideoView v = bgi::visible_page();
    return std::vector<uint8_t>(v.pixels, v.pixels + v.width * v.height);
}

// The active page copied out (whatever page is active).
inline std::vector<uint8_t> active_copy() {
    std::vector<uint8_t> out;
    for (int y = 0; y <= getmaxy(); ++y)
        for (int x = 0; x <= getmaxx(); ++x) out.push_back(static_cast<uint8_t>(at(x, y)));
    return out;
}

class Screen16 : public ::testing::Test {
  protected:
    void SetUp() override { enter_mode(VGA, VGAHI); }
    void TearDown() override { closegraph(); }
};

}  // namespace bgi_test
