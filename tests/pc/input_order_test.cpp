// Input that reaches the machine several changes at once (here: a host whose sleeps are a
// BIOS tick long and not ended by input, or a program busy elsewhere) is shown one state
// after another, each for as long as it lasted at the host, so a polling loop sees what a
// quick hand did.
#include <cstdint>
#include <functional>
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
std::vector<Seen> poll_until(uint64_t until_us, uint64_t busy_until_us) {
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
        {"a click on 300 made while the program is busy, then a move on: the click is at 300",
         [] {
             headless::after(20000, [] { headless::move(300, 100); });
             headless::after(5000, [] { headless::press(1); });
             headless::after(10000, [] { headless::release(1); });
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
