// The display as programs meet it: the retrace bit of port 0x3DA, and when the machine hands
// frames to its host. Also the end of a program: a closed window, a stuck script.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "pc/machine.h"
#include "pc_fixture.h"

namespace {

using Display = pc_test::PcTest;
using Lifecycle = pc_test::PcTest;

bool retrace() {
    return (inportb(0x3DA) & 0x08) != 0;
}

void wait_for_retrace() {
    while (!retrace()) {
    }
}

TEST_F(Display, TheRetraceComesSeventyTimesASecond) {
    // Over one second of polling, count retrace starts and the time from each start to the
    // first read that finds the bit clear again.
    int starts = 0;
    uint64_t set_us = 0;
    bool was = retrace();
    uint64_t started = 0;
    while (headless::now_us() < 1000000) {
        const bool now_set = retrace();
        const uint64_t t = headless::now_us();
        if (now_set && !was) {
            ++starts;
            started = t;
        }
        if (!now_set && was && started) set_us += t - started;
        was = now_set;
    }
    EXPECT_EQ(starts, 70);
    EXPECT_NEAR(static_cast<double>(set_us), 70000.0, 5000.0) << "about 1 ms of each frame";
}

TEST_F(Display, AWaitInsideTheRetraceReturnsAtOnce) {
    wait_for_retrace();
    const uint64_t t = headless::now_us();
    wait_for_retrace();
    EXPECT_LE(headless::now_us() - t, headless::kPollQuantumUs);
}

TEST_F(Display, ShortDrawingsThatEachWaitCostAboutOneFrame) {
    pc_test::vga_640x480();
    delay(3);  // somewhere inside a frame
    const uint64_t start = headless::now_us();
    for (int i = 0; i < 10; ++i) {
        wait_for_retrace();
        setfillstyle(SOLID_FILL, i);
        bar(i * 10, 0, i * 10 + 8, 8);
    }
    const uint64_t spent = headless::now_us() - start;
    EXPECT_LE(spent, 1000000u / 70 + 1000) << "one frame, not ten";
}

TEST_F(Display, FramesAreShownWhenTheProgramWaitsAndBeforeAPause) {
    pc_test::vga_640x480();
    kbhit();
    const uint64_t first = headless::frames_presented();
    EXPECT_GE(first, 1u) << "the first poll shows the first picture";
    setfillstyle(SOLID_FILL, RED);
    bar(0, 0, 100, 100);
    delay(100);
    EXPECT_EQ(headless::frames_presented(), first + 1) << "shown before the pause";
    headless::after(500000, [] { headless::key(' '); });
    while (!kbhit()) {
    }
    getch();
    EXPECT_EQ(headless::frames_presented(), first + 1) << "nothing new, nothing shown";
    bar(0, 0, 50, 50);
    const uint64_t drawn = headless::now_us();
    while (headless::frames_presented() == first + 1) kbhit();
    EXPECT_LE(headless::now_us() - drawn, 3000u) << "a waiting program's picture is shown soon";
    // A program that draws all the time is shown once a display frame or so.
    const uint64_t before = headless::frames_presented();
    const uint64_t t0 = headless::now_us();
    while (headless::now_us() < t0 + 1000000) {
        putpixel(5, 5, static_cast<int>(headless::now_us() & 15));
        kbhit();
    }
    const uint64_t shown = headless::frames_presented() - before;
    EXPECT_GE(shown, 55u);
    EXPECT_LE(shown, 70u);
}

TEST_F(Display, PollingMovesTheVirtualClockAndIdlesCheaply) {
    const uint64_t t0 = headless::now_us();
    kbhit();
    EXPECT_EQ(headless::now_us() - t0, headless::kPollQuantumUs);
    // A program that waits ten virtual seconds for a key polls a short round, then sleeps
    // until the key comes.
    headless::at(t0 + 10000000, [] { headless::key(' '); });
    int polls = 0;
    while (!kbhit()) ++polls;
    EXPECT_LE(headless::now_us() - (t0 + 10000000), headless::kPollQuantumUs);
    EXPECT_LT(polls, 200);
}
// A pointer that moves 100 times a second, over a program that polls the mouse and draws
// nothing: the cursor is shown with each display frame, and the polls stay as calm as when
// nothing moves (a moved cursor is not the program's work, so no poll spins after it).
TEST_F(Display, AMovingPointerIsShownOnceAFrameAndKeepsThePollsCalm) {
    pc_test::vga_640x480();
    pc_test::mouse(0);
    pc_test::mouse(1);
    delay(200);
    const uint64_t t0 = headless::now_us();
    for (int i = 1; i <= 100; ++i)
        headless::at(t0 + static_cast<uint64_t>(i) * 10000, [i] { headless::move(100 + i, 200); });
    headless::at(t0 + 1010000, [] { headless::key(' '); });  // ends the last wait
    const uint64_t frames = headless::frames_presented();
    int polls = 0;
    uint64_t latest_shown = 0;  // the longest a move waited to be shown
    uint64_t moved_at = 0;      // when a move not yet shown was first seen
    uint64_t shown_frames = frames;
    uint16_t last_x = pc_test::mouse(3).x.cx;
    while (headless::now_us() < t0 + 1005000) {
        const uint16_t x = pc_test::mouse(3).x.cx;
        ++polls;
        if (x != last_x && moved_at == 0) moved_at = headless::now_us();
        last_x = x;
        if (headless::frames_presented() != shown_frames) {
            shown_frames = headless::frames_presented();
            if (moved_at) latest_shown = std::max(latest_shown, headless::now_us() - moved_at);
            moved_at = 0;
        }
    }
    const uint64_t shown = headless::frames_presented() - frames;
    EXPECT_GE(shown, 55u) << "the moving cursor is shown every display frame or so";
    EXPECT_LE(shown, 64u) << "not once a move";
    EXPECT_LE(latest_shown, 17000u);
    EXPECT_LT(polls, 10000) << "a short round after each move, not a busy loop's 20000";
}

// The window closed: the speaker falls silent and the program ends as if by exit(0).
TEST_F(Lifecycle, QuitSilencesAndEnds) {
    static bool silent_at_exit = false;
    EXPECT_EXIT(
        {
            sound(440);
            std::atexit([] {
                const auto& t = headless::speaker_timeline();
                std::fprintf(stderr, "last %u\n", t.empty() ? 1u : t.back().freq_hz);
            });
            host::InputEvent e{};
            e.type = host::InputEvent::Type::Quit;
            headless::send(e);
            silent_at_exit = true;
        },
        ::testing::ExitedWithCode(0), "last 0");
    EXPECT_FALSE(silent_at_exit);
}

// A script that runs dry while the program waits ends it with status 3.
TEST_F(Lifecycle, AStuckProgramIsEndedByTheIdleLimit) {
    EXPECT_EXIT(
        {
            headless::set_idle_limit_us(5000000);
            getch();
        },
        ::testing::ExitedWithCode(3), "status 3");
}

}  // namespace
