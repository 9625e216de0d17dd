// Fill patterns and the filled shapes that need no outline tracing: bar, bar3d, fillpoly.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bgi/point_list.h"
#include "bgi/state.h"

namespace bgi::detail {
namespace {

// Row 0 first, bit 7 the leftmost pixel; a set bit takes the fill colour, a clear bit the
// background. Patterns are anchored to the screen, so neighbouring fills meet seamlessly.
constexpr uint8_t kPatterns[USER_FILL][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EMPTY_FILL
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SOLID_FILL
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LINE_FILL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LTSLASH_FILL
    {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},  // SLASH_FILL
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},  // BKSLASH_FILL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LTBKSLASH_FILL
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HATCH_FILL
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHATCH_FILL
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // INTERLEAVE_FILL
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // WIDE_DOT_FILL
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CLOSE_DOT_FILL
};

}  // namespace

// USER_FILL is tested first because kPatterns has no row for it: the table ends at CLOSE_DOT_FILL.
// The pointer returned for it leads straight into the state, so it shows later changes to that
// pattern. A style outside the table falls back to SOLID_FILL.
const uint8_t* fill_rows(int style) {
    if (style == USER_FILL) return state().user_fill;
    if (style < EMPTY_FILL || style > CLOSE_DOT_FILL) style = SOLID_FILL;
    return kPatterns[style];
}

// Takes absolute coordinates with both ends included, in either order, and clips them before any
// pixel address is formed. It neither tests drawing_allowed nor calls touched; the public
// functions do that around a whole batch of spans.
void fill_span(int64_t x0, int64_t x1, int64_t y, const Rect& clip) {
    if (y < clip.top || y > clip.bottom) return;
    if (x0 > x1) std::swap(x0, x1);
    x0 = std::max<int64_t>(x0, clip.left);
    x1 = std::min<int64_t>(x1, clip.right);
    if (x0 > x1) return;
    State& s = state();
    const uint8_t bits = fill_rows(s.fill_style)[y & 7];
    uint8_t* row = s.draw + y * s.width;
    // A uniform row needs no per-pixel choice, so one memset covers it. The + 1 is there because
    // x1 is itself painted.
    if (bits == 0xFF || bits == 0x00) {
        std::memset(row + x0, bits ? s.fill_color : 0, static_cast<size_t>(x1 - x0 + 1));
        return;
    }
    // Indexed by the screen column, not by the distance from x0, which keeps the pattern anchored.
    // For bits 0x88, entries 0 and 4 hold the fill colour, so columns 0, 4, 8 and 12 get it
    // wherever the span starts.
    uint8_t cycle[8];
    for (int i = 0; i < 8; ++i)
        cycle[i] = (bits & (0x80 >> i)) ? static_cast<uint8_t>(s.fill_color) : 0;
    for (int64_t x = x0; x <= x1; ++x) row[x] = cycle[x & 7];
}

}  // namespace bgi::detail

using namespace bgi::detail;

namespace {

// Fills the rectangle between two absolute corners in the fill pattern, clipped.
void fill_rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    State& s = state();
    if (y0 > y1) std::swap(y0, y1);
    // Clipping the rows here keeps a huge rectangle from looping over rows off the screen; one
    // wholly outside leaves y0 > y1 and paints nothing. Columns are left to fill_span.
    y0 = std::max<int64_t>(y0, s.clip.top);
    y1 = std::min<int64_t>(y1, s.clip.bottom);
    for (int64_t y = y0; y <= y1; ++y) fill_span(x0, x1, y, s.clip);
}

}  // namespace

// Both corners are inside the bar; no outline is drawn.
void bar(int left, int top, int right, int bottom) {
    if (!drawing_allowed()) return;
    fill_rect(abs_x(left), abs_y(top), abs_x(right), abs_y(bottom));
    touched();
}

