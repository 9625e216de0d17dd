// The keyboard as a PC delivers it, from what a browser reports: code page 437 characters,
// scan codes of the PC keyboard (set 1 make codes) and the BIOS shift flags.
//
// A browser's key press names the physical key (`code`, "KeyA", "Numpad7", "ArrowUp") and
// what it means with the layout and modifiers applied (`key`, "a", "A", "Home", "Enter").
// Printable keys deliver the character `key` holds (so keyboard layouts work); keys that
// type no text (Enter, Esc, Backspace, Tab, arrows, Home, End, Page Up/Down, Insert,
// Delete, F1 to F12) deliver their extended codes, as in the window. Nothing here needs a
// browser, so it is tested natively.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "hosts/common/pc_keyboard.h"

namespace web_host {

using host_kit::Modifiers;
using host_kit::PcKey;

// The one Unicode character that UTF-8 `text` holds, or nothing when it holds none, more
// than one, or malformed bytes ("Enter", "Dead" and "" are not characters).
std::optional<char32_t> single_character(std::string_view text);

// The PC scan code of the key a DOM `code` names, 0 when the PC keyboard has no such key.
uint8_t pc_scan_code(std::string_view code);

// What a key press delivers to the keyboard buffer, or nothing when a PC delivers nothing
// for it (modifiers alone, characters the code page lacks, dead keys).
std::optional<PcKey> pc_key(std::string_view key, std::string_view code, Modifiers mods);

// Which modifier keys are held, for the BIOS shift flags: left and right Shift apart.
struct HeldModifiers {
    bool left_shift = false;
    bool right_shift = false;
    bool ctrl = false;
    bool alt = false;
};
// BIOS 0040:0017 bits 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt.
uint8_t shift_flags(const HeldModifiers& held);

// Follows a key press or release (`down`) of the key `code` in `held`; the event's own
// modifier state corrects what a missed release left behind (a key let go in another window).
void track_modifiers(HeldModifiers& held, std::string_view code, bool down, Modifiers now);

}  // namespace web_host
