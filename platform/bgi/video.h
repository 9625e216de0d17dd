// The VGA as the graphics library left it: the page on display, the colours and the mode
// (for tests and tools that look at what was drawn; the machine reads the VGA itself).
#pragma once

#include <cstdint>

#include "host.h"

namespace bgi {

using Rgb = host::Rgb;
using VideoView = host::VideoView;

// The page on display now. Before initgraph and after closegraph: a blank 640 x 480 page.
VideoView visible_page();

// The 256 colours, the first 16 the standard EGA colours.
const Rgb* palette();

// True between initgraph and closegraph.
bool graphics_active();

// The BIOS video mode number for the current state (0x12, 0x10, 0x0E, 0x13; 3 for text).
uint8_t bios_video_mode();

}  // namespace bgi