void bar3d(int left, int top, int right, int bottom, int depth, int topflag) {
    if (!drawing_allowed()) return;
    // The depth edges hang from the right and top sides, so the corners must be in order before
    // they are drawn. bar alone would accept either order.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    bar(left, top, right, bottom);
    State& s = state();
    const int op = s.write_mode;
    const int64_t l = abs_x(left), t = abs_y(top), r = abs_x(right), b = abs_y(bottom);
    const int64_t d = depth;
    draw_line(l, t, r, t, s.color, op);
    draw_line(r, t, r, b, s.color, op);
    draw_line(r, b, l, b, s.color, op);
    draw_line(l, b, l, t, s.color, op);
    // The back edges lie depth pixels right and up. With corners (10, 50) and (30, 90) and depth
    // 8, the right side's lower edge runs from (30, 90) to (38, 82). Without topflag only the top
    // face's three edges are left out.
    if (depth != 0) {
        if (topflag) {
            draw_line(l, t, l + d, t - d, s.color, op);
            draw_line(l + d, t - d, r + d, t - d, s.color, op);
            draw_line(r, t, r + d, t - d, s.color, op);
        }
        draw_line(r + d, t - d, r + d, b - d, s.color, op);
        draw_line(r, b, r + d, b - d, s.color, op);
    }
    touched();
}

namespace bgi::detail {

// Even-odd scanline fill of absolute vertices, shared with the pie wedges. count must be at least
// 1, or the row limits would be computed from infinities.
void fill_polygon(const double* xs, const double* ys, int count) {
    State& s = state();
    double ymin = HUGE_VAL, ymax = -HUGE_VAL;
    for (int i = 0; i < count; ++i) {
        ymin = std::min(ymin, ys[i]);
        ymax = std::max(ymax, ys[i]);
    }
    const int64_t row0 = std::max<int64_t>(s.clip.top, static_cast<int64_t>(std::ceil(ymin)));
    const int64_t row1 = std::min<int64_t>(s.clip.bottom, static_cast<int64_t>(std::floor(ymax)));
    std::vector<double> cuts;
    for (int64_t y = row0; y <= row1; ++y) {
        cuts.clear();
        const double yc = static_cast<double>(y);
        for (int i = 0; i < count; ++i) {
            const int j = (i + 1) % count;
            double ya = ys[i], yb = ys[j], xa = xs[i], xb = xs[j];
            // A horizontal edge has no single crossing and would divide by zero below.
            if (ya == yb) continue;
            if (ya > yb) {
                std::swap(ya, yb);
                std::swap(xa, xb);
            }
            // The lower end of an edge is excluded, so a vertex where the boundary passes on
            // downwards counts once, and a peak or a dip counts twice or not at all. That keeps
            // the number of cuts even, as the pairing below needs.
            if (yc < ya || yc >= yb) continue;
            cuts.push_back(xa + (yc - ya) * (xb - xa) / (yb - ya));
        }
        std::sort(cuts.begin(), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); k += 2) {
            // Rounding inwards keeps only pixel centres between the cuts: 2.5 and 7.2 fill columns
            // 3 to 7. Cuts at 2.3 and 2.8 give a = 3 and b = 2, which must be skipped here since
            // fill_span would swap them and paint both.
            const double a = std::max(std::ceil(cuts[k]), static_cast<double>(s.clip.left));
            const double b = std::min(std::floor(cuts[k + 1]), static_cast<double>(s.clip.right));
            if (a <= b) fill_span(static_cast<int64_t>(a), static_cast<int64_t>(b), y, s.clip);
        }
    }
}

}  // namespace bgi::detail

// A polygon filled by the even-odd rule at pixel centres, closed and outlined in the
// current colour and line style.
void fillpoly(int numpoints, const int* polypoints) {
    if (!drawing_allowed() || numpoints < 2 || polypoints == nullptr) return;
    if (!point_list_fits(numpoints, polypoints)) {
        set_error(grNoScanMem);
        return;
    }
    State& s = state();
    std::vector<double> xs(numpoints), ys(numpoints);
    for (int i = 0; i < numpoints; ++i) {
        xs[i] = static_cast<double>(abs_x(polypoints[2 * i]));
        ys[i] = static_cast<double>(abs_y(polypoints[2 * i + 1]));
    }
    fill_polygon(xs.data(), ys.data(), numpoints);
    // Drawn after the fill so that the outline lies on top. The modulo joins the last point to the
    // first; with two points the same line is drawn there and back.
    for (int i = 0; i < numpoints; ++i) {
        const int j = (i + 1) % numpoints;
        draw_line(abs_x(polypoints[2 * i]), abs_y(polypoints[2 * i + 1]), abs_x(polypoints[2 * j]),
                  abs_y(polypoints[2 * j + 1]), s.color, s.write_mode);
    }
    touched();
}
