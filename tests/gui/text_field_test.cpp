// Gstring: the key table, the caret's blink and its one clock for every field, the input
// loops and their endings, the frame's hit area, and what show draws.
#include <cstring>
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "pc/dos.h"

namespace {

using gui_test::visible_pixel;
using gui_test::visible_pixels;

constexpr int fx = 100;  // the field under test: ten characters at (100, 100)
constexpr int fy = 100;

// Extended keys: 0, then the scan code.
constexpr uint8_t up = 72, down = 80, left = 75, right = 77, home = 71, end = 79, del = 83, f1 = 59;

class TextFieldTest : public gui_test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, 639, 479);
        the_mouse.arm();
        headless::move(600, 460);
    }

    std::size_t tones() { return headless::speaker_timeline().size(); }

    // Whether the caret's line shows at column cx: its rows above and below the letters.
    static bool caret_at(const Gstring& f, int cx) {
        return visible_pixel(cx, f.y - 6) == f.text_color &&
               visible_pixel(cx, f.y + 5) == f.text_color;
    }

    static void place_index(Gstring& f, int i) {
        f.insert_pos = static_cast<int16_t>(f.x + i);
        f.caret_x = static_cast<int16_t>(f.x + 8 * i - 1);
    }
};

// The text area of a field, with the given columns left out (where carets may be).
std::vector<int> text_area(const Gstring& f, std::vector<int> skip_columns) {
    std::vector<int> area;
    for (int y = f.y - 7; y <= f.y + 6; ++y) {
        for (int x = f.x - 2; x <= f.x + f.width + 2; ++x) {
            bool skipped = false;
            for (int c : skip_columns) skipped |= c == x;
            area.push_back(skipped ? -1 : visible_pixel(x, y));
        }
    }
    return area;
}

