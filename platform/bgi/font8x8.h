// The default 8 x 8 font (internal to the graphics library).
#pragma once

#include <cstdint>

namespace bgi::detail {

// The 8 rows of a character, row 0 at the top, bit 7 the leftmost pixel.
const uint8_t* glyph(unsigned char code);

}  // namespace bgi::detail
