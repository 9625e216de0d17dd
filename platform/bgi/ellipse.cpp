// Circles, arcs and ellipses, outlined and filled.
//
// The outline is traced by the midpoint method over one quadrant and mirrored into the
// other three; it is 8-connected, so a flood fill started inside never leaks out.
// Angles are in degrees, counter-clockwise from three o'clock; a point belongs to an arc
// when its angle on the ellipse (the angle t of (rx cos t, ry sin t)) lies between the
// start and end angles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bgi/state.h"

using namespace bgi::detail;

namespace {

constexpr int kLargestRadius = 32767;
constexpr double kPi = 3.14159265358979323846;

struct QuadrantPoint {
    int x, y;  // offsets from the centre, both >= 0, y pointing up
};

// Calls visit(x, y) for each point of the outline's first quadrant, from (0, ry) to (rx, 0).
template <class Visit>
void trace_quadrant(int rx, int ry, Visit&& visit) {
    if (rx == 0 || ry == 0) {
        // A flat ellipse is a line; the quadrant walks along it.
        for (int x = 0; x <= rx; ++x) visit(x, 0);
        for (int y = 1; y <= ry; ++y) visit(0, y);
        return;
    }
    const int64_t a2 = int64_t{rx} * rx, b2 = int64_t{ry} * ry;
    int64_t x = 0, y = ry;
    // Region 1: the slope is gentler than 1, step x. Decision values scaled by 4.
    int64_t p = 4 * b2 - 4 * a2 * ry + a2;
    while (b2 * x <= a2 * y) {
        visit(static_cast<int>(x), static_cast<int>(y));
        if (p < 0) {
            p += 4 * b2 * (2 * x + 3);
        } else {
            p += 4 * b2 * (2 * x + 3) - 8 * a2 * (y - 1);
            --y;
        }
        ++x;
    }
    // Region 2: steeper than 1, step y.
    p = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        visit(static_cast<int>(x), static_cast<int>(y));
        if (p > 0) {
            p += 4 * a2 * (3 - 2 * y);
        } else {
            p += 4 * a2 * (3 - 2 * y) + 8 * b2 * (x + 1);
            ++x;
        }
        --y;
    }
}

// The first quadrant of the outline, from (0, ry) to (rx, 0).
const std::vector<QuadrantPoint>& quadrant(int rx, int ry) {
    static std::vector<QuadrantPoint> points;
    points.clear();
    trace_quadrant(rx, ry, [](int x, int y) { points.push_back({x, y}); });
    return points;
}

// The angle range [start, end] in degrees with 0 <= start < 360 and start <= end < start + 360
// (end == start + 360 for a whole turn).
struct Sweep {
    double start, end;
    bool whole;
};

Sweep sweep_of(int stangle, int endangle) {
    double st = std::fmod(static_cast<double>(stangle), 360.0);
    if (st < 0) st += 360.0;
    double en = std::fmod(static_cast<double>(endangle), 360.0);
    if (en < 0) en += 360.0;
    const bool whole = (int64_t{endangle} - stangle) % 360 == 0 && endangle != stangle;
    if (en < st || whole) en += 360.0;
    return Sweep{st, en, whole};
}

bool in_sweep(const Sweep& sw, double angle) {
    if (sw.whole) return true;
    if (angle < sw.start) angle += 360.0;
    return angle <= sw.end;
}

bool clamp_radius(int& r) {
    if (r < 0) return false;
    r = std::min(r, kLargestRadius);
    return true;
}

// Outlines the part of the ellipse inside the sweep, in the current colour. The outline is
// always drawn over what is there (COPY), so a point met twice looks the same as once.
void outline(int64_t cx, int64_t cy, int rx, int ry, const Sweep& sw) {
    const State& s = state();
    const uint8_t color = static_cast<uint8_t>(s.color);
    const Rect clip = s.clip;
    uint8_t* const draw = s.draw;
    const int64_t width = s.width;
    const bool thick = s.thickness == THICK_WIDTH;

    // A whole thin outline well inside the clip: no angle and no clipping to test.
    if (sw.whole && !thick && cx - rx >= clip.left && cx + rx <= clip.right &&
        cy - ry >= clip.top && cy + ry <= clip.bottom) {
        uint8_t* const centre = draw + cy * width + cx;
        trace_quadrant(rx, ry, [&](int qx, int qy) {
            const int64_t up = -qy * width, down = qy * width;
            centre[up + qx] = color;
            centre[up - qx] = color;
            centre[down + qx] = color;
            centre[down - qx] = color;
        });
        return;
    }

    auto plot_clipped = [&](int64_t x, int64_t y) {
        if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom)
            draw[y * width + x] = color;
    };
    trace_quadrant(rx, ry, [&](int qx, int qy) {
        // The four mirror images; on an axis they coincide in pairs, drawn once.
        static constexpr int sx[4] = {1, -1, -1, 1}, sy[4] = {1, 1, -1, -1};
        for (int k = 0; k < 4; ++k) {
            if ((qx == 0 && sx[k] < 0) || (qy == 0 && sy[k] < 0)) continue;
            const int ox = sx[k] * qx, oy = sy[k] * qy;
            if (!sw.whole) {
                const double t = std::atan2(static_cast<double>(oy) * std::max(rx, 1),
                                            static_cast<double>(ox) * std::max(ry, 1));
                double deg = t * 180.0 / kPi;
                if (deg < 0) deg += 360.0;
                if (!in_sweep(sw, deg)) continue;
            }
            const int64_t x = cx + ox, y = cy - oy;
            plot_clipped(x, y);
            if (thick) {
                plot_clipped(x - 1, y);
                plot_clipped(x + 1, y);
                plot_clipped(x, y - 1);
                plot_clipped(x, y + 1);
            }
        }
    });
}