TEST_F(TextFieldTest, EachKeyEditsTheTextAsItsRowSays) {
    enum Flag { none, enter, escape, up_flag, down_flag };
    // n: nothing drawn; r: the text drawn again, the caret left where it was; c: the
    // caret drawn at the new index, then the text.
    struct Case {
        const char* name;
        uint8_t code, scan;
        int upper;
        const char* before;
        int index_before;
        const char* after;
        int index_after;
        bool beep;
        Flag flag;
        char drawn;
    } cases[] = {
        {"Enter", 13, 0, 0, "abc", 1, "abc", 1, false, enter, 'n'},
        {"Escape", 27, 0, 0, "abc", 1, "abc", 1, false, escape, 'n'},
        {"Up", 0, up, 0, "abc", 1, "abc", 1, false, up_flag, 'r'},
        {"Down", 0, down, 0, "abc", 1, "abc", 1, false, down_flag, 'r'},
        {"Left", 0, left, 0, "abc", 2, "abc", 1, false, none, 'c'},
        {"Left at the start", 0, left, 0, "abc", 0, "abc", 0, false, none, 'c'},
        {"Right", 0, right, 0, "abc", 1, "abc", 2, false, none, 'c'},
        {"Right at the end", 0, right, 0, "abc", 3, "abc", 3, false, none, 'r'},
        {"Right onto the last place", 0, right, 0, "abcdefghij", 9, "abcdefghij", 10, false, none,
         'c'},
        {"Home", 0, home, 0, "abc", 2, "abc", 0, false, none, 'c'},
        {"End", 0, end, 0, "abc", 0, "abc", 3, false, none, 'c'},
        {"End of a full field", 0, end, 0, "abcdefghij", 2, "abcdefghij", 10, false, none, 'c'},
        {"Delete", 0, del, 0, "abc", 1, "ac", 1, false, none, 'c'},
        {"Delete the first", 0, del, 0, "abc", 0, "bc", 0, false, none, 'c'},
        {"Delete at the end", 0, del, 0, "abc", 3, "abc", 3, true, none, 'r'},
        {"Delete in an empty field", 0, del, 0, "", 0, "", 0, true, none, 'r'},
        {"Backspace at the end", 8, 0, 0, "abc", 3, "ab", 2, false, none, 'c'},
        {"Backspace inside", 8, 0, 0, "abc", 1, "bc", 0, false, none, 'c'},
        {"Backspace at the start", 8, 0, 0, "abc", 0, "abc", 0, true, none, 'r'},
        {"Backspace in an empty field", 8, 0, 0, "", 0, "", 0, true, none, 'r'},
        {"another extended key", 0, f1, 0, "abc", 1, "abc", 1, false, none, 'r'},
        {"a character at the end", 'x', 0, 0, "abc", 3, "abcx", 4, false, none, 'c'},
        {"a character inside", 'x', 0, 0, "abc", 1, "axbc", 2, false, none, 'c'},
        {"a character at the start", 'x', 0, 0, "abc", 0, "xabc", 1, false, none, 'c'},
        {"into an empty field", 'x', 0, 0, "", 0, "x", 1, false, none, 'c'},
        {"the tenth character", 'j', 0, 0, "abcdefghi", 9, "abcdefghij", 10, false, none, 'c'},
        {"an eleventh character", 'k', 0, 0, "abcdefghij", 10, "abcdefghij", 10, true, none, 'r'},
        {"into a full field", 'k', 0, 0, "abcdefghij", 3, "abcdefghij", 3, true, none, 'r'},
        {"Tab", 9, 0, 0, "ab", 2, "ab\t", 3, false, none, 'c'},
        {"another control code", 1, 0, 0, "ab", 1,
         "a\x01"
         "b",
         2, false, none, 'c'},
        {"upper-cased", 'a', 0, 1, "", 0, "A", 1, false, none, 'c'},
        {"upper-cased z", 'z', 0, 1, "ab", 1, "aZb", 2, false, none, 'c'},
        {"a capital kept", 'Q', 0, 1, "", 0, "Q", 1, false, none, 'c'},
        {"a digit kept", '5', 0, 1, "", 0, "5", 1, false, none, 'c'},
        {"punctuation kept", '!', 0, 1, "", 0, "!", 1, false, none, 'c'},
        {"an accented letter kept", 0x82, 0, 1, "", 0, "\x82", 1, false, none, 'c'},
        {"uppercase 2 converts nothing", 'a', 0, 2, "", 0, "a", 1, false, none, 'c'},
        {"uppercase 0 converts nothing", 'a', 0, 0, "", 0, "a", 1, false, none, 'c'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gstring f;
        f.init(fx, fy, 10, c.upper);
        f.preset(c.before);
        f.show();
        place_index(f, c.index_before);
        f.showcurs();  // the caret as a blink would have left it: drawn
        int old_caret = f.caret_x;
        std::vector<uint8_t> screen_before = visible_pixels();
        std::size_t tones_before = tones();

        // The caret is not due to change during the step.
        Gstring::blink_started = 1;
        Gstring::blink_time = getticks();
        headless::key(c.code, c.scan);
        f.input();

        EXPECT_STREQ(f.getstring(), c.after);
        EXPECT_EQ(f.insert_pos - f.x, c.index_after);
        EXPECT_EQ(f.caret_x, f.x + 8 * c.index_after - 1);
        EXPECT_EQ(tones() > tones_before, c.beep);
        EXPECT_EQ(f.returnhit(), c.flag == enter);
        EXPECT_EQ(f.escapehit(), c.flag == escape);
        EXPECT_EQ(f.uparrowhit(), c.flag == up_flag);
        EXPECT_EQ(f.dnarrowhit(), c.flag == down_flag);
        EXPECT_EQ(f.tabhit(), 0);
        EXPECT_EQ(f.caret_on, 1);

        if (c.drawn == 'n') {
            EXPECT_EQ(visible_pixels(), screen_before);
            continue;
        }
        int caret_now = c.drawn == 'c' ? f.caret_x : old_caret;
        EXPECT_TRUE(caret_at(f, caret_now));
        if (caret_now != old_caret) {
            EXPECT_FALSE(caret_at(f, old_caret));
        }
        // Apart from the carets, the text area shows the new text and nothing else.
        std::vector<int> got = text_area(f, {old_caret, f.caret_x});
        Gstring reference;
        reference.init(fx, fy, 10, 0);
        reference.preset(c.after);
        reference.show();
        EXPECT_EQ(got, text_area(reference, {old_caret, f.caret_x}));
    }
}

TEST_F(TextFieldTest, CapacityAndPresetAreHeldToTheField) {
    Gstring wide;
    wide.init(10, 200, 100, 0);
    EXPECT_EQ(wide.width, 81 * 8 + 2);
    std::string long_text(120, 'w');
    wide.preset(long_text.c_str());
    EXPECT_EQ(std::strlen(wide.getstring()), 81u);

    Gstring f;
    f.init(fx, fy, 10, 0);
    EXPECT_EQ(f.width, 82);
    f.preset("a text longer than ten");
    EXPECT_STREQ(f.getstring(), "a text lon");
    EXPECT_EQ(f.isshown(), 0);  // preset draws nothing

    // After show the caret goes to the end, or before the last character of a full text.
    struct Case {
        const char* text;
        int index;
    } cases[] = {{"", 0}, {"abc", 3}, {"abcdefghi", 9}, {"abcdefghij", 9}};
    for (const Case& c : cases) {
        f.preset(c.text);
        f.show();
        EXPECT_EQ(f.insert_pos - f.x, c.index) << c.text;
        EXPECT_EQ(f.caret_x, f.x + 8 * c.index - 1) << c.text;
        EXPECT_EQ(f.isshown(), 1);
    }

    // A field made while a larger text size was current is wider, but never holds more
    // than its buffer.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 4);
    Gstring big;
    big.init(10, 300, 60, 0);
    EXPECT_EQ(big.width, 60 * 32 + 2);
    big.preset(long_text.c_str());
    EXPECT_EQ(std::strlen(big.getstring()), 81u);
}

TEST_F(TextFieldTest, InitAndResetLeaveAnEmptyFieldInTheDefaultColours) {
    Gstring f;
    EXPECT_EQ(f.tabhit(), 0);
    f.init(fx, fy, 10, 1);
    EXPECT_EQ(f.insert_pos, fx);
    EXPECT_EQ(f.caret_x, fx - 1);
    EXPECT_EQ(f.caret_on, 1);
    EXPECT_EQ(f.text_color, BLACK);
    EXPECT_EQ(f.fill_color, LIGHTGRAY);
    f.setincolors(WHITE, RED);
    f.preset("abc");
    f.show();
    headless::key(0, up);
    f.input();
    ASSERT_EQ(f.uparrowhit(), 1);

    f.reset();
    EXPECT_STREQ(f.getstring(), "");
    EXPECT_EQ(f.isshown(), 0);
    EXPECT_EQ(f.uparrowhit(), 0);
    EXPECT_EQ(f.insert_pos, fx);
    EXPECT_EQ(f.caret_x, fx - 1);
    EXPECT_EQ(f.caret_on, 1);
    EXPECT_EQ(f.text_color, BLACK);
    EXPECT_EQ(f.fill_color, LIGHTGRAY);
    EXPECT_EQ(f.width, 82);
    EXPECT_EQ(f.uppercase, 1);
    EXPECT_EQ(f.x, fx);
    EXPECT_EQ(f.y, fy);
}

TEST_F(TextFieldTest, ShowDrawsASunkFrameAroundTheTextInItsColours) {
    Gstring f;
    f.init(fx, fy, 10, 0);
    f.setincolors(WHITE, RED);
    f.preset("HI");
    f.show();
    // The panel: (96, 91) to (186, 109), dark above and left, white below and right.
    EXPECT_EQ(visible_pixel(96, 91), DARKGRAY);
    EXPECT_EQ(visible_pixel(150, 91), DARKGRAY);
    EXPECT_EQ(visible_pixel(96, 105), DARKGRAY);
    EXPECT_EQ(visible_pixel(186, 95), WHITE);
    EXPECT_EQ(visible_pixel(150, 109), WHITE);
    EXPECT_EQ(visible_pixel(97, 92), LIGHTGRAY);
    EXPECT_EQ(visible_pixel(185, 108), LIGHTGRAY);
    EXPECT_EQ(visible_pixel(95, 100), BLUE);
    EXPECT_EQ(visible_pixel(150, 110), BLUE);
    // The text area (98, 93) to (184, 106) in the fill colour, the text in white.
    EXPECT_EQ(visible_pixel(98, 93), RED);
    EXPECT_EQ(visible_pixel(184, 106), RED);
    EXPECT_EQ(visible_pixel(97, 93), LIGHTGRAY);
    EXPECT_EQ(visible_pixel(98, 107), LIGHTGRAY);
    int ink = 0;
    for (int y = fy - 7; y <= fy + 6; ++y) {
        for (int x = fx; x < fx + 16; ++x) ink += visible_pixel(x, y) == WHITE;
        for (int x = fx + 16; x <= fx + 84; ++x) EXPECT_EQ(visible_pixel(x, y), RED);
    }
    EXPECT_GT(ink, 10);
}

TEST_F(TextFieldTest, CaretIsDrawnOnTheWholeScreenAndLeavesTheCallersViewportAndColour) {
    Gstring f;
    f.init(fx, fy, 10, 0);
    f.setincolors(RED, YELLOW);
    f.preset("abc");
    f.show();  // caret column 123
    // The caller works in a viewport of its own, which holds the caret's place relative to it.
    setviewport(200, 150, 500, 400, 1);
    const int column = f.caret_x;
    struct Step {
        const char* name;
        void (Gstring::*draw)();
        int caret_colour;
    } steps[] = {{"show", &Gstring::showcurs, RED}, {"hide", &Gstring::hidecurs, YELLOW}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        (f.*s.draw)();
        for (int y = fy - 6; y <= fy + 6; ++y) {
            EXPECT_EQ(visible_pixel(column, y), s.caret_colour) << y;
            EXPECT_EQ(visible_pixel(200 + column, 150 + y), BLUE) << y;
        }
        viewporttype vp{};
        getviewsettings(&vp);
        EXPECT_EQ(vp.left, 200);
        EXPECT_EQ(vp.top, 150);
        EXPECT_EQ(vp.right, 500);
        EXPECT_EQ(vp.bottom, 400);
        EXPECT_EQ(vp.clip, 1);
        // Text drawn next comes out in the text colour, also after an erase.
        EXPECT_EQ(getcolor(), RED);
    }
}

TEST_F(TextFieldTest, HitIsInsideTheFrameWithEveryBorderOutside) {
    Gstring f;
    f.init(fx, fy, 10, 0);
    struct Probe {
        int x, y, hit;
    } probes[] = {
        {97, 92, 1},   {185, 109, 1}, {140, 100, 1}, {96, 100, 0},
        {186, 100, 0}, {140, 91, 0},  {140, 110, 0}, {300, 300, 0},
    };
    for (Probe p : probes) {
        headless::move(p.x, p.y);
        EXPECT_EQ(f.hit(), p.hit) << p.x << "," << p.y;
    }
}

// Steps the field with no key until the tick count reaches `until`, noting each change of
// the caret's phase with the tick it happened at.
std::vector<std::pair<uint32_t, int>> blink_until(Gstring& f, uint32_t until) {
    std::vector<std::pair<uint32_t, int>> changes;
    int phase = f.caret_on;
    while (getticks() < until) {
        f.input();
        if (f.caret_on != phase) {
            phase = f.caret_on;
            changes.push_back({Gstring::blink_time, phase});
        }
    }
    return changes;
}

TEST_F(TextFieldTest, CaretChangesEveryFiveTicks) {
    Gstring f;
    f.init(fx, fy, 10, 0);
    f.preset("abc");
    f.input();  // draws the field and starts the clock
    EXPECT_EQ(f.isshown(), 1);
    EXPECT_EQ(Gstring::blink_started, 1);
    uint32_t start = Gstring::blink_time;
    EXPECT_EQ(start, getticks());
    int column = f.caret_x;
    // Counted as drawn at first, though it is not: the first change erases.
    EXPECT_FALSE(caret_at(f, column));
    auto changes = blink_until(f, start + 21);
    ASSERT_EQ(changes.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(changes[k].first, start + 5 * (k + 1)) << k;
        EXPECT_EQ(changes[k].second, k % 2) << k;
    }
    EXPECT_TRUE(caret_at(f, column));
    blink_until(f, start + 26);
    EXPECT_FALSE(caret_at(f, column));
}

TEST_F(TextFieldTest, TwoFieldsShareOneBlinkClock) {
    Gstring a;
    Gstring b;
    a.init(fx, fy, 10, 0);
    b.init(fx, fy + 40, 10, 0);
    a.input();
    uint32_t start = Gstring::blink_time;
    blink_until(a, start + 3);
    // b takes over the phase a left: its first change comes 5 ticks after a's clock began.
    auto changes = blink_until(b, start + 11);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first, start + 5);
    EXPECT_EQ(changes[1].first, start + 10);
    EXPECT_EQ(a.caret_on, 1);  // a was not stepped meanwhile
    // Back on a, the next change comes at the shared clock's time, not 5 ticks from now.
    changes = blink_until(a, start + 16);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, start + 15);
}

