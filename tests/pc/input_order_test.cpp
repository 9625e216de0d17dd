// Input that reaches the machine several changes at once (here: a host whose sleeps are a
// BIOS tick long and not ended by input, or a program busy elsewhere) is shown one state
// after another, each for as long as it lasted at the host, so a polling loop sees what a
// quick hand did.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pc_fixture.h"

namespace {

using pc_test::mouse;
using pc_test::PcTest;

using InputOrder = PcTest;

struct Seen {
    uint16_t buttons;
    uint16_t x;
    uint64_t time_us;
};

// Polls the mouse as a menu loop does (buttons, position, buttons) until `until_us`,
// recording every read; before that, busy until `busy_until_us` drawing (in a graphics
// mode) and reading the tick count, but not the mouse.
std::vector<Seen> poll_until(uint64_t until_us, uint64_t busy_until_us = 0) {
    for (int colour = 0; headless::now_us() < busy_until_us; ++colour) {
        putpixel(0, 0, colour & 15);
        (void)peek(0x40, 0x6C);
    }
    std::vector<Seen> seen;
    while (headless::now_us() < until_us) {
        const REGS r = mouse(3);
        seen.push_back({r.x.bx, r.x.cx, headless::now_us()});
    }
    return seen;
}

TEST_F(InputOrder, ChangesThatCameTogetherAreShownOneAfterAnother) {
    struct Case {
        const char* name;
        std::function<void()> script;  // with the pointer at 100, 100
        std::function<void(const std::vector<Seen>&)> check;
        uint64_t busy_us = 0;  // how long the program is busy before it reads the mouse
    };
    // The first read that sees the button down, or none.
    const auto first_press = [](const std::vector<Seen>& seen) -> const Seen* {
        for (const Seen& s : seen)
            if (s.buttons & 1) return &s;
        return nullptr;
    };
    const std::vector<Case> cases = {
        {"moved, then released 10 ms later: moved with the button down for 10 ms",
         [] {
             headless::press(1);
             headless::after(20000, [] { headless::move(300, 100); });
             headless::after(10000, [] { headless::release(1); });
         },
         [](const std::vector<Seen>& seen) {
             // From the first read that sees the state to the first that sees the next.
             size_t i = 0;
             while (i < seen.size() && !(seen[i].x == 300 && (seen[i].buttons & 1))) ++i;
             ASSERT_LT(i, seen.size()) << "never seen moved with the button down";
             size_t j = i;
             while (j < seen.size() && seen[j].x == 300 && (seen[j].buttons & 1)) ++j;
             ASSERT_LT(j, seen.size());
             EXPECT_GE(seen[j].time_us - seen[i].time_us, 10000u);
             EXPECT_EQ(seen.back().buttons, 0);
             EXPECT_EQ(seen.back().x, 300);
         }},
        {"pressed and released twice within 15 ms: two presses",
         [] {
             headless::after(20000, [] { headless::press(1); });
             headless::after(5000, [] { headless::release(1); });
             headless::after(5000, [] { headless::press(1); });
             headless::after(5000, [] { headless::release(1); });
         },
         [](const std::vector<Seen>& seen) {
             int presses = 0;
             uint16_t was = 0;
             for (const Seen& s : seen) {
                 if ((s.buttons & 1) && !(was & 1)) ++presses;
                 was = s.buttons;
             }
             EXPECT_EQ(presses, 2);
             EXPECT_EQ(seen.back().buttons, 0);
         }},
        // Held 25 ms: longer than a click that comes all at once, which is held anyway.
        {"a click on 300 made while the program is busy, then a move on: the click is at 300",
         [] {
             headless::after(20000, [] { headless::move(300, 100); });
             headless::after(5000, [] { headless::press(1); });
             headless::after(25000, [] { headless::release(1); });
             headless::after(5000, [] { headless::move(400, 100); });
         },
         [&](const std::vector<Seen>& seen) {
             const Seen* pressed = first_press(seen);
             ASSERT_NE(pressed, nullptr) << "never seen pressed";
             EXPECT_EQ(pressed->x, 300) << "the click was let go before the program read it";
             EXPECT_EQ(seen.back().buttons, 0);
             EXPECT_EQ(seen.back().x, 400);
         },
         100000},
        {"a fast movement, then a click: the click lands where the movement ended",
         [] {
             headless::after(20000, [] { headless::move(150, 100); });
             headless::after(2000, [] { headless::move(220, 100); });
             headless::after(2000, [] { headless::move(300, 100); });
             headless::after(10000, [] { headless::press(1); });
             headless::after(10000, [] { headless::release(1); });
         },
         [&](const std::vector<Seen>& seen) {
             const Seen* pressed = first_press(seen);
             ASSERT_NE(pressed, nullptr) << "never seen pressed";
             EXPECT_EQ(pressed->x, 300);
             EXPECT_EQ(seen.back().x, 300);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        if (c.busy_us > 0) pc_test::vga_640x480();
        mouse(0);
        headless::set_coarse_sleeps(54925);
        headless::move(100, 100);
        const uint64_t start = headless::now_us();
        c.script();
        c.check(poll_until(start + 300000, start + c.busy_us));
    }
}

}  // namespace

// A click whose release came with its press, or less than a display frame after it (a
// synthetic click, a dwell tool, a touchpad's tap), is seen held for a display frame of
// program time from the first read that sees it, then released: on a host that wakes for
// input and on one whose sleeps are coarse.
TEST_F(InputOrder, AClickThatCameAllAtOnceIsSeenHeldForADisplayFrame) {
    constexpr uint64_t kFrameUs = 16667;
    struct Case {
        const char* name;
        uint64_t held_us;  // at the host
    };
    const Case cases[] = {
        {"press and release together", 0},
        {"released 5 ms after the press", 5000},
        {"released 16 ms after the press", 16000},
    };
    for (const uint64_t coarse_us : {uint64_t{0}, uint64_t{54925}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (coarse_us ? ", coarse sleeps" : ""));
            headless::reset();
            mouse(0);
            headless::set_coarse_sleeps(coarse_us);
            headless::after(20000, [&c] {
                const uint64_t now = headless::now_us();
                headless::send({.type = host::InputEvent::Type::ButtonDown,
                                .time_us = now - c.held_us,
                                .button = 1});
                headless::send(
                    {.type = host::InputEvent::Type::ButtonUp, .time_us = now, .button = 1});
            });
            headless::after(300000, [] {});  // the end of the watch
            const std::vector<Seen> seen = poll_until(headless::now_us() + 300000);
            size_t i = 0;
            while (i < seen.size() && !(seen[i].buttons & 1)) ++i;
            ASSERT_LT(i, seen.size()) << "the press was never seen";
            size_t j = i;
            while (j < seen.size() && (seen[j].buttons & 1)) ++j;
            ASSERT_LT(j, seen.size()) << "the release was never seen";
            EXPECT_GE(seen[j].time_us - seen[i].time_us, kFrameUs);
            for (size_t k = j; k < seen.size(); ++k) EXPECT_EQ(seen[k].buttons, 0) << k;
        }
    }
}

// A widget's idiom: the press is read, the pointer is tested against one control after
// another (more reads than a round of a waiting loop, so the machine may take it for a wait
// and sleep, coarsely), the control is shown pressed, and then it asks whether the button is
// still down. A click that came all at once is still down there.
TEST_F(InputOrder, AClickThatCameAllAtOnceIsStillDownAfterTheHitTests) {
    for (const uint64_t coarse_us : {uint64_t{0}, uint64_t{54925}}) {
        SCOPED_TRACE(coarse_us ? "coarse sleeps" : "fine sleeps");
        headless::reset();
        mouse(0);
        headless::set_coarse_sleeps(coarse_us);
        headless::after(20000, [] {
            headless::press(1);
            headless::release(1);
        });
        while (!(mouse(3).x.bx & 1)) {
        }
        for (int hit_test = 0; hit_test < 40; ++hit_test) mouse(3);
        EXPECT_EQ(mouse(3).x.bx & 1, 1) << "released before the control asked";
        const uint64_t deadline = headless::now_us() + 300000;
        while ((mouse(3).x.bx & 1) && headless::now_us() < deadline) {
        }
        EXPECT_EQ(mouse(3).x.bx & 1, 0) << "never released";
    }
}