// (cos, sin) of an angle in degrees, exact on the axes (where most arcs start and end).
void unit_point(int degrees, double* c, double* sn) {
    static constexpr double axis_cos[4] = {1, 0, -1, 0}, axis_sin[4] = {0, 1, 0, -1};
    if (degrees % 90 == 0) {
        const int quarter = static_cast<int>(((int64_t{degrees} / 90) % 4 + 4) % 4);
        *c = axis_cos[quarter];
        *sn = axis_sin[quarter];
        return;
    }
    const double t = degrees * kPi / 180.0;
    *c = std::cos(t);
    *sn = std::sin(t);
}

void record_arc(int x, int y, int rx, int ry, int stangle, int endangle) {
    State& s = state();
    double cos_a, sin_a, cos_b, sin_b;
    unit_point(stangle, &cos_a, &sin_a);
    unit_point(endangle, &cos_b, &sin_b);
    s.arc.x = static_cast<int16_t>(x);
    s.arc.y = static_cast<int16_t>(y);
    s.arc.xstart = static_cast<int16_t>(x + std::lround(rx * cos_a));
    s.arc.ystart = static_cast<int16_t>(y - std::lround(ry * sin_a));
    s.arc.xend = static_cast<int16_t>(x + std::lround(rx * cos_b));
    s.arc.yend = static_cast<int16_t>(y - std::lround(ry * sin_b));
}

// The vertical radius that looks as long as `r` across, by the mode's aspect ratio.
int aspect_radius(int r) {
    const State& s = state();
    return static_cast<int>((int64_t{r} * s.aspect_x + s.aspect_y / 2) / s.aspect_y);
}

void ellipse_arc(int x, int y, int stangle, int endangle, int rx, int ry) {
    if (!drawing_allowed() || !clamp_radius(rx) || !clamp_radius(ry)) return;
    record_arc(x, y, rx, ry, stangle, endangle);
    outline(abs_x(x), abs_y(y), rx, ry, sweep_of(stangle, endangle));
    touched();
}

// A filled wedge: the polygon of centre and arc, filled, then its arc and two radii.
void wedge(int x, int y, int stangle, int endangle, int rx, int ry) {
    if (!drawing_allowed() || !clamp_radius(rx) || !clamp_radius(ry)) return;
    State& s = state();
    record_arc(x, y, rx, ry, stangle, endangle);
    const Sweep sw = sweep_of(stangle, endangle);
    const int64_t cx = abs_x(x), cy = abs_y(y);
    const double span_deg = sw.end - sw.start;
    const int steps = std::clamp(static_cast<int>(span_deg / 360.0 * 2.0 * (rx + ry)), 8, 4096);
    std::vector<double> xs, ys;
    xs.reserve(steps + 2);
    ys.reserve(steps + 2);
    if (!sw.whole) {
        xs.push_back(static_cast<double>(cx));
        ys.push_back(static_cast<double>(cy));
    }
    for (int i = 0; i <= steps; ++i) {
        const double t = (sw.start + span_deg * i / steps) * kPi / 180.0;
        xs.push_back(static_cast<double>(cx) + std::round(rx * std::cos(t)));
        ys.push_back(static_cast<double>(cy) - std::round(ry * std::sin(t)));
    }
    fill_polygon(xs.data(), ys.data(), static_cast<int>(xs.size()));
    outline(cx, cy, rx, ry, sw);
    if (!sw.whole) {
        draw_line(cx, cy, s.arc.xstart - int64_t{x} + cx, s.arc.ystart - int64_t{y} + cy, s.color,
                  COPY_PUT);
        draw_line(cx, cy, s.arc.xend - int64_t{x} + cx, s.arc.yend - int64_t{y} + cy, s.color,
                  COPY_PUT);
    }
    touched();
}

}  // namespace

void circle(int x, int y, int radius) {
    if (radius < 0) return;
    radius = std::min(radius, kLargestRadius);
    ellipse_arc(x, y, 0, 360, radius, aspect_radius(radius));
}

void arc(int x, int y, int stangle, int endangle, int radius) {
    if (radius < 0) return;
    radius = std::min(radius, kLargestRadius);
    ellipse_arc(x, y, stangle, endangle, radius, aspect_radius(radius));
}

void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
    ellipse_arc(x, y, stangle, endangle, xradius, yradius);
}

// The inside row by row in the fill pattern, then the outline in the current colour.
void fillellipse(int x, int y, int xradius, int yradius) {
    if (!drawing_allowed() || !clamp_radius(xradius) || !clamp_radius(yradius)) return;
    State& s = state();
    const int64_t cx = abs_x(x), cy = abs_y(y);
    std::vector<int> half(static_cast<size_t>(yradius) + 1, 0);
    for (const QuadrantPoint& q : quadrant(xradius, yradius)) half[q.y] = std::max(half[q.y], q.x);
    for (int dy = 0; dy <= yradius; ++dy) {
        fill_span(cx - half[dy], cx + half[dy], cy - dy, s.clip);
        if (dy != 0) fill_span(cx - half[dy], cx + half[dy], cy + dy, s.clip);
    }
    outline(cx, cy, xradius, yradius, Sweep{0, 360, true});
    touched();
}

void pieslice(int x, int y, int stangle, int endangle, int radius) {
    if (radius < 0) return;
    radius = std::min(radius, kLargestRadius);
    wedge(x, y, stangle, endangle, radius, aspect_radius(radius));
}

void sector(int x, int y, int stangle, int endangle, int xradius, int yradius) {
    wedge(x, y, stangle, endangle, xradius, yradius);
}

void getarccoords(arccoordstype* arccoords) {
    if (arccoords != nullptr) *arccoords = state().arc;
}
