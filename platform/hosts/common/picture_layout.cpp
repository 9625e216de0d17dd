/*
 * Places the 4:3 picture in the window and converts positions both ways between window and frame
 * pixels.
 */
#include "hosts/common/picture_layout.h"

#include <algorithm>
#include <cmath>

namespace host_kit {

int whole_scale(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    // The tighter side decides: 1920 x 1080 allows 3 across but 2 down, so the scale is 2 and the
    // picture 1280 x 960 at (320, 60).
    return std::min(width / kBaseWidth, height / kBaseHeight);
}

Rect picture_rect(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    int w = 0;
    int h = 0;
    if (const int s = whole_scale(width, height); s > 0) {
        w = kBaseWidth * s;
        h = kBaseHeight * s;
    } else if (width * 3 <= height * 4) {
        w = width;
        // At least 1, since the division can round a very thin window down to nothing.
        h = std::max(1, width * 3 / 4);
    } else {
        h = height;
        w = std::max(1, height * 4 / 3);
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}

Point frame_pixel(const Rect& picture, int frame_width, int frame_height, double x, double y,
                  bool* inside) {
    // The picture must not be empty, as its width and height divide here; picture_rect() returns
    // an empty one for a window without size.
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
