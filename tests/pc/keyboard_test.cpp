// The keyboard: codes as getch gives them, the 15-key buffer, the shift flags.
#include <vector>

#include "pc/machine.h"
#include "pc_fixture.h"

namespace {

using Keyboard = pc_test::PcTest;

// Extended keys reach the program as two getch results, a 0 and then the scan code, so the length
// of `getch` is also the number of calls made for one key: Up is {0, 0x48}, two calls, while Enter
// is {13}, one.
TEST_F(Keyboard, GetchGivesCodePage437AndExtendedKeys) {
    struct Case {
        const char* name;
        uint8_t code, scan;
        std::vector<int> getch;
    };
    const Case cases[] = {
        {"letter", 'a', 0x1E, {'a'}},    {"capital", 'A', 0x1E, {'A'}},
        {"e acute", 0x82, 0x12, {0x82}}, {"u umlaut", 0x81, 0x16, {0x81}},
        {"Enter", 13, 0x1C, {13}},       {"Escape", 27, 0x01, {27}},
        {"Backspace", 8, 0x0E, {8}},     {"Tab", 9, 0x0F, {9}},
        {"Up", 0, 0x48, {0, 0x48}},      {"Down", 0, 0x50, {0, 0x50}},
        {"Left", 0, 0x4B, {0, 0x4B}},    {"Right", 0, 0x4D, {0, 0x4D}},
        {"Home", 0, 0x47, {0, 0x47}},    {"End", 0, 0x4F, {0, 0x4F}},
        {"Insert", 0, 0x52, {0, 0x52}},  {"Delete", 0, 0x53, {0, 0x53}},
        {"Page Up", 0, 0x49, {0, 0x49}}, {"Page Down", 0, 0x51, {0, 0x51}},
        {"F1", 0, 0x3B, {0, 0x3B}},      {"F10", 0, 0x44, {0, 0x44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kbhit(), 0);
        headless::key(c.code, c.scan);
        std::vector<int> got;
        for (size_t i = 0; i < c.getch.size(); ++i) {
            // kbhit has to stay nonzero between the 0 and the scan code too, or a program that
            // tests it before each getch would lose the second half.
            EXPECT_NE(kbhit(), 0) << "a getch would not wait";
            got.push_back(getch());
        }
        EXPECT_EQ(got, c.getch);
    }
    EXPECT_EQ(kbhit(), 0);
}

TEST_F(Keyboard, GetchWaitsForAKey) {
    // The key is scheduled before getch is called, because getch does not return until one
    // arrives.
    headless::at(250000, [] { headless::key('x', 0x2D); });
    EXPECT_EQ(getch(), 'x');
    EXPECT_GE(headless::now_us(), 250000u);
    // The wait may overshoot the key by less than 2 ms.
    EXPECT_LT(headless::now_us(), 250000u + 2000);
}

TEST_F(Keyboard, AFullBufferDropsKeysWithABeep) {
    // The codes run from 'a' to 'q'; the oldest fifteen, 'a' to 'o', are the ones kept.
    for (int i = 0; i < 17; ++i) headless::key(static_cast<uint8_t>('a' + i), 0x1E);
    // Fifteen keys fit; the sixteenth and seventeenth beep and are lost.
    const auto& timeline = headless::speaker_timeline();
    ASSERT_GE(timeline.size(), 1u);
    EXPECT_GT(timeline[0].freq_hz, 500u);
    EXPECT_LT(timeline[0].freq_hz, 1200u);
    std::vector<int> got;
    while (kbhit()) got.push_back(getch());
    ASSERT_EQ(got.size(), 15u);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], 'a' + i);
    delay(300);  // the beep is short, and the speaker is silent afterwards
    // `timeline` is a reference, so it now shows the entry added during the delay. Two lost keys
    // give one tone and one end of tone, not two of each.
    ASSERT_EQ(timeline.size(), 2u);
    EXPECT_EQ(timeline[1].freq_hz, 0u);
    EXPECT_GE(timeline[1].time_us - timeline[0].time_us, 50000u);
    EXPECT_LE(timeline[1].time_us - timeline[0].time_us, 250000u);
    // The buffer works on after wrapping round.
    for (int round = 0; round < 3; ++round) {
        // Ten keys fit in the buffer each time, and three rounds put thirty through it, which
        // takes its positions past the end.
        for (int i = 0; i < 10; ++i) headless::key(static_cast<uint8_t>('0' + i), 0x0B);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(getch(), '0' + i);
    }
}

TEST_F(Keyboard, ShiftFlagsFollowTheHost) {
    headless::set_shift_flags(0x0A);  // Alt and left Shift
    EXPECT_EQ(peekb(0x40, 0x17), 0x0A);
    // Segment 0x40 starts at 0x400, so offset 0x17 there is linear address 0x417.
    EXPECT_EQ(peekb(0, 0x417), 0x0A) << "the same byte through segment 0";
    host::InputEvent e{};
    e.type = host::InputEvent::Type::FocusLost;
    headless::send(e);
    EXPECT_EQ(peekb(0x40, 0x17), 0) << "nothing is held once the window lost the focus";
}

TEST_F(Keyboard, TheBufferSitsInTheBiosDataArea) {
    // Offset 0x1A holds the head and 0x1C the tail; equal values mean empty, and each key takes
    // one word.
    EXPECT_EQ(peek(0x40, 0x1A), peek(0x40, 0x1C)) << "empty";
    headless::key('q', 0x10);
    EXPECT_EQ(peek(0x40, 0x1C) - peek(0x40, 0x1A), 2);
    // The head is itself an offset in segment 0x40. The word there has the scan code in its high
    // byte and the character in its low byte: 0x10 and 'q' (0x71) give 0x1071.
    EXPECT_EQ(peek(0x40, peek(0x40, 0x1A)), 0x1000 | 'q');
    EXPECT_EQ(getch(), 'q');
    EXPECT_EQ(peek(0x40, 0x1A), peek(0x40, 0x1C));
}

}  // namespace
