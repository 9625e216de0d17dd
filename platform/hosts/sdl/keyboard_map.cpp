/*
 * Translates SDL's key codes, scancodes and modifier masks into PC characters, scan codes and
 * shift flags, keeping no state between calls. A key press is offered to pc_key first, which tries
 * function keys, navigation keys, control keys and Ctrl with a letter, in that order. When it
 * returns nothing, the window host keeps the pc_scan_code result and pairs it with the first
 * character of the text input that follows. The modifier mask is turned into shift flags
 * separately, on presses, releases and focus gain.
 */
#include "hosts/sdl/keyboard_map.h"

namespace sdl_host {

namespace {

// The navigation keys by SDL key, and the keypad keys that act as them with Num Lock off.
using host_kit::Navigation;
// Either field is enough for a match in pc_key: key counts whatever Num Lock says, keypad only
// while it is off.
struct NavigationKey {
    SDL_Keycode key;
    SDL_Scancode keypad;  // the keypad key that acts as it with Num Lock off
    Navigation is;
};
// No key or keypad value appears twice, so the order of the rows does not matter. Keypad 5 has no
// row and so never acts as a navigation key.
constexpr NavigationKey kNavigation[] = {
    {SDLK_UP, SDL_SCANCODE_KP_8, Navigation::Up},
    {SDLK_DOWN, SDL_SCANCODE_KP_2, Navigation::Down},
    {SDLK_LEFT, SDL_SCANCODE_KP_4, Navigation::Left},
    {SDLK_RIGHT, SDL_SCANCODE_KP_6, Navigation::Right},
    {SDLK_HOME, SDL_SCANCODE_KP_7, Navigation::Home},
    {SDLK_END, SDL_SCANCODE_KP_1, Navigation::End},
    {SDLK_PAGEUP, SDL_SCANCODE_KP_9, Navigation::PageUp},
    {SDLK_PAGEDOWN, SDL_SCANCODE_KP_3, Navigation::PageDown},
    {SDLK_INSERT, SDL_SCANCODE_KP_0, Navigation::Insert},
    {SDLK_DELETE, SDL_SCANCODE_KP_PERIOD, Navigation::Delete},
};

}  // namespace

// Goes by the key's position, not its character, so the keyboard layout does not change the
// result.
uint8_t pc_scan_code(SDL_Scancode scancode) {
    // SDL numbers 1 to 9 consecutively with 0 after them, so 5 gives 0x02 + 4 = 0x06, while 0 has
    // its own case below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<uint8_t>(0x02 + (scancode - SDL_SCANCODE_1));
    }
    // F10 gives 0x3B + 9 = 0x44. F11 and F12 do not continue this run on a PC and are cases of the
    // switch.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        return static_cast<uint8_t>(0x3B + (scancode - SDL_SCANCODE_F1));
    }
    // Letters, in SDL's (alphabetical) order.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        // PC letter codes follow the keyboard's rows, not the alphabet, so the offset only selects
        // the letter: SDL_SCANCODE_C becomes U'c', which is then looked up.
        return host_kit::letter_scan(U'a' + (scancode - SDL_SCANCODE_A));
    }
    switch (scancode) {
        case SDL_SCANCODE_0:
            return 0x0B;
        case SDL_SCANCODE_MINUS:
            return 0x0C;
        case SDL_SCANCODE_EQUALS:
            return 0x0D;
        case SDL_SCANCODE_BACKSPACE:
            return 0x0E;
        case SDL_SCANCODE_TAB:
            return 0x0F;
        case SDL_SCANCODE_LEFTBRACKET:
            return 0x1A;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 0x1B;
        case SDL_SCANCODE_RETURN:
            return 0x1C;
        // Same code as the main Enter. A real keyboard marks the second key of such a pair with a
        // prefix byte, which a single-byte result cannot carry, so callers cannot tell the two
        // apart.
        case SDL_SCANCODE_KP_ENTER:
            return 0x1C;
        case SDL_SCANCODE_LCTRL:
            return 0x1D;
        case SDL_SCANCODE_RCTRL:
            return 0x1D;
        case SDL_SCANCODE_SEMICOLON:
            return 0x27;
        case SDL_SCANCODE_APOSTROPHE:
            return 0x28;
        case SDL_SCANCODE_GRAVE:
            return 0x29;
        case SDL_SCANCODE_LSHIFT:
            return 0x2A;
        case SDL_SCANCODE_BACKSLASH:
            return 0x2B;
        case SDL_SCANCODE_COMMA:
            return 0x33;
        case SDL_SCANCODE_PERIOD:
            return 0x34;
        case SDL_SCANCODE_SLASH:
            return 0x35;
        case SDL_SCANCODE_KP_DIVIDE:
            return 0x35;
        case SDL_SCANCODE_RSHIFT:
            return 0x36;
        case SDL_SCANCODE_KP_MULTIPLY:
            return 0x37;
        case SDL_SCANCODE_LALT:
            return 0x38;
        case SDL_SCANCODE_RALT:
            return 0x38;
        case SDL_SCANCODE_SPACE:
            return 0x39;
        case SDL_SCANCODE_CAPSLOCK:
            return 0x3A;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return 0x45;
        case SDL_SCANCODE_SCROLLLOCK:
            return 0x46;
        // From here to 0x53 the keypad keys share their codes with the separate navigation keys,
        // whatever Num Lock says.
        case SDL_SCANCODE_KP_7:
            return 0x47;
        case SDL_SCANCODE_HOME:
            return 0x47;
        case SDL_SCANCODE_KP_8:
            return 0x48;
        case SDL_SCANCODE_UP:
            return 0x48;
        case SDL_SCANCODE_KP_9:
            return 0x49;
        case SDL_SCANCODE_PAGEUP:
            return 0x49;
        case SDL_SCANCODE_KP_MINUS:
            return 0x4A;
        case SDL_SCANCODE_KP_4:
            return 0x4B;
        case SDL_SCANCODE_LEFT:
            return 0x4B;
        case SDL_SCANCODE_KP_5:
            return 0x4C;
        case SDL_SCANCODE_KP_6:
            return 0x4D;
        case SDL_SCANCODE_RIGHT:
            return 0x4D;
        case SDL_SCANCODE_KP_PLUS:
            return 0x4E;
        case SDL_SCANCODE_KP_1:
            return 0x4F;
        case SDL_SCANCODE_END:
            return 0x4F;
        case SDL_SCANCODE_KP_2:
            return 0x50;
        case SDL_SCANCODE_DOWN:
            return 0x50;
        case SDL_SCANCODE_KP_3:
            return 0x51;
        case SDL_SCANCODE_PAGEDOWN:
            return 0x51;
        case SDL_SCANCODE_KP_0:
            return 0x52;
        case SDL_SCANCODE_INSERT:
            return 0x52;
        case SDL_SCANCODE_KP_PERIOD:
            return 0x53;
        case SDL_SCANCODE_DELETE:
            return 0x53;
        case SDL_SCANCODE_NONUSBACKSLASH:
            return 0x56;
        case SDL_SCANCODE_F11:
            return 0x57;
        case SDL_SCANCODE_F12:
            return 0x58;
        case SDL_SCANCODE_ESCAPE:
            return 0x01;
        default:
            return 0;
    }
}

