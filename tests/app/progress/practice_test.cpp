// Practice draws: which facts the settings allow, and how the practice generator chooses.
#include "app/progress/practice.h"

#include <gtest/gtest.h>

namespace {

using namespace progress;

TEST(PracticeTest, OnlyFactsTheSettingsAllow) {
    struct Case {
        Fact fact;
        Settings settings;
        bool allowed;
    };
    // The three numbers are cards per turn, table and highest number; a table of -1 fixes neither
    // operand.
    const Settings any{5, -1, 12};
    // The highest number bounds the drawn number, not the table: with table 12 and limit 10, 10 x
    // 12 can come up and 11 x 12 cannot. Subtraction puts the larger number on top, so table 7
    // gives 9 - 7 and 7 - 3 but not 8 - 3. For division the limit bounds the dividend.
    const Case cases[] = {
        {{Operation::add, 12, 12}, any, true},
        {{Operation::add, 12, 3}, {5, -1, 9}, false},  // above the highest number
        {{Operation::add, 9, 9}, {5, -1, 9}, true},
        {{Operation::multiply, 4, 7}, {5, 7, 12}, true},  // the table is the bottom number
        {{Operation::multiply, 7, 4}, {5, 7, 12}, false},
        {{Operation::multiply, 11, 12}, {5, 12, 10}, false},  // the top is still drawn up to 10
        {{Operation::multiply, 10, 12}, {5, 12, 10}, true},
        {{Operation::subtract, 9, 7}, {5, 7, 12}, true},  // drawn 9, table 7
        {{Operation::subtract, 7, 3}, {5, 7, 12}, true},  // drawn 3, table 7: swapped
        {{Operation::subtract, 8, 3}, {5, 7, 12}, false},
        {{Operation::subtract, 12, 3}, {5, 12, 9}, true},  // drawn 3, table 12 on top
        {{Operation::subtract, 12, 10}, {5, 12, 9}, false},
        {{Operation::subtract, 3, 5}, any, false},
        {{Operation::divide, 12, 3}, {5, 7, 12}, true},  // division keeps no table
        {{Operation::divide, 12, 3}, {5, -1, 11}, false},
        {{Operation::divide, 9, 3}, {5, -1, 9}, true},
        {{Operation::divide, 5, 0}, any, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fact_allowed(c.fact, c.settings), c.allowed)
            << fact_key(c.fact) << " table " << c.settings.table << " max " << c.settings.max_num;
    }
}

// Answers run from oldest to newest. The 500 ms given to a right answer is quick enough for two of
// them to make a fact fluent.
std::map<Fact, FactHistory> histories_of(
    const std::vector<std::pair<Fact, std::vector<bool>>>& answers) {
    std::map<Fact, FactHistory> h;
    for (const auto& [fact, rights] : answers)
        for (bool right : rights) h[fact].add(right, right ? 500 : 5000);
    return h;
}

TEST(PracticeTest, HalfTheCardsComeFromWeakFactsMissedThreeTimesAsOften) {
    const Fact missed{Operation::multiply, 7, 8};
    const Fact learning{Operation::multiply, 6, 9};
    const Fact fluent{Operation::multiply, 2, 2};
    const Fact other_drill{Operation::add, 7, 8};
    const Fact not_allowed{Operation::multiply, 12, 8};
    // Two weak facts must not be chosen: the addition belongs to another drill, and 12 x 8 goes
    // past the highest number of 11 set below.
    const auto h = histories_of({{missed, {true, false}},
                                 {learning, {true}},
                                 {fluent, {true, true}},
                                 {other_drill, {false}},
                                 {not_allowed, {false}}});
    const Settings settings{5, -1, 11};
    Practice practice(42);
    std::map<Fact, int> chosen;
    int drawn_by_drill = 0;
    constexpr int kCards = 20000;
    for (int i = 0; i < kCards; ++i) {
        Fact f;
        if (practice.choose(Operation::multiply, settings, h, &f))
            ++chosen[f];
        else
            ++drawn_by_drill;
    }
    // The size is read before chosen[missed] and chosen[learning], since indexing a map adds an
    // absent key and would hide a fact that was not drawn.
    EXPECT_EQ(chosen.size(), 2u) << "only missed and learning facts the settings allow";
    // Of 20000 cards, 10000 should stay with the drill and the rest split three to one, 7500
    // missed and 2500 learning, each within 400.
    EXPECT_NEAR(drawn_by_drill, kCards / 2, kCards / 50);
    EXPECT_NEAR(chosen[missed], kCards / 2 * 3 / 4, kCards / 50);
    EXPECT_NEAR(chosen[learning], kCards / 2 / 4, kCards / 50);

    // The same seed chooses the same; no weak fact leaves every card to the drill.
    Practice a(7), b(7);
    for (int i = 0; i < 100; ++i) {
        // Both start from the same value because they are compared even on cards where choose
        // returns false.
        Fact fa{}, fb{};
        EXPECT_EQ(a.choose(Operation::multiply, settings, h, &fa),
                  b.choose(Operation::multiply, settings, h, &fb));
        EXPECT_EQ(fa, fb);
    }
    Practice none(1);
    Fact f;
    // One refusal could be the even chance of leaving a card to the drill; a hundred in a row show
    // that there was nothing to choose.
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(
            none.choose(Operation::multiply, settings, histories_of({{fluent, {true, true}}}), &f));
}

}  // namespace
