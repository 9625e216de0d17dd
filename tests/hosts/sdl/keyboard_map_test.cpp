// Keys and typed text as the PC keyboard delivers them.
#include "hosts/sdl/keyboard_map.h"

#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include <string>

#include "bgi/code_pages.h"

namespace {

using sdl_host::cp437_from_unicode;
using sdl_host::cp437_from_utf8;
using sdl_host::pc_key;
using sdl_host::PcKey;

// The decoder gives one code byte per character it can map, so several characters in one string
// give several codes in order. Bad input costs just its own bytes: with 0xA9 before a z, the lone
// continuation byte goes and the z stays, while a sequence cut off by the end of the string gives
// nothing.
TEST(KeyboardMap, TextBecomesCodePage437) {
    struct Case {
        std::string utf8;
        std::vector<uint8_t> codes;
    };
    const Case cases[] = {
        {"a", {'a'}},
        {"Z~ ", {'Z', '~', ' '}},
        {"\xC3\xA9", {0x82}},                              // é
        {"\xC3\xBC\xC3\xA4\xC3\xB1", {0x81, 0x84, 0xA4}},  // ü ä ñ
        {"\xC3\x87\xC3\x91\xC3\x9F", {0x80, 0xA5, 0xE1}},  // Ç Ñ ß
        {"\xC2\xA3\xC2\xB5\xC2\xB0", {0x9C, 0xE6, 0xF8}},  // £ µ °
        {"\xE2\x96\xA0", {0xFE}},                          // ■, three bytes
        {"\xE2\x82\xAC", {}},                              // € is not in the code page
        {"\xF0\x9F\x98\x80x", {'x'}},                      // an emoji is skipped, the rest kept
        {"\x7F\x01", {}},                                  // control characters are not text
        {"\xC3", {}},                                      // truncated sequence
        {"\xA9z", {'z'}},                                  // stray continuation byte
        {"\xC0\xAFq", {'q'}},                              // overlong form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(cp437_from_utf8(c.utf8), c.codes);
    }
}

TEST(KeyboardMap, TextComesInTheCodePageTheFontDraws) {
    // Typed into a Ukrainian or a Polish drill, a letter reaches the program as its page has
    // it, so that it shows as typed; back in 437, as before.
    bgi::set_code_page(bgi::CodePage::cp1125);
    EXPECT_EQ(host_kit::pc_codes_from_utf8("\xD1\x97\xD2\x91"),
              (std::vector<uint8_t>{0xF9, 0xF3}));  // ї ґ
    bgi::set_code_page(bgi::CodePage::cp852);
    EXPECT_EQ(host_kit::pc_codes_from_utf8("\xC5\x82"), (std::vector<uint8_t>{0x88}));  // ł
    EXPECT_EQ(host_kit::pc_code_from_unicode(U'\u00F7'), 0xF6);                         // ÷
    bgi::set_code_page(bgi::CodePage::cp437);
    EXPECT_EQ(host_kit::pc_codes_from_utf8("\xC5\x82\xC3\xA9"), (std::vector<uint8_t>{0x82}));
}

TEST(KeyboardMap, UpperHalfOfTheCodePageRoundTrips) {
    // Each code 0x80-0xFF comes from exactly one character, distinct from all others.
    std::vector<bool> seen(256, false);
    // The highest character in this half of the code page is the black square, U+25A0, so stopping
    // below U+2600 covers the whole half without walking the rest of Unicode.
    for (char32_t c = 0; c < 0x2600; ++c) {
        const uint8_t code = cp437_from_unicode(c);
        // Codes below 0x80 are passed over, and so is the answer for a character outside the code
        // page. Were that answer 0x80 or above, it would fail the duplicate check below.
        if (code < 0x80) continue;
        EXPECT_FALSE(seen[code]) << "code " << int{code} << " twice";
        seen[code] = true;
    }
    // Duplicates failed above; this finds gaps. Together they show that the 128 codes are hit
    // exactly once each.
    for (int code = 0x80; code < 0x100; ++code) EXPECT_TRUE(seen[code]) << "code " << code;
}

// An empty result from pc_key means the press gives no key here: either its text arrives as a
// separate event or, as for Shift alone, there is none. Were both routes to answer, one press
// would be delivered twice.
TEST(KeyboardMap, KeysThatTypeNoText) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scancode;
        uint16_t mod;
        std::optional<PcKey> expected;
    };
    // A first value of 0 marks a key with no character, known by its second value alone. Modifiers
    // can change that second value: F1 is 0x3B plain, 0x54 with Shift and 0x5E with Ctrl. Ctrl+Z
    // gives 26, the letter's place in the alphabet.
    const Case cases[] = {
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, PcKey{13, 0x1C}},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, PcKey{13, 0x1C}},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, PcKey{27, 0x01}},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, PcKey{8, 0x0E}},
        {SDLK_TAB, SDL_SCANCODE_TAB, 0, PcKey{9, 0x0F}},
        {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, PcKey{0, 0x0F}},
        {SDLK_UP, SDL_SCANCODE_UP, 0, PcKey{0, 0x48}},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 0, PcKey{0, 0x50}},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 0, PcKey{0, 0x4B}},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, PcKey{0, 0x4D}},
        {SDLK_HOME, SDL_SCANCODE_HOME, 0, PcKey{0, 0x47}},
        {SDLK_END, SDL_SCANCODE_END, 0, PcKey{0, 0x4F}},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, PcKey{0, 0x49}},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, PcKey{0, 0x51}},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 0, PcKey{0, 0x52}},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 0, PcKey{0, 0x53}},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, PcKey{0, 0x73}},
        {SDLK_F1, SDL_SCANCODE_F1, 0, PcKey{0, 0x3B}},
        {SDLK_F10, SDL_SCANCODE_F10, 0, PcKey{0, 0x44}},
        {SDLK_F1, SDL_SCANCODE_F1, KMOD_RSHIFT, PcKey{0, 0x54}},
        {SDLK_F1, SDL_SCANCODE_F1, KMOD_LCTRL, PcKey{0, 0x5E}},
        {SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, PcKey{0, 0x6B}},
        {SDLK_F11, SDL_SCANCODE_F11, 0, PcKey{0, 0x85}},
        // The keypad with Num Lock off moves; with it on it types digits (text input).
        {SDLK_KP_8, SDL_SCANCODE_KP_8, 0, PcKey{0, 0x48}},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, PcKey{0, 0x53}},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, std::nullopt},
        // Ctrl with a letter: its control code, with the letter's scan code.
        {SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, PcKey{1, 0x1E}},
        {SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, PcKey{26, 0x2C}},
        {SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_RALT, std::nullopt},  // AltGr types text
        // Printable keys type text, which comes separately.
        {SDLK_a, SDL_SCANCODE_A, 0, std::nullopt},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LSHIFT, std::nullopt},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(c.scancode) << " mod " << c.mod);
        EXPECT_EQ(pc_key(c.key, c.scancode, c.mod), c.expected);
    }
}

