#include "app/progress/child_name.h"

#include <cstdint>

#include "app/progress/texts.h"

namespace progress {

namespace {

constexpr size_t kMaxCodePoints = 40;

// Decodes the code point at text[*i] and moves *i past it; false on invalid UTF-8 (overlong
// forms, surrogates and code points past U+10FFFF included).
bool next_code_point(std::string_view text, size_t* i, uint32_t* cp) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(*i);
    size_t length = 0;
    uint32_t value = 0;
    uint32_t least = 0;
    if (lead < 0x80) {
        *cp = lead;
        ++*i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return false;
    }
    if (*i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(*i + k) & 0xC0) != 0x80) return false;
        value = (value << 6) | (byte(*i + k) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    *cp = value;
    *i += length;
    return true;
}

bool is_control(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

bool is_invisible(uint32_t cp) {
    return (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

bool take_child_name(std::string_view raw, std::string* name, std::string* why) {
    size_t first = 0;
    size_t last = raw.size();
    while (first < last && raw[first] == ' ') ++first;
    while (last > first && raw[last - 1] == ' ') --last;
    const std::string_view trimmed = raw.substr(first, last - first);
    size_t count = 0;
    bool control = false;
    bool invisible = false;
    for (size_t i = 0; i < trimmed.size();) {
        uint32_t cp = 0;
        if (!next_code_point(trimmed, &i, &cp)) {
            *why = texts::tr(texts::kNameNotUtf8);
            return false;
        }
        ++count;
        control = control || is_control(cp);
        invisible = invisible || is_invisible(cp);
    }
    if (count == 0) {
        *why = texts::tr(texts::kNameEmpty);
    } else if (control) {
        *why = texts::tr(texts::kNameControl);
    } else if (invisible) {
        *why = texts::tr(texts::kNameInvisible);
    } else if (count > kMaxCodePoints) {
        *why = texts::tr(texts::kNameTooLong);
    } else {
        *name = std::string(trimmed);
        return true;
    }
    return false;
}

}  // namespace progress
