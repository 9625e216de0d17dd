// The random generator and the operand rules of the four drills (no screen needed).
#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <set>
#include <vector>

#include "app/sumbuddy.h"

namespace {

// Seeding with the same value must replay the same sequence, so raw values recorded on one pass
// predict random() on the next. From seed 1 the first value 16838 would give random(13) = 16838 *
// 13 / 32768 = 6.
TEST(Random, IsTheFifteenBitGeneratorScaledByN) {
    srand15(1);
    // The classic sequence from seed 1.
    EXPECT_EQ(rand15(), 16838);
    EXPECT_EQ(rand15(), 5758);
    EXPECT_EQ(rand15(), 10113);

    srand15(7);
    std::vector<int16_t> raw;
    for (int i = 0; i < 200; ++i) raw.push_back(rand15());
    srand15(7);
    for (int16_t r : raw) EXPECT_EQ(random(13), r * 13 / 32768);

    srand15(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(random(1), 0);
        const int r = random(13);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 12);
        seen.insert(r);
    }
    // The draws were asserted to lie in 0..12, so thirteen distinct values mean that both ends of
    // the range come up.
    EXPECT_EQ(seen.size(), 13u);
}

TEST(Random, RandomizeSeedsWithTheLowSixteenBitsOfTheClock) {
    randomize_clock = [](std::time_t* t) -> std::time_t {
        if (t) *t = 0x12345;
        return 0x12345;
    };
    randomize();
    const int16_t first = rand15();
    // The hook is global, so the real clock goes back before anything else can call randomize().
    randomize_clock = std::time;
    srand15(0x2345);
    EXPECT_EQ(first, rand15());
}

// One row of the parameter table. A negative table means that no table is chosen, and max_num is
// the largest operand, itself included.
struct Rule {
    Drill drill;
    int16_t table;
    int16_t max_num;
};

// GoogleTest finds this by its name and uses it to show the row when a case fails.
void PrintTo(const Rule& rule, std::ostream* os) {
    *os << "drill " << static_cast<int>(rule.drill) << ", table " << rule.table << ", max "
        << rule.max_num;
}

class OperandRules : public ::testing::TestWithParam<Rule> {};

TEST_P(OperandRules, HoldOverManyCards) {
    const Rule rule = GetParam();
    // draw_operands takes the table and the limit from these globals, so they are set before the
    // first draw.
    table = rule.table;
    max_num = rule.max_num;
    srand15(2024);
    std::set<int> quotients, firsts, seconds;
    bool zero_dividend = false;
    for (int i = 0; i < 3000; ++i) {
        // Starting at -1 makes an operand that was never written fail the checks below.
        int16_t a = -1, b = -1;
        draw_operands(rule.drill, &a, &b);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        ASSERT_LE(a, rule.max_num);
        ASSERT_LE(b, rule.max_num);
        firsts.insert(a);
        seconds.insert(b);
        const int16_t result = correct_result(rule.drill, a, b);
        switch (rule.drill) {
            case Drill::addition:
            case Drill::multiplication:
                if (rule.table >= 0) {
                    ASSERT_EQ(b, rule.table);
                }
                EXPECT_EQ(result, rule.drill == Drill::addition ? a + b : a * b);
                if (rule.drill == Drill::multiplication && rule.table == 0) {
                    ASSERT_EQ(result, 0);
                }
                break;
            case Drill::subtraction:
                ASSERT_GE(a, b);
                if (rule.table >= 0) {
                    ASSERT_TRUE(a == rule.table || b == rule.table);
                }
                EXPECT_EQ(result, a - b);
                break;
            case Drill::division:
                // This assertion leaves the test on a zero divisor, before the remainder below
                // could divide by it.
                ASSERT_NE(b, 0);
                ASSERT_EQ(a % b, 0);
                EXPECT_EQ(result, a / b);
                quotients.insert(result);
                zero_dividend |= a == 0;
                break;
        }
    }
    // With a table of 5, one subtraction operand is 5 and the top one is never smaller, so the
    // smallest top number is 5.
    if (rule.drill != Drill::subtraction || rule.table < 0)
        EXPECT_EQ(firsts.size(), static_cast<size_t>(rule.max_num + 1)) << "every first operand";
    else
        EXPECT_EQ(*firsts.begin(), rule.table) << "the table or larger on top";
    if (rule.drill == Drill::division) {
        EXPECT_TRUE(zero_dividend) << "0 / b comes up";
        EXPECT_GT(seconds.size(), 1u) << "the table is not used";
        // The dividend is at most max_num, so this quotient needs the divisor 1, as in 12 / 1.
        EXPECT_EQ(*quotients.rbegin(), rule.max_num);
    } else if (rule.table < 0) {
        EXPECT_EQ(seconds.size(), static_cast<size_t>(rule.max_num + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drills, OperandRules,
    ::testing::Values(Rule{Drill::addition, -1, 12}, Rule{Drill::addition, 5, 12},
                      Rule{Drill::subtraction, -1, 12}, Rule{Drill::subtraction, 5, 12},
                      Rule{Drill::multiplication, 0, 12}, Rule{Drill::multiplication, 5, 9},
                      Rule{Drill::division, -1, 12}, Rule{Drill::division, 5, 10}));

// The subtraction swap brings the table number to the top: a first draw of 3 with table 5
// is the card 5 - 3.
TEST(SubtractionSwap, PutsTheLargerOnTop) {
    table = 5;
    max_num = 12;
    for (uint16_t seed = 1; seed < 500; ++seed) {
        srand15(seed);
        if (random(13) != 3) continue;
        // Seeding again makes draw_operands start from the same 3 that the search just saw.
        srand15(seed);
        int16_t a = 0, b = 0;
        draw_operands(Drill::subtraction, &a, &b);
        EXPECT_EQ(a, 5);
        EXPECT_EQ(b, 3);
        table = -1;
        return;
    }
    table = -1;
    FAIL() << "no seed draws 3 first";
}

}  // namespace
