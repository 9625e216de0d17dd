// Browser key presses as the PC keyboard delivers them.
#include "hosts/web/dom_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using web_host::Modifiers;
using web_host::pc_key;
using web_host::PcKey;

constexpr Modifiers kNone{};
constexpr Modifiers kShift{true, false, false};
constexpr Modifiers kCtrl{false, true, false};
constexpr Modifiers kAlt{false, false, true};
constexpr Modifiers kAltGr{false, true, true};

TEST(DomKeys, PressesDeliverWhatAPcKeyboardDoes) {
    struct Case {
        const char* key;
        const char* code;
        Modifiers mods;
        std::optional<PcKey> expected;
    };
    const Case cases[] = {
        // Typed characters, with the scan code of the key that typed them.
        {"a", "KeyA", kNone, PcKey{'a', 0x1E}},
        {"A", "KeyA", kShift, PcKey{'A', 0x1E}},
        {"z", "KeyY", kNone, PcKey{'z', 0x15}},  // a German layout: the character counts
        {"7", "Digit7", kNone, PcKey{'7', 0x08}},
        {"0", "Digit0", kNone, PcKey{'0', 0x0B}},
        {"7", "Numpad7", kNone, PcKey{'7', 0x47}},  // Num Lock on
        {" ", "Space", kNone, PcKey{' ', 0x39}},
        {"\xC3\xA9", "Digit2", kNone, PcKey{0x82, 0x03}},  // é on a French layout
        {"@", "KeyQ", kAltGr, PcKey{'@', 0x10}},           // AltGr types its character
        {"\xE2\x82\xAC", "KeyE", kAltGr, std::nullopt},    // € is not in the code page
        // Keys that type no text.
        {"Enter", "Enter", kNone, PcKey{13, 0x1C}},
        {"Enter", "NumpadEnter", kCtrl, PcKey{10, 0x1C}},
        {"Escape", "Escape", kNone, PcKey{27, 0x01}},
        {"Backspace", "Backspace", kNone, PcKey{8, 0x0E}},
        {"Backspace", "Backspace", kCtrl, PcKey{127, 0x0E}},
        {"Tab", "Tab", kNone, PcKey{9, 0x0F}},
        {"Tab", "Tab", kShift, PcKey{0, 0x0F}},
        // Extended keys: 0 and the scan code; a keypad key with Num Lock off acts as the
        // key it names.
        {"ArrowUp", "ArrowUp", kNone, PcKey{0, 0x48}},
        {"ArrowLeft", "ArrowLeft", kCtrl, PcKey{0, 0x73}},
        {"Home", "Numpad7", kNone, PcKey{0, 0x47}},
        {"End", "End", kNone, PcKey{0, 0x4F}},
        {"Delete", "NumpadDecimal", kNone, PcKey{0, 0x53}},
        {"Insert", "Insert", kNone, PcKey{0, 0x52}},
        {"PageDown", "PageDown", kCtrl, PcKey{0, 0x76}},
        {"F1", "F1", kNone, PcKey{0, 0x3B}},
        {"F10", "F10", kShift, PcKey{0, 0x5D}},
        {"F11", "F11", kNone, PcKey{0, 0x85}},
        {"F12", "F12", kAlt, PcKey{0, 0x8C}},
        {"F5", "F5", kCtrl, PcKey{0, 0x62}},
        // Ctrl with a letter: its control code.
        {"c", "KeyC", kCtrl, PcKey{3, 0x2E}},
        {"Z", "KeyZ", {true, true, false}, PcKey{26, 0x2C}},
        {"1", "Digit1", kCtrl, std::nullopt},
        // Nothing: modifiers alone, dead keys, names the PC has no key for.
        {"Shift", "ShiftLeft", kShift, std::nullopt},
        {"Control", "ControlLeft", kCtrl, std::nullopt},
        {"Dead", "BracketLeft", kNone, std::nullopt},
        {"Unidentified", "", kNone, std::nullopt},
        {"AudioVolumeUp", "AudioVolumeUp", kNone, std::nullopt},
        {"F13", "F13", kNone, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.code);
        EXPECT_EQ(pc_key(c.key, c.code, c.mods), c.expected);
    }
}

TEST(DomKeys, OnlyOneWholeCharacterIsText) {
    using web_host::single_character;
    EXPECT_EQ(single_character("q"), U'q');
    EXPECT_EQ(single_character("\xC3\xBC"), U'\u00FC');
    EXPECT_EQ(single_character("\xE2\x96\xA0"), U'\u25A0');
    EXPECT_EQ(single_character("\xF0\x9F\x98\x80"), U'\U0001F600');
    for (const char* not_one : {"", "ab", "Enter", "\xC3", "\xA9", "\xC0\xAF", "\xE0\x80\xAF",
                                "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3\xBCx"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(not_one)));
        EXPECT_EQ(single_character(not_one), std::nullopt);
    }
}

TEST(DomKeys, ScanCodesOfTheWholeKeyboard) {
    using web_host::pc_scan_code;
    const std::pair<const char*, uint8_t> cases[] = {
        {"Escape", 0x01},
        {"Digit1", 0x02},
        {"Digit9", 0x0A},
        {"Minus", 0x0C},
        {"KeyQ", 0x10},
        {"KeyP", 0x19},
        {"KeyM", 0x32},
        {"ShiftRight", 0x36},
        {"F1", 0x3B},
        {"F10", 0x44},
        {"F11", 0x57},
        {"F12", 0x58},
        {"Numpad5", 0x4C},
        {"NumpadAdd", 0x4E},
        {"IntlBackslash", 0x56},
        {"AltRight", 0x38},
        {"Key", 0},
        {"Keya", 0},
        {"Digit", 0},
        {"F0", 0},
        {"F13", 0},
        {"MetaLeft", 0},
        {"", 0},
    };
    for (const auto& [code, scan] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(pc_scan_code(code), scan);
    }
}

// Left and right Shift apart, as the BIOS keeps them; a release missed while the page had
// no focus is put right by the next event's own state.
TEST(DomKeys, ShiftFlagsFollowTheKeys) {
    using web_host::HeldModifiers;
    using web_host::shift_flags;
    using web_host::track_modifiers;
    HeldModifiers held;
    track_modifiers(held, "ShiftRight", true, kShift);
    EXPECT_EQ(shift_flags(held), 0x01);
    track_modifiers(held, "ShiftLeft", true, kShift);
    EXPECT_EQ(shift_flags(held), 0x03);
    track_modifiers(held, "ShiftRight", false, kShift);
    EXPECT_EQ(shift_flags(held), 0x02);
    track_modifiers(held, "ControlLeft", true, {true, true, false});
    EXPECT_EQ(shift_flags(held), 0x06);
    track_modifiers(held, "AltLeft", true, {true, true, true});
    EXPECT_EQ(shift_flags(held), 0x0E);
    // Everything let go elsewhere: the next press says no modifier is down.
    track_modifiers(held, "KeyA", true, kNone);
    EXPECT_EQ(shift_flags(held), 0x00);
    // Shift held when the page gained focus: known only from the event's state.
    track_modifiers(held, "KeyB", true, kShift);
    EXPECT_EQ(shift_flags(held), 0x02);
}

}  // namespace
