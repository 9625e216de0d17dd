// When the window host leaves its input unwatched: only while the pointer moves faster than a
// display frame, and never past other input.
#include "hosts/common/move_hold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host_kit::MoveHold;
constexpr uint64_t kFrame = MoveHold::kFrameUs;

// A pump: its time (ms) and what it took: 'm' moves only, 'o' other input (with or without
// moves), '-' nothing.
struct Pump {
    uint64_t ms;
    char took;
};

struct Case {
    std::string name;
    std::vector<Pump> pumps;
    std::vector<uint64_t> hold_until_ms;  // after each pump; 0: no hold
};

class MoveHoldCases : public testing::TestWithParam<Case> {};

TEST_P(MoveHoldCases, HoldsOnlyWhileThePointerMovesFasterThanAFrame) {
    const Case& c = GetParam();
    ASSERT_EQ(c.pumps.size(), c.hold_until_ms.size());
    MoveHold hold;
    for (size_t i = 0; i < c.pumps.size(); ++i) {
        const uint64_t now = c.pumps[i].ms * 1000;
        hold.pumped(now, c.pumps[i].took == 'm', c.pumps[i].took == 'o');
        EXPECT_EQ(hold.until_us(), c.hold_until_ms[i] * 1000) << "after pump " << i;
    }
}

constexpr uint64_t f = kFrame / 1000;  // 16

INSTANTIATE_TEST_SUITE_P(
    Pumps, MoveHoldCases,
    testing::Values(
        // 100 moves a second: held from the second move, then once a frame while they go on.
        Case{"FastMoves",
             {{1000, 'm'}, {1010, 'm'}, {1010 + f, 'm'}, {1010 + 2 * f, 'm'}},
             {0, 1010 + f, 1010 + 2 * f, 1010 + 3 * f}},
        // 50 moves a second: each is taken as it comes (a hold would cost a wake of its own).
        Case{"SlowMoves", {{1000, 'm'}, {1020, 'm'}, {1040, 'm'}}, {0, 0, 0}},
        // The pointer stops: the pump at the hold's end finds nothing and the hold ends; a
        // pump before the end that finds nothing (a busy program) leaves it.
        Case{"PointerStops",
             {{1000, 'm'}, {1010, 'm'}, {1015, '-'}, {1010 + f, '-'}, {1200, 'm'}},
             {0, 1010 + f, 1010 + f, 0, 0}},
        // A press, a key or any other input ends the hold at once, and the next move after it
        // starts afresh.
        Case{"OtherInputEndsIt",
             {{1000, 'm'}, {1010, 'm'}, {1012, 'o'}, {1014, 'm'}, {1020, 'm'}},
             {0, 1010 + f, 0, 0, 1020 + f}}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

}  // namespace
