// The PC keyboard as real hosts deliver it, whatever reports the keys (SDL, a browser):
// code page 437 characters, and the BIOS codes of the keys that type no text. Each host maps
// its own key names onto these.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace host_kit {

// The code page 437 code of a Unicode character, or 0 when the code page lacks it (and for
// the control characters below 0x20, which are not typed text).
uint8_t cp437_from_unicode(char32_t c);

// UTF-8 text as code page 437 codes; characters the code page lacks and malformed bytes are
// left out.
std::vector<uint8_t> cp437_from_utf8(std::string_view text);

// The same in the code page the font draws now (bgi/code_pages.h: 437 until a program loads
// a catalog of another language), so that a typed letter shows as typed.
uint8_t pc_code_from_unicode(char32_t c);
std::vector<uint8_t> pc_codes_from_utf8(std::string_view text);

struct PcKey {
    uint8_t code;  // the character, or 0 for an extended key
    uint8_t scan;  // the scan code (set 1 make code)
    bool operator==(const PcKey&) const = default;
};

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// F1 to F12 (n 1 to 12): 0 and the scan code for the key with the modifiers held.
PcKey function_key(int n, Modifiers mods);

// The navigation keys (and the keypad keys acting as them with Num Lock off): 0 and the
// scan code, another one with Ctrl.
enum class Navigation { Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete };
PcKey navigation_key(Navigation key, bool ctrl);

// The keys that type a control character: Enter 13 (Ctrl 10), Esc 27, Backspace 8 (Ctrl
// 127), Tab 9 (Shift+Tab 0, an extended key).
enum class ControlKey { Enter, Escape, Backspace, Tab };
PcKey control_key(ControlKey key, Modifiers mods);

// The scan code of a letter key ('a' to 'z'), 0 for anything else.
uint8_t letter_scan(char32_t letter);

}  // namespace host_kit
