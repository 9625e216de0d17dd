// Straight lines: styles, thickness, write modes, and the shapes made of them.
//
// A line from (x0, y0) to (x1, y1) steps along its major axis; pixel i (0 to n) lies at
// major offset i and minor offset round(i * d / n), halves rounding away from the start.
// Clipping picks the range of i whose pixels fall inside the clip rectangle directly,
// so a line of any length costs only what it draws and lands on the same pixels as if
// it had been drawn whole.
#include <algorithm>
#include <cstdlib>

#include "bgi/point_list.h"
#include "bgi/state.h"

namespace bgi::detail {
namespace {

__extension__ typedef __int128 Wide;

// Smallest integer >= a / b for b > 0.
Wide ceil_div(Wide a, Wide b) {
    Wide q = a / b;
    if (q * b < a) ++q;
    return q;
}

}  // namespace

void draw_line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int color, int op) {
    State& s = state();
    const Rect& c = s.clip;
    const bool thick = s.thickness == THICK_WIDTH;
    const uint16_t pattern = s.line_pattern;
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    // Major and minor axes: start, step sign, length, and the clip range of each.
    const int64_t m0 = x_major ? x0 : y0, n0 = x_major ? y0 : x0;
    const int64_t dm = x_major ? dx : dy, dn = x_major ? dy : dx;
    const int sm = dm > 0 ? 1 : (dm < 0 ? -1 : 0);
    const int sn = dn > 0 ? 1 : (dn < 0 ? -1 : 0);
    const int64_t n = std::llabs(dm), d = std::llabs(dn);
    const int64_t pad = thick ? 1 : 0;
    const int64_t mlo = x_major ? c.left : c.top, mhi = x_major ? c.right : c.bottom;
    const int64_t nlo = (x_major ? c.top : c.left) - pad;
    const int64_t nhi = (x_major ? c.bottom : c.right) + pad;

    // Range of i allowed by the major axis.
    Wide ilo = 0, ihi = n;
    if (sm > 0) {
        ilo = std::max<Wide>(ilo, mlo - m0);
        ihi = std::min<Wide>(ihi, mhi - m0);
    } else if (sm < 0) {
        ilo = std::max<Wide>(ilo, m0 - mhi);
        ihi = std::min<Wide>(ihi, m0 - mlo);
    } else if (m0 < mlo || m0 > mhi) {
        return;
    }
    // Range allowed by the minor axis: the minor offset q(i) = floor((2id + n) / 2n) must lie
    // in [qlo, qhi].
    const Wide qlo = sn >= 0 ? Wide{nlo} - n0 : Wide{n0} - nhi;
    const Wide qhi = sn >= 0 ? Wide{nhi} - n0 : Wide{n0} - nlo;
    if (d == 0) {
        if (qlo > 0 || qhi < 0) return;
    } else {
        ilo = std::max<Wide>(ilo, ceil_div(Wide{2} * n * qlo - n, Wide{2} * d));
        ihi = std::min<Wide>(ihi, ceil_div(Wide{2} * n * (qhi + 1) - n, Wide{2} * d) - 1);
    }
    if (ilo > ihi) return;

    const int64_t first = static_cast<int64_t>(ilo), last = static_cast<int64_t>(ihi);
    const int64_t two_n = n == 0 ? 1 : 2 * n;
    const Wide num = Wide{2} * first * d + n;
    int64_t q = static_cast<int64_t>(num / two_n);
    int64_t rem = static_cast<int64_t>(num % two_n);
    const int64_t step = 2 * d;
    const int64_t width = s.width;
    uint8_t* const page = s.draw;
    const uint8_t col = static_cast<uint8_t>(color);
    for (int64_t i = first; i <= last; ++i) {
        if (pattern & (0x8000u >> (i & 15))) {
            const int64_t major = m0 + sm * i;
            const int64_t minor = n0 + sn * q;
            const int64_t x = x_major ? major : minor;
            const int64_t y = x_major ? minor : major;
            if (thick) {
                const int64_t ox = x_major ? 0 : 1, oy = x_major ? 1 : 0;
                plot(x - ox, y - oy, color, op, c);
                plot(x, y, color, op, c);
                plot(x + ox, y + oy, color, op, c);
            } else {
                uint8_t& p = page[y * width + x];
                p = op == XOR_PUT ? static_cast<uint8_t>(p ^ col) : col;
            }
        }
        rem += step;
        if (rem >= two_n) {
            rem -= two_n;
            ++q;
        }
    }
}

}  // namespace bgi::detail

using namespace bgi::detail;

namespace {

void styled_line(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const State& s = state();
    draw_line(x0, y0, x1, y1, s.color, s.write_mode);
}

}  // namespace

void line(int x1, int y1, int x2, int y2) {
    if (!drawing_allowed()) return;
    styled_line(abs_x(x1), abs_y(y1), abs_x(x2), abs_y(y2));
    touched();
}

void lineto(int x, int y) {
    if (!drawing_allowed()) return;
    State& s = state();
    styled_line(abs_x(s.cp_x), abs_y(s.cp_y), abs_x(x), abs_y(y));
    s.cp_x = x;
    s.cp_y = y;
    touched();
}

void linerel(int dx, int dy) {
    const State& s = state();
    lineto(static_cast<int>(static_cast<unsigned>(s.cp_x) + static_cast<unsigned>(dx)),
           static_cast<int>(static_cast<unsigned>(s.cp_y) + static_cast<unsigned>(dy)));
}

// Four lines. In XOR mode each side stops short of the next corner, so that every corner
// is inverted exactly once and drawing the same rectangle again restores the screen.
void rectangle(int left, int top, int right, int bottom) {
    if (!drawing_allowed()) return;
    const State& s = state();
    const int64_t l = abs_x(left), t = abs_y(top), r = abs_x(right), b = abs_y(bottom);
    if (s.write_mode != XOR_PUT) {
        styled_line(l, t, r, t);
        styled_line(r, t, r, b);
        styled_line(r, b, l, b);
        styled_line(l, b, l, t);
    } else if (l == r || t == b) {
        styled_line(l, t, r, b);
    } else {
        const int64_t sx = r > l ? 1 : -1, sy = b > t ? 1 : -1;
        styled_line(l, t, r - sx, t);
        styled_line(r, t, r, b - sy);
        styled_line(r, b, l + sx, b);
        styled_line(l, b, l, t + sy);
    }
    touched();
}

// Joins the points in order; a closed outline repeats its first point at the end.
void drawpoly(int numpoints, const int* polypoints) {
    if (!drawing_allowed() || polypoints == nullptr || numpoints < 2) return;
    if (!point_list_fits(numpoints, polypoints)) {
        set_error(grError);
        return;
    }
    for (int i = 0; i + 1 < numpoints; ++i)
        styled_line(abs_x(polypoints[2 * i]), abs_y(polypoints[2 * i + 1]),
                    abs_x(polypoints[2 * i + 2]), abs_y(polypoints[2 * i + 3]));
    touched();
}
