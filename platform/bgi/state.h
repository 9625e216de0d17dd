// The graphics library's own state, shared by its source files (not part of the API).
#pragma once

#include <cstdint>
#include <vector>

#include "bgi/graphics.h"
#include "bgi/video.h"
#include "pc/vga.h"

namespace bgi::detail {

// A rectangle in absolute screen pixels, both corners inclusive.
struct Rect {
    int left, top, right, bottom;
};

struct State {
    bool active = false;
    int driver = 0;
    int mode = VGAHI;
    int width = 640;
    int height = 480;
    int colors = 16;
    int aspect_x = 10000;
    int aspect_y = 10000;

    // The pages, the page on display, the colours and the change counter are the VGA's
    // (pc::vga()). Every member here has a constant initialiser, so state() needs no guard.
    int active_page = 0;
    uint8_t* draw = nullptr;  // the active page, in the VGA's memory

    int color = 15;
    int bkcolor = 0;
    int write_mode = COPY_PUT;
    int line_style = SOLID_LINE;
    uint16_t line_pattern = 0xFFFF;  // the bits a line steps through, bit 15 first
    uint16_t user_line = 0xFFFF;
    int thickness = NORM_WIDTH;
    int fill_style = SOLID_FILL;
    int fill_color = 15;
    uint8_t user_fill[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

    viewporttype view{0, 0, 639, 479, 1};
    Rect clip{0, 0, 639, 479};  // where drawing may land: the viewport or the screen
    int cp_x = 0;               // current position, viewport-relative
    int cp_y = 0;

    textsettingstype text{DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT};
    arccoordstype arc{};

    int error = grOk;
};

State& state();

// Drawing entry points call this first; false (and grNoInitGraph) outside graphics mode.
bool drawing_allowed();
// Marks the visible picture as changed when the active page is the one on display.
inline void touched() {
    State& s = state();
    pc::Vga& vga = pc::vga();
    if (s.active_page == vga.shown_page()) vga.changed();
}
void set_error(int code);
void update_clip();

// The 8 x 8 pattern rows of a fill style (0..USER_FILL).
const uint8_t* fill_rows(int style);

// Absolute coordinates from viewport-relative ones, without overflow.
inline int64_t abs_x(int x) {
    return int64_t{state().view.left} + x;
}
inline int64_t abs_y(int y) {
    return int64_t{state().view.top} + y;
}

// ---- Raster helpers, absolute coordinates, already clipped unless said otherwise -------

// A horizontal run x0..x1 on row y in one colour, clipped to `clip`; COPY or XOR.
void span(int64_t x0, int64_t x1, int64_t y, int color, int op, const Rect& clip);
// A horizontal run in the current fill pattern and colour (background where the bit is 0).
void fill_span(int64_t x0, int64_t x1, int64_t y, const Rect& clip);
// One pixel, clipped.
void plot(int64_t x, int64_t y, int color, int op, const Rect& clip);
// A line in the current style, thickness and the given write mode, absolute coordinates.
void draw_line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int color, int op);

}  // namespace bgi::detail

namespace bgi::detail {

// Fills a polygon (absolute coordinates) in the fill pattern by the even-odd rule at pixel
// centres, without an outline.
void fill_polygon(const double* xs, const double* ys, int count);

}  // namespace bgi::detail
