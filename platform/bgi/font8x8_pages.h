// The default font's glyphs for the characters of the code pages beyond 437.
#pragma once

#include <cstdint>

namespace bgi::detail {

// The 8 rows of the character `c` (Unicode) into `out`, for a character that code page 437
// lacks; `ascii_glyph` gives the font's own glyphs of the base letters. False when the font
// has no glyph for `c`.
bool page_glyph(char32_t c, const uint8_t* (*ascii_glyph)(unsigned char), uint8_t out[8]);

}  // namespace bgi::detail