TEST(KeyboardMap, ScanCodesAndShiftFlags) {
    EXPECT_EQ(sdl_host::pc_scan_code(SDL_SCANCODE_A), 0x1E);
    EXPECT_EQ(sdl_host::pc_scan_code(SDL_SCANCODE_1), 0x02);
    // The digit row runs from 1 to 9 and then 0: 1 is 0x02, so 0, nine keys on, is 0x0B.
    EXPECT_EQ(sdl_host::pc_scan_code(SDL_SCANCODE_0), 0x0B);
    EXPECT_EQ(sdl_host::pc_scan_code(SDL_SCANCODE_SPACE), 0x39);
    EXPECT_EQ(sdl_host::pc_scan_code(SDL_SCANCODE_M), 0x32);
    EXPECT_EQ(sdl_host::pc_scan_code(SDL_SCANCODE_APPLICATION), 0);

    struct Case {
        uint16_t mod;
        uint8_t flags;
    };
    // Each modifier adds one bit: Caps Lock 0x40 with left Shift 0x02 gives 0x42. The two Shifts
    // have separate bits, while left and right Ctrl share one, as do the two Alts, so the last
    // case is 1 + 2 + 4 + 8 = 0x0F.
    const Case cases[] = {
        {0, 0},
        {KMOD_RSHIFT, 0x01},
        {KMOD_LSHIFT, 0x02},
        {KMOD_RCTRL, 0x04},
        {KMOD_LALT, 0x08},
        {KMOD_NUM, 0x20},
        {KMOD_CAPS | KMOD_LSHIFT, 0x42},
        {KMOD_LSHIFT | KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT, 0x0F},
    };
    for (const Case& c : cases) EXPECT_EQ(sdl_host::shift_flags(c.mod), c.flags) << c.mod;
}

}  // namespace