// The order of the tests decides: the first group that matches returns, and modifiers only matter
// within it.
std::optional<PcKey> pc_key(SDL_Keycode key, SDL_Scancode scancode, uint16_t mod) {
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool num_lock = (mod & KMOD_NUM) != 0;

    const host_kit::Modifiers mods{shift, ctrl, alt};
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return host_kit::function_key(key <= SDLK_F10 ? key - SDLK_F1 + 1 : 11 + (key - SDLK_F11),
                                      mods);
    }
    for (const NavigationKey& n : kNavigation) {
        // SDL reports keypad 8 under its own key code even with Num Lock off, so it is recognised
        // by scancode. With Num Lock on it matches nothing here and its digit comes as text.
        const bool keypad = scancode == n.keypad && !num_lock;
        if (key == n.key || keypad) return host_kit::navigation_key(n.is, ctrl);
    }
    using host_kit::ControlKey;
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return host_kit::control_key(ControlKey::Enter, mods);
        case SDLK_ESCAPE:
            return host_kit::control_key(ControlKey::Escape, mods);
        case SDLK_BACKSPACE:
            return host_kit::control_key(ControlKey::Backspace, mods);
        case SDLK_TAB:
            return host_kit::control_key(ControlKey::Tab, mods);
        default:
            break;
    }
    // Ctrl with a letter gives its control code (Ctrl+A 1 ... Ctrl+Z 26); text input has
    // nothing for these. Ctrl with Alt is AltGr on many layouts, which types text.
    if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) {
        // The character follows the layout but the scan code follows the position: Ctrl+C gives 3
        // wherever C sits. SDL's letter key codes are lower case even with Shift held, so
        // Ctrl+Shift+C gives 3 too.
        return PcKey{static_cast<uint8_t>(key - SDLK_a + 1), pc_scan_code(scancode)};
    }
    return std::nullopt;
}

// The two Shift keys have separate bits, while either Ctrl or either Alt sets the shared one. Left
// Shift with Num Lock on gives 0x02 | 0x20 = 0x22; bits 0x10 and 0x80 are never set.
uint8_t shift_flags(uint16_t mod) {
    uint8_t flags = 0;
    if (mod & KMOD_RSHIFT) flags |= 0x01;
    if (mod & KMOD_LSHIFT) flags |= 0x02;
    if (mod & KMOD_CTRL) flags |= 0x04;
    if (mod & KMOD_ALT) flags |= 0x08;
    if (mod & KMOD_NUM) flags |= 0x20;
    if (mod & KMOD_CAPS) flags |= 0x40;
    return flags;
}

}  // namespace sdl_host
