// What the graphics library shows to the machine and its hosts: the visible page, the
// palette, and the mode. Programs draw through graphics.h; hosts only read this.
#pragma once

#include <cstdint>

namespace bgi {

struct Rgb {
    uint8_t r, g, b;
};

struct VideoView {
    const uint8_t* pixels;  // width * height bytes, one colour number a pixel, row 0 first
    int16_t width;
    int16_t height;
    int16_t colors;       // 16 or 256
    uint32_t generation;  // changes whenever the visible picture may have changed
};

// The page on display now. Before initgraph and after closegraph: a blank 640 x 480 page.
VideoView visible_page();

// The 256 colours, the first 16 the standard EGA colours.
const Rgb* palette();

// True between initgraph and closegraph.
bool graphics_active();

// The BIOS video mode number for the current state (0x12, 0x10, 0x0E, 0x13; 3 for text).
uint8_t bios_video_mode();

}  // namespace bgi
