/*
 * Fits a 4:3 picture into an output and converts points between output and frame. picture_rect
 * prefers a whole multiple of the base size and falls back to the largest fit; page_picture_rect
 * starts from its answer and may swap it for that fit, and the two conversions work from such a
 * rectangle.
 */
#include "hosts/common/picture_layout.h"

#include <algorithm>
#include <cmath>

namespace host_kit {

int whole_scale(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    return std::min(width / kBaseWidth, height / kBaseHeight);
}

namespace {

bool width_limits(int width, int height) {
    // Compares width / height with 4 / 3 by cross-multiplying, so no fraction is lost; an exact
    // 4:3 output counts as limited by its width.
    return width * 3 <= height * 4;
}

Rect centred(int width, int height, int w, int h) {
    return {(width - w) / 2, (height - h) / 2, w, h};
}

// The largest 4:3 area that fits.
Rect filled(int width, int height) {
    if (width_limits(width, height))
        return centred(width, height, width, std::max(1, width * 3 / 4));
    return centred(width, height, std::max(1, height * 4 / 3), height);
}

}  // namespace

Rect picture_rect(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    if (const int s = whole_scale(width, height); s > 0)
        return centred(width, height, kBaseWidth * s, kBaseHeight * s);
    return filled(width, height);
}

Rect page_picture_rect(int width, int height, double device_scale, bool fill) {
    const Rect whole = picture_rect(width, height);
    if (device_scale < 2.0 || whole.w <= 0 || whole.h <= 0) return whole;
    const bool by_width = width_limits(width, height);
    const int used = by_width ? whole.w : whole.h;
    const int side = by_width ? width : height;
    // At device scale 2, a 1170 x 2000 page holds the picture once, 640 wide; 4 * 640 is below 3 *
    // 1170, so it grows to 1170 x 877.
    if (fill || 4 * used < 3 * side) return filled(width, height);
    return whole;
}

// The picture must have a nonzero width and height, since both divide here.
Point frame_pixel(const Rect& picture, int frame_width, int frame_height, double x, double y,
                  bool* inside) {
    const double fx = (x - picture.x) / picture.w;
    const double fy = (y - picture.y) / picture.h;
    if (inside) *inside = fx >= 0.0 && fx < 1.0 && fy >= 0.0 && fy < 1.0;
    auto clamp = [](double f, int n) {
        const auto v = static_cast<int32_t>(std::floor(f * n));
        return std::clamp<int32_t>(v, 0, n - 1);
    };
    return {clamp(fx, frame_width), clamp(fy, frame_height)};
}

void output_position(const Rect& picture, int frame_width, int frame_height, int32_t x, int32_t y,
                     double* out_x, double* out_y) {
    *out_x = picture.x + (x + 0.5) * picture.w / frame_width;
    *out_y = picture.y + (y + 0.5) * picture.h / frame_height;
}

}  // namespace host_kit
