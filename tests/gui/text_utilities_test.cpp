// Graphic text, the tick clock, keyboard state, string editing and the beep.
#include <cstring>
#include <string>

#include "gui_fixture.h"
#include "pc/dos.h"

namespace {

using gui_test::GuiTest;

TEST_F(GuiTest, GprintfStepsByTextHeightPlusTwoInItsDirection) {
    struct Case {
        int direction;
        int charsize;
        const char* format;
        // Expected step per call: 8 * charsize + 2 pixels, so size 3 gives 26 and size 2 gives 18.
        // Horizontal text moves y, vertical text moves x.
        int dx;
        int dy;
    } cases[] = {
        {HORIZ_DIR, 1, "line", 0, 10}, {HORIZ_DIR, 3, "big", 0, 26},
        {HORIZ_DIR, 1, "", 0, 10},  // an empty text still moves on
        {VERT_DIR, 1, "up", 10, 0},    {VERT_DIR, 2, "up", 18, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " size " + std::to_string(c.charsize));
        settextstyle(DEFAULT_FONT, c.direction, c.charsize);
        // The steps in the table hold only for a font 8 pixels high at size 1, so a different
        // height stops the test here.
        ASSERT_EQ(textheight("X"), 8 * c.charsize);
        int16_t x = 100;
        int16_t y = 100;
        for (int line = 1; line <= 3; ++line) {
            // No format in the table has a conversion, so the trailing 0 is never printed.
            gprintf(&x, &y, c.format, 0);
            EXPECT_EQ(x, 100 + line * c.dx);
            EXPECT_EQ(y, 100 + line * c.dy);
        }
    }
}

TEST_F(GuiTest, GprintfDrawsAtThePositionBeforeItMoves) {
    setcolor(WHITE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    int16_t x = 40;
    int16_t y = 40;
    gprintf(&x, &y, "%s", "\xDB");  // a full block
    gprintf(&x, &y, "%d", 8);
    // The 8 by 8 block covers 40 to 47 both ways, so these two pixels are its opposite corners.
    EXPECT_EQ(getpixel(40, 40), WHITE);
    EXPECT_EQ(getpixel(47, 47), WHITE);
    EXPECT_EQ(getpixel(40, 49), BLACK);  // the two-pixel gap
    // Two steps of 10 from 40.
    EXPECT_EQ(y, 60);

    // gprintc leaves the caller's position as it was; a second text lands on the first.
    int16_t cx = 200;
    int16_t cy = 200;
    gprintc(&cx, &cy, "%s", "\xDB");
    // The new colour tells the two blocks apart: had the first call moved cy, the second would
    // land lower and the pixel below would stay white.
    setcolor(RED);
    gprintc(&cx, &cy, "%s", "\xDB");
    EXPECT_EQ(cx, 200);
    EXPECT_EQ(cy, 200);
    EXPECT_EQ(getpixel(203, 203), RED);
}

TEST_F(GuiTest, TextsLongerThan139CharactersAreCut) {
    setcolor(WHITE);
    // Right-justified text ends at column 639 whatever its length, so the last kept characters
    // stay on the screen while the start runs off the left.
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    // What the last three kept characters look like, drawn alone.
    outtextxy(639, 0, "AAB");
    // 136 + 3 makes exactly 139 characters. A later cut would let a C into the compared columns,
    // an earlier one would lose the B.
    std::string long_text = std::string(136, 'A') + "AAB" + std::string(300, 'C');
    gprintxy(639, 100, "%s", long_text.c_str());
    int16_t x = 639;
    int16_t y = 200;
    gprintf(&x, &y, "%s%d", long_text.c_str(), 12345);
    int16_t cx = 639;
    int16_t cy = 300;
    gprintc(&cx, &cy, "%s", long_text.c_str());
    for (int row = 0; row < 8; ++row) {
        // Three characters of 8 pixels: columns 616 to 639.
        for (int col = 639 - 23; col <= 639; ++col) {
            unsigned expected = getpixel(col, row);
            ASSERT_EQ(getpixel(col, 100 + row), expected) << col << "," << row;
            ASSERT_EQ(getpixel(col, 200 + row), expected) << col << "," << row;
            ASSERT_EQ(getpixel(col, 300 + row), expected) << col << "," << row;
        }
    }
}

TEST(StringEditing, StrdelAndStrinsStayInsideTheirBuffers) {
    struct Case {
        const char* before;
        char op;  // 'd' strdel, 'i' strins
        // strdel counts characters from 1, strins takes the index to insert before, from 0: on
        // "abc", position 1 deletes the a but inserts after it. A position outside the text
        // changes nothing.
        int pos;
        char ch;
        const char* after;
    } cases[] = {
        {"abc", 'd', 1, 0, "bc"},     {"abc", 'd', 2, 0, "ac"},     {"abc", 'd', 3, 0, "ab"},
        {"abc", 'd', 0, 0, "abc"},    {"abc", 'd', 4, 0, "abc"},    {"abc", 'd', -7, 0, "abc"},
        {"", 'd', 1, 0, ""},          {"a", 'd', 1, 0, ""},         {"abc", 'i', 0, 'x', "xabc"},
        {"abc", 'i', 1, 'x', "axbc"}, {"abc", 'i', 3, 'x', "abcx"}, {"", 'i', 0, 'x', "x"},
        {"abc", 'i', 4, 'x', "abc"},  {"abc", 'i', -1, 'x', "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + c.op + " " + std::to_string(c.pos));
        char buffer[8] = {};
        std::strcpy(buffer, c.before);
        char* result = c.op == 'd' ? strdel(buffer, c.pos) : strins(buffer, c.pos, c.ch);
        EXPECT_EQ(result, buffer);
        EXPECT_STREQ(buffer, c.after);
    }
}

TEST(StringEditing, StrinsRefusesATailLongerThanItsTemporary) {
    // 81 characters after the index still fit; 82 do not.
    char fits[100] = {};
    // The zeroed array supplies the terminator, and its spare bytes take the inserted character.
    std::memset(fits, 'a', 81);
    strins(fits, 0, 'x');
    EXPECT_EQ(std::strlen(fits), 82u);
    EXPECT_EQ(fits[0], 'x');

    char too_long[100] = {};
    std::memset(too_long, 'a', 82);
    strins(too_long, 0, 'x');
    // A refused insertion leaves the whole text as it was, not a shortened one.
    EXPECT_EQ(std::string(too_long), std::string(82, 'a'));
    strins(too_long, 1, 'x');  // the tail is now 81: accepted
    EXPECT_EQ(too_long[1], 'x');
}

TEST_F(GuiTest, DlayWaitsWholeTicksAndNeverForANonPositiveCount) {
    for (int n : {0, -1, -32768}) {
        SCOPED_TRACE(n);
        uint64_t before = headless::now_us();
        dlay(n);
        // Just over one tick of about 54.9 ms, so a wait of a whole tick or more would normally
        // show.
        EXPECT_LT(headless::now_us() - before, 55000u);
    }
    for (int n : {1, 5, 18}) {
        SCOPED_TRACE(n);
        uint32_t start = getticks();
        dlay(n);
        uint32_t elapsed = getticks() - start;
        EXPECT_GE(elapsed, static_cast<uint32_t>(n));
        // The wait can begin partway through a tick, so one more than asked for may be counted.
        EXPECT_LE(elapsed, static_cast<uint32_t>(n) + 1);
    }
}

TEST_F(GuiTest, DlayAcrossMidnightEnds) {
    // Reaching midnight takes up to 86400 simulated seconds, so the idle limit is raised above
    // that. The first loop's 10-second steps are about 182 ticks each, so it stops short of
    // midnight. Overshooting would wrap the count and cost another day.
    headless::set_idle_limit_us(uint64_t{200000} * 1000000);
    while (getticks() < ticks_per_day - 400) delay(10000);
    while (getticks() < ticks_per_day - 2) delay(10);
    uint32_t before = getticks();
    dlay(10);
    uint32_t after = getticks();
    // Starting at most 2 ticks before midnight, a wait of 10 must cross it, so a plain subtraction
    // would not give the elapsed time.
    EXPECT_LT(after, before);  // the count went round
    EXPECT_GE(ticks_between(before, after), 10u);
    EXPECT_LE(ticks_between(before, after), 11u);
}

TEST(TickArithmetic, TicksBetweenCountsAcrossMidnight) {
    EXPECT_EQ(ticks_between(100, 110), 10u);
    // Three ticks up to midnight and two after it.
    EXPECT_EQ(ticks_between(ticks_per_day - 3, 2), 5u);
    EXPECT_EQ(ticks_between(ticks_per_day - 1, 0), 1u);
    // Equal counts mean no time passed, not a whole day.
    EXPECT_EQ(ticks_between(7, 7), 0u);
}

TEST_F(GuiTest, ShiftKeysReadTheirOwnFlagBits) {
    struct Case {
        // Bit 3 is Alt, bit 2 Ctrl, bit 1 left Shift and bit 0 right Shift: 0x0A is 8 + 2, Alt
        // with left Shift. The upper four bits must not register as any of these keys.
        uint8_t flags;
        int alt, ctrl, lshift, rshift;
    } cases[] = {
        {0x00, 0, 0, 0, 0}, {0x0A, 1, 0, 1, 0}, {0x05, 0, 1, 0, 1},
        {0x0F, 1, 1, 1, 1}, {0xF0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        headless::set_shift_flags(c.flags);
        // The results are compared with 1, so returning the masked bit itself, such as 8 for Alt,
        // would fail.
        EXPECT_EQ(altkey(), c.alt);
        EXPECT_EQ(ctrlkey(), c.ctrl);
        EXPECT_EQ(lshiftkey(), c.lshift);
        EXPECT_EQ(rshiftkey(), c.rshift);
    }
}

TEST_F(GuiTest, FlushkeysEmptiesTheKeyboardBuffer) {
    flushkeys();  // nothing waiting: returns at once
    EXPECT_EQ(kbhit(), 0);
    headless::key('a');
    headless::key('b');
    headless::key(0, 0x48);  // an arrow: two codes
    ASSERT_NE(kbhit(), 0);
    flushkeys();
    // Taking only the arrow's leading 0 would leave its scan code waiting, to be read as an
    // ordinary character.
    EXPECT_EQ(kbhit(), 0);
}

TEST_F(GuiTest, VideoModeComesFromTheBiosDataArea) {
    // The fixture's screen is BIOS mode 0x12, 640 by 480 in 16 colours; the switch below goes to
    // 0x13, 320 by 200 in 256.
    EXPECT_EQ(static_cast<uint8_t>(getvidmode()), 0x12);
    Screen().VGA_200_256();
    EXPECT_EQ(static_cast<uint8_t>(getvidmode()), 0x13);
}

TEST_F(GuiTest, BeepPlaysTwoTonesOfAHundredMillisecondsEach) {
    uint64_t start = headless::now_us();
    beep();
    const auto& timeline = headless::speaker_timeline();
    ASSERT_GE(timeline.size(), 3u);
    // The timeline may hold earlier entries, so the beep is read from its end: two tones and the
    // silence that ends the second.
    const auto* tones = &timeline[timeline.size() - 3];
    EXPECT_NEAR(tones[0].freq_hz, 440, 1);
    // The timer divides its clock by a whole number, so a pitch is seldom exact: 1193181 / 880 is
    // cut to 1355, which sounds at about 880.6 Hz.
    EXPECT_NEAR(tones[1].freq_hz, 880, 1);
    EXPECT_EQ(tones[2].freq_hz, 0u);
    // Shows that the three entries belong to this beep and not to an earlier sound.
    EXPECT_GE(tones[0].time_us, start);
    EXPECT_NEAR(static_cast<double>(tones[1].time_us - tones[0].time_us), 100000, 1000);
    EXPECT_NEAR(static_cast<double>(tones[2].time_us - tones[1].time_us), 100000, 1000);
}

}  // namespace
