// Where the picture sits in the window, and how window positions map back to it.
//
// Every mode is shown with a 4:3 display area, as on a monitor: the area is the 640 x 480
// picture scaled by the largest whole factor that fits the window, centred, with black bars
// around it. In the 480-line modes each pixel is then an exact square of whole pixels. The
// 350- and 200-line modes have tall pixels: their rows are stretched into the same area by
// nearest neighbour, so rows differ in height by at most one window pixel (and 320-wide
// columns are exact doubles). A window smaller than 640 x 480 gets the largest 4:3 area that
// fits, by nearest neighbour as well.
#pragma once

#include <cstdint>

namespace host_kit {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

struct Point {
    int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

constexpr int kBaseWidth = 640;  // the 4:3 area at scale 1
constexpr int kBaseHeight = 480;

// Largest whole scale s with 640 s x 480 s inside width x height; 0 if even 1 does not fit.
int whole_scale(int width, int height);

// The display area inside an output of width x height pixels.
Rect picture_rect(int width, int height);

// The display area on a page of width x height device pixels, at `device_scale` device
// pixels a CSS pixel. Whole device pixels, as in the window, except at a device scale of 2
// or more where they would leave more than a quarter of the side that limits the picture
// unused, or where `fill` asks for it (full screen on its side): there the picture takes the
// largest 4:3 area that fits, still by nearest neighbour, its rows and columns differing by
// one device pixel, too little to see at that density.
Rect page_picture_rect(int width, int height, double device_scale, bool fill);

// The frame pixel under output position (x, y) (output pixels, fractions allowed), clamped
// to the frame; `inside` tells whether the position is on the picture at all.
Point frame_pixel(const Rect& picture, int frame_width, int frame_height, double x, double y,
                  bool* inside = nullptr);

// The output position of the centre of frame pixel (x, y).
void output_position(const Rect& picture, int frame_width, int frame_height, int32_t x, int32_t y,
                     double* out_x, double* out_y);

}  // namespace host_kit
