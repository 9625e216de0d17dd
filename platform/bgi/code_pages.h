// The code pages the default font draws, and which one it draws now.
//
// Text stays one byte a character. A byte below 0x80 is ASCII in every page; the upper half
// is the page's. Each page is the DOS page of its languages with the symbols the toolkit's
// programs draw put where its languages do not need the slot: 1125 has its 'I' (U+0406)
// where 437, 850 and 852 have the division sign (0xF6), so 1125 draws the division sign at
// 0xB5 instead of a box-drawing piece.
//
// Until a program chooses another page, the font draws code page 437, exactly as it always
// has.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bgi {

enum class CodePage : uint8_t {
    cp437,   // English, and whatever no catalog speaks
    cp850,   // Western European languages: capitals with accents, a and o with tildes
    cp852,   // Central European languages (Polish)
    cp1125,  // Ukrainian
};

// Unicode of the codes 0x80 to 0xFF of `page` as the font draws them.
const std::array<char16_t, 128>& upper_half(CodePage page);

// The code of `c` in `page`, or 0 when the page cannot draw it (and for control codes).
uint8_t code_from_unicode(CodePage page, char32_t c);

// Unicode of `code` in `page`.
char32_t unicode_from_code(CodePage page, uint8_t code);

// UTF-8 text in `page`, one byte a character. A character the page lacks becomes '?' and is
// counted in `missing` (when given); a malformed byte sequence counts as one.
std::string from_utf8(CodePage page, std::string_view utf8, int* missing = nullptr);

// The page the font draws from now on, and the page it draws now.
void set_code_page(CodePage page);
CodePage code_page();

}  // namespace bgi
