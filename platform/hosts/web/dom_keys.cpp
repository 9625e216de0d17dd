/*
 * Turns a browser's key names into what the PC keyboard buffer takes, by comparing strings against
 * tables and without touching the browser or keeping state of its own. A key press goes through
 * pc_key, which tries function keys, then navigation and control keys, and last the character
 * decoded by single_character; for characters the scan code comes from pc_scan_code. The modifiers
 * are followed apart from this: track_modifiers updates a record that the caller owns, and
 * shift_flags packs that record into bits.
 */
#include "hosts/web/dom_keys.h"

namespace web_host {

namespace {

// Two codes may share a scan code, as the keypad's 7 and Home do with 0x47: the table tells which
// key position is meant, not which of the twins was pressed.
struct ScanCode {
    const char* code;
    uint8_t scan;
};
// DOM key codes of the PC keyboard's keys (letters and digits are worked out below).
constexpr ScanCode kScanCodes[] = {
    {"Escape", 0x01},
    {"Minus", 0x0C},
    {"Equal", 0x0D},
    {"Backspace", 0x0E},
    {"Tab", 0x0F},
    {"BracketLeft", 0x1A},
    {"BracketRight", 0x1B},
    {"Enter", 0x1C},
    {"NumpadEnter", 0x1C},
    {"ControlLeft", 0x1D},
    {"ControlRight", 0x1D},
    {"Semicolon", 0x27},
    {"Quote", 0x28},
    {"Backquote", 0x29},
    {"ShiftLeft", 0x2A},
    {"Backslash", 0x2B},
    {"Comma", 0x33},
    {"Period", 0x34},
    {"Slash", 0x35},
    {"NumpadDivide", 0x35},
    {"ShiftRight", 0x36},
    {"NumpadMultiply", 0x37},
    {"AltLeft", 0x38},
    {"AltRight", 0x38},
    {"Space", 0x39},
    {"CapsLock", 0x3A},
    {"NumLock", 0x45},
    {"ScrollLock", 0x46},
    {"Numpad7", 0x47},
    {"Home", 0x47},
    {"Numpad8", 0x48},
    {"ArrowUp", 0x48},
    {"Numpad9", 0x49},
    {"PageUp", 0x49},
    {"NumpadSubtract", 0x4A},
    {"Numpad4", 0x4B},
    {"ArrowLeft", 0x4B},
    {"Numpad5", 0x4C},
    {"Numpad6", 0x4D},
    {"ArrowRight", 0x4D},
    {"NumpadAdd", 0x4E},
    {"Numpad1", 0x4F},
    {"End", 0x4F},
    {"Numpad2", 0x50},
    {"ArrowDown", 0x50},
    {"Numpad3", 0x51},
    {"PageDown", 0x51},
    {"Numpad0", 0x52},
    {"Insert", 0x52},
    {"NumpadDecimal", 0x53},
    {"Delete", 0x53},
    {"IntlBackslash", 0x56},
    {"F11", 0x57},
    {"F12", 0x58},
};

// Navigation keys by what they mean (`key`: a keypad key with Num Lock off means the same).
using host_kit::Navigation;
struct NavigationKey {
    const char* key;
    Navigation is;
};
// Matched against the meaning and not the position: Numpad7 arrives as "Home" with Num Lock off
// and is found here, but as "7" with it on, and then goes on as a character.
constexpr NavigationKey kNavigation[] = {
    {"ArrowUp", Navigation::Up},     {"ArrowDown", Navigation::Down},
    {"ArrowLeft", Navigation::Left}, {"ArrowRight", Navigation::Right},
    {"Home", Navigation::Home},      {"End", Navigation::End},
    {"PageUp", Navigation::PageUp},  {"PageDown", Navigation::PageDown},
    {"Insert", Navigation::Insert},  {"Delete", Navigation::Delete},
};

// 1 to 12 for "F1" to "F12", else 0.
int function_key(std::string_view code) {
    // The length limit keeps n at two digits at most. "F10" gives 1, then 10; "F13" fails the
    // range, and "F01" fails the test for a leading zero.
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
    int n = 0;
    for (const char c : code.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12 && code[1] != '0' ? n : 0;
}

}  // namespace

// The lead byte gives the length and its own low bits, and each following byte adds six more. For
// C3 A9, 0xC3 leaves 3, and 3 << 6 | 0x29 is 0xE9. Lead bytes 0xC0 and 0xC1 are refused because
// they could start only overlong forms.
std::optional<char32_t> single_character(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<uint8_t>(text[0]);
    size_t length = 1;
    char32_t c = lead;
    if (lead < 0x80) {
        length = 1;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Key names end here: "Enter" starts with a one-byte character but is five bytes long. It also
    // makes the reads in the loop below stay within the text.
    if (text.size() != length) return std::nullopt;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<uint8_t>(text[k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    if ((length == 3 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) ||
        (length == 4 && (c < 0x10000 || c > 0x10FFFF))) {
        // E0 80 80 would decode to 0 and ED A0 80 to the surrogate 0xD800; F4 90 80 80 gives
        // 0x110000, past the last character.
        return std::nullopt;
    }
    return c;
}

uint8_t pc_scan_code(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return host_kit::letter_scan(static_cast<char32_t>(code[3]));
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        // Zero sits after nine on the keyboard: Digit1 is 0x02, Digit9 is 0x0A and Digit0 is 0x0B.
        return code[5] == '0' ? 0x0B : static_cast<uint8_t>(0x02 + (code[5] - '1'));
    }
    // F1 to F10 run from 0x3B to 0x44. F11 and F12 do not follow on from them, so they are left to
    // the table.
    if (const int f = function_key(code); f >= 1 && f <= 10) {
        return static_cast<uint8_t>(0x3B + f - 1);
    }
    for (const ScanCode& s : kScanCodes) {
        if (code == s.code) return s.scan;
    }
    return 0;
}

std::optional<PcKey> pc_key(std::string_view key, std::string_view code, Modifiers mods) {
    // Function keys come first and go by position, since their names would not pass as a single
    // character below.
    if (const int f = function_key(code)) return host_kit::function_key(f, mods);
    for (const NavigationKey& n : kNavigation) {
        if (key == n.key) return host_kit::navigation_key(n.is, mods.ctrl);
    }
    using host_kit::ControlKey;
    if (key == "Enter") return host_kit::control_key(ControlKey::Enter, mods);
    if (key == "Escape") return host_kit::control_key(ControlKey::Escape, mods);
    if (key == "Backspace") return host_kit::control_key(ControlKey::Backspace, mods);
    if (key == "Tab") return host_kit::control_key(ControlKey::Tab, mods);

    const std::optional<char32_t> c = single_character(key);
    if (!c) return std::nullopt;
    // Ctrl with a letter gives its control code (Ctrl+A 1 ... Ctrl+Z 26). Ctrl with Alt is
    // AltGr on many layouts, which types the character it names.
    if (mods.ctrl && !mods.alt) {
        // Shift or Caps Lock may make the letter a capital, so both cases are folded: 'C' and 'c'
        // give 3. The letter is the layout's, while the scan code stays that of the key pressed.
        const char32_t lower = (*c >= 'A' && *c <= 'Z') ? *c + ('a' - 'A') : *c;
        if (lower >= 'a' && lower <= 'z') {
            return PcKey{static_cast<uint8_t>(lower - 'a' + 1), pc_scan_code(code)};
        }
        return std::nullopt;
    }
    // 0 means that the code page has no such character, so nothing is delivered.
    const uint8_t cp = host_kit::pc_code_from_unicode(*c);
    if (cp == 0) return std::nullopt;
    return PcKey{cp, pc_scan_code(code)};
}

// Left Shift held with Ctrl, for example, gives 0x02 | 0x04 = 0x06.
uint8_t shift_flags(const HeldModifiers& held) {
    uint8_t flags = 0;
    if (held.right_shift) flags |= 0x01;
    if (held.left_shift) flags |= 0x02;
    if (held.ctrl) flags |= 0x04;
    if (held.alt) flags |= 0x08;
    return flags;
}

// The key itself is applied first, then the event's state overrules it, so the order matters. With
// both Shifts down, releasing the left one leaves the right one held. If Shift is reported but
// neither side was seen going down, the left one is assumed.
void track_modifiers(HeldModifiers& held, std::string_view code, bool down, Modifiers now) {
    if (code == "ShiftLeft") held.left_shift = down;
    if (code == "ShiftRight") held.right_shift = down;
    if (!now.shift) held.left_shift = held.right_shift = false;
    if (now.shift && !held.left_shift && !held.right_shift) held.left_shift = true;
    held.ctrl = now.ctrl;
    held.alt = now.alt;
}

}  // namespace web_host
