#include "hosts/common/pc_keyboard.h"

#include <array>

#include "bgi/code_pages.h"

namespace host_kit {

namespace {

// Unicode of code page 437 codes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80 Ç ü é â ä à å ç
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88 ê ë è ï î ì Ä Å
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90 É æ Æ ô ö ò û ù
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98 ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0 á í ó ú ñ Ñ ª º
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8 ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0 box drawing
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0 α ß Γ π Σ σ µ τ
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8 Φ Θ Ω δ ∞ φ ε ∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8 ° ∙ · √ ⁿ ² ■ nbsp
};

// F1 to F10 and F11, F12: scan codes plain, with Shift, with Ctrl, with Alt.
constexpr uint8_t kFunctionKeys[12][4] = {
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},
};

// Scan codes of the navigation keys, plain and with Ctrl, in the order of Navigation.
constexpr uint8_t kNavigation[10][2] = {
    {0x48, 0x8D}, {0x50, 0x91}, {0x4B, 0x73}, {0x4D, 0x74}, {0x47, 0x77},
    {0x4F, 0x75}, {0x49, 0x84}, {0x51, 0x76}, {0x52, 0x92}, {0x53, 0x93},
};

// Letters A to Z.
constexpr uint8_t kLetters[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

}  // namespace

uint8_t cp437_from_unicode(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
    if (c < 0xA0) return 0;
    for (size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (kUpperHalf[i] == c) return static_cast<uint8_t>(0x80 + i);
    }
    return 0;
}

namespace {

template <class Convert>
std::vector<uint8_t> codes_from_utf8(std::string_view text, Convert convert) {
    std::vector<uint8_t> codes;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        int length = 1;
        char32_t c = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0x80) {
            ++i;  // a stray continuation byte or an invalid lead
            continue;
        }
        bool valid = i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            ++i;
            continue;
        }
        i += length;
        if (const uint8_t code = convert(c)) codes.push_back(code);
    }
    return codes;
}

}  // namespace

std::vector<uint8_t> cp437_from_utf8(std::string_view text) {
    return codes_from_utf8(text, cp437_from_unicode);
}

uint8_t pc_code_from_unicode(char32_t c) {
    return bgi::code_from_unicode(bgi::code_page(), c);
}

std::vector<uint8_t> pc_codes_from_utf8(std::string_view text) {
    return codes_from_utf8(text, pc_code_from_unicode);
}

PcKey function_key(int n, Modifiers mods) {
    if (n < 1 || n > 12) return PcKey{0, 0};
    const int column = mods.alt ? 3 : mods.ctrl ? 2 : mods.shift ? 1 : 0;
    return PcKey{0, kFunctionKeys[n - 1][column]};
}

PcKey navigation_key(Navigation key, bool ctrl) {
    const auto& scans = kNavigation[static_cast<int>(key)];
    return PcKey{0, ctrl ? scans[1] : scans[0]};
}

PcKey control_key(ControlKey key, Modifiers mods) {
    switch (key) {
        case ControlKey::Enter:
            return PcKey{static_cast<uint8_t>(mods.ctrl ? 10 : 13), 0x1C};
        case ControlKey::Escape:
            return PcKey{27, 0x01};
        case ControlKey::Backspace:
            return PcKey{static_cast<uint8_t>(mods.ctrl ? 127 : 8), 0x0E};
        case ControlKey::Tab:
            return mods.shift ? PcKey{0, 0x0F} : PcKey{9, 0x0F};
    }
    return PcKey{0, 0};
}

uint8_t letter_scan(char32_t letter) {
    if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
    return letter >= 'a' && letter <= 'z' ? kLetters[letter - 'a'] : 0;
}

}  // namespace host_kit
