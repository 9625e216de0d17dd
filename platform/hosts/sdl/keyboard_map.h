// The keyboard as a PC delivers it: code page 437 characters, scan codes of the PC keyboard
// (set 1 make codes) and the BIOS shift flags, from what SDL reports.
//
// Typed text comes from SDL's text input (so keyboard layouts, dead keys and compose work)
// and is converted to code page 437; keys that type no text (Enter, Esc, Backspace, Tab,
// arrows, Home, End, Page Up/Down, Insert, Delete, F1 to F12) come from key presses.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sdl_host {

// The code page 437 code of a Unicode character, or 0 when the code page lacks it (and for
// the control characters below 0x20, which are not typed text).
uint8_t cp437_from_unicode(char32_t c);

// UTF-8 text as code page 437 codes; characters the code page lacks and malformed bytes are
// left out.
std::vector<uint8_t> cp437_from_utf8(std::string_view text);

// The PC scan code of a key, 0 when the PC keyboard has no such key.
uint8_t pc_scan_code(SDL_Scancode scancode);

struct PcKey {
    uint8_t code;  // the character, or 0 for an extended key
    uint8_t scan;
    bool operator==(const PcKey&) const = default;
};

// The key a press delivers by itself, or nothing when the press types text (which arrives
// through text input) or delivers nothing on a PC. `mod` is SDL's modifier state.
std::optional<PcKey> pc_key(SDL_Keycode key, SDL_Scancode scancode, uint16_t mod);

// BIOS 0040:0017 shift flags: bit 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt, and the lock
// states 5 Num Lock, 6 Caps Lock.
uint8_t shift_flags(uint16_t mod);

}  // namespace sdl_host
