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

#include "hosts/common/pc_keyboard.h"

namespace sdl_host {

using host_kit::cp437_from_unicode;
using host_kit::cp437_from_utf8;
using host_kit::PcKey;

// The PC scan code of a key, 0 when the PC keyboard has no such key.
uint8_t pc_scan_code(SDL_Scancode scancode);

// The key a press delivers by itself, or nothing when the press types text (which arrives
// through text input) or delivers nothing on a PC. `mod` is SDL's modifier state.
std::optional<PcKey> pc_key(SDL_Keycode key, SDL_Scancode scancode, uint16_t mod);

// BIOS 0040:0017 shift flags: bit 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt, and the lock
// states 5 Num Lock, 6 Caps Lock.
uint8_t shift_flags(uint16_t mod);

}  // namespace sdl_host