TEST_F(TextFieldTest, GetInputEndsOnEnterOrEscapeOnly) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint8_t, uint8_t>> keys;
        const char* text;
        int enter, escape, up_flag, down_flag;
    } cases[] = {
        {"typed, then Enter", {{'h', 0}, {'i', 0}, {13, 0}}, "hi", 1, 0, 0, 0},
        {"Escape", {{'h', 0}, {27, 0}}, "h", 0, 1, 0, 0},
        {"Up and Down go on", {{0, up}, {'a', 0}, {0, down}, {13, 0}}, "a", 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gstring f;
        f.init(fx, fy, 10, 0);
        for (const auto& k : c.keys) {
            headless::after(100000, [k] { headless::key(k.first, k.second); });
        }
        f.get_input();
        EXPECT_STREQ(f.getstring(), c.text);
        EXPECT_EQ(f.returnhit(), c.enter);
        EXPECT_EQ(f.escapehit(), c.escape);
        EXPECT_EQ(f.uparrowhit(), c.up_flag);
        EXPECT_EQ(f.dnarrowhit(), c.down_flag);
        EXPECT_FALSE(caret_at(f, f.caret_x)) << "the caret is taken away";
    }
}

TEST_F(TextFieldTest, GetFormInputEndsOnUpOrDownWithTheTextUnchanged) {
    struct Case {
        uint8_t code, scan;
        int enter, escape, up_flag, down_flag;
    } cases[] = {
        {0, up, 0, 0, 1, 0},
        {0, down, 0, 0, 0, 1},
        {13, 0, 1, 0, 0, 0},
        {27, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scan + 1000 * c.code);
        Gstring f;
        f.init(fx, fy, 10, 0);
        f.preset("form");
        headless::after(100000, [] { headless::key(0, left); });
        headless::after(100000, [&c] { headless::key(c.code, c.scan); });
        headless::after(100000, [] { headless::key('z', 0); });  // never read
        f.get_form_input();
        EXPECT_STREQ(f.getstring(), "form");
        EXPECT_EQ(f.insert_pos - f.x, 3);
        EXPECT_EQ(f.returnhit(), c.enter);
        EXPECT_EQ(f.escapehit(), c.escape);
        EXPECT_EQ(f.uparrowhit(), c.up_flag);
        EXPECT_EQ(f.dnarrowhit(), c.down_flag);
        EXPECT_EQ(kbhit(), 0);
        while (!headless::script_done()) kbhit();
        flushkeys();
    }
}

TEST_F(TextFieldTest, GetFormMouseInputEndsOnTheLeftButton) {
    Gstring f;
    f.init(fx, fy, 10, 0);
    std::vector<uint8_t> before = visible_pixels();

    // Already down: no step at all, so the field is not even drawn.
    headless::press(1);
    uint64_t start = headless::now_us();
    f.get_form_mouse_input();
    EXPECT_LT(headless::now_us() - start, 1000u);
    EXPECT_EQ(f.isshown(), 0);
    EXPECT_EQ(visible_pixels(), before);
    headless::release(1);
    while (the_mouse.LBP()) {  // as a caller waits for the release before the next call
    }

    // Pressed while typing: the keys before it are in, the flags stay clear.
    headless::after(100000, [] { headless::key('o', 0); });
    headless::after(100000, [] { headless::key('k', 0); });
    headless::after(100000, [] { headless::press(1); });
    f.get_form_mouse_input();
    EXPECT_STREQ(f.getstring(), "ok");
    EXPECT_EQ(f.isshown(), 1);
    EXPECT_EQ(f.returnhit() + f.escapehit() + f.uparrowhit() + f.dnarrowhit(), 0);
}

}  // namespace
