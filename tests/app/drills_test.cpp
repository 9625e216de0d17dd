// Whole drills, as a child meets them: each card as drawn, the answer entry, the feedback
// seen and heard, the correct answer after a wrong one, and the main screen afterwards.
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "drive.h"
#include "program_test.h"
#include "support/golden.h"

namespace {

using drive::Card;
using drive::CardPictures;
using drive::compare_area;
using drive::MainScreen;

struct DrillRun {
    const char* name;
    Drill drill;
    bool with_launch_icon;
    int16_t table;
    std::function<bool(const Card&)> first_card;  // the run starts with such a card
    std::vector<bool> right;                      // how the child answers the five cards
};

const DrillRun kRuns[] = {
    {"Addition", Drill::addition, true, -1, nullptr, {true, false, true, false, true}},
    {"Subtraction", Drill::subtraction, false, -1, nullptr, {false, true, false, true, true}},
    {"Multiplication", Drill::multiplication, true, -1, nullptr, {false, false, true, true, false}},
    {"Division", Drill::division, false, -1, nullptr, {true, true, false, false, true}},
    // Two rows of six green circles for each operand, two digits asked.
    {"TwelvePlusTwelve",
     Drill::addition,
     false,
     12,
     [](const Card& c) { return c.a == 12; },
     {true, true, false, true, true}},
    // Seven green above, seven red below; the answer is the single digit 0.
    {"SevenMinusSeven",
     Drill::subtraction,
     true,
     7,
     [](const Card& c) { return c.a == 7 && c.b == 7; },
     {false, true, true, true, true}},
    // Three digits asked; the correct 144 goes from x = 50.
    {"TwelveTimesTwelve",
     Drill::multiplication,
     false,
     12,
     [](const Card& c) { return c.a == 12; },
     {false, true, false, true, true}},
    {"TimesZero", Drill::multiplication, true, 0, nullptr, {true, false, true, true, true}},
    // A one-digit quotient after a wrong answer stands in the second cell from x = 120.
    {"DivisionOneDigitCorrect",
     Drill::division,
     true,
     -1,
     [](const Card& c) { return c.result < 10 && c.result > 0; },
     {false, true, true, true, true}},
};

void PrintTo(const DrillRun& run, std::ostream* os) {
    *os << run.name;
}

class DrillTest : public ProgramTest, public ::testing::WithParamInterface<DrillRun> {};

// The first seed whose first card satisfies the run's wish.
uint16_t seed_for(const DrillRun& run) {
    max_num = 12;
    for (uint16_t s = 1; s < 2000; ++s) {
        srand15(s);
        if (!run.first_card || run.first_card(drive::deal(run.drill, 1)[0])) return s;
    }
    return 0;
}

// "TwelvePlusTwelve" -> "twelve_plus_twelve"
std::string file_stem(const char* name) {
    std::string stem;
    for (const char* c = name; *c; ++c) {
        if (std::isupper(static_cast<unsigned char>(*c)) && c != name) stem += '_';
        stem += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return stem;
}

unsigned heard_hz(unsigned freq_hz) {
    return 1193182u / (1193181u / freq_hz);
}

TEST_P(DrillTest, DealsAWholeTurn) {
    const DrillRun& run = GetParam();
    table = run.table;
    seed = seed_for(run);
    ASSERT_NE(seed, 0) << "no seed gives the wanted first card";
    max_num = 12;
    srand15(seed);
    const std::vector<Card> cards = drive::deal(run.drill, 5);

    MainScreen before, after;
    std::vector<CardPictures> pictures;
    drive::start_drill(run.drill, run.with_launch_icon, &before);
    drive::answer_cards(cards, run.right, &pictures);
    drive::exit_program(&after);
    run_program();

    // The main screen is whole again, byte for byte, with its pointer.
    ASSERT_FALSE(before.picture.empty());
    EXPECT_TRUE(after.picture == before.picture)
        << compare_area(after.picture, before.picture, 0, 0, 639, 479);
    EXPECT_EQ(before.shape, 12);
    EXPECT_EQ(after.shape, 12);
    EXPECT_EQ(after.bounds, (std::vector<int>{10, 0, 629, 469}));
    if (run.with_launch_icon) {
        // Held down, the launch icon shows pressed and the drill waits for the release.
        const drive::Pt icon = drive::launch_icon(run.drill);
        EXPECT_EQ(drive::pixel(before.held_launch_icon, icon.x - 16, icon.y - 16), BLUE);
        EXPECT_EQ(drive::pixel(before.held_launch_icon, 35, 35), LIGHTGRAY) << "no card yet";
    }

    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card& card = cards[i];
        const CardPictures& p = pictures[i];
        SCOPED_TRACE("card " + std::to_string(i + 1) + ": " + std::to_string(card.a) + ", " +
                     std::to_string(card.b) + " -> " + std::to_string(card.result));
        EXPECT_EQ(p.shape, 3);
        EXPECT_EQ(p.bounds, (std::vector<int>{30, 400, 375, 430}));
        const std::vector<int> digits = drive::answer_digits(card, run.right[i]);
        ASSERT_EQ(p.held_keys.size(), digits.size()) << "one click per digit of the answer";
        for (std::size_t k = 0; k < digits.size(); ++k) {
            const drive::Pt key = drive::digit_key(digits[k]);
            EXPECT_EQ(drive::pixel(p.held_keys[k], key.x - 16, key.y - 16), BLACK)
                << "digit key " << digits[k] << " shows pressed while held";
        }

        if (i == 0) {
            EXPECT_EQ(p.pointer.x, 50) << "the pointer starts on the zero key";
            EXPECT_EQ(p.pointer.y, 420);
        }
        EXPECT_EQ(compare_area(p.feedback, before.picture, 28, 398, 378, 433), "")
            << "the digit row stays as it was";
    }

    // The first card as the child sees it (the pictures are in golden/): the problem, the
    // feedback during the tones, and after a wrong answer the correct one in green.
    const std::string stem = file_stem(run.name);
    EXPECT_TRUE(
        golden::matches(golden::path(stem + "_card"), golden::picture(pictures[0].problem)));
    EXPECT_TRUE(
        golden::matches(golden::path(stem + "_feedback"), golden::picture(pictures[0].feedback)));
    if (!run.right[0]) {
        EXPECT_TRUE(
            golden::matches(golden::path(stem + "_correct"), golden::picture(pictures[0].correct)));
    }
    // The last card's feedback holds the score of the whole turn.
    EXPECT_TRUE(golden::matches(golden::path(stem + "_last_feedback"),
                                golden::picture(pictures.back().feedback)));

    // Ten tones of 40 ms a card, rising when right, falling when wrong, then silence.
    const auto& timeline = headless::speaker_timeline();
    ASSERT_EQ(timeline.size(), cards.size() * 11);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE("tones of card " + std::to_string(i + 1));
        for (int k = 0; k <= 10; ++k) {
            const auto& change = timeline[i * 11 + k];
            const unsigned f = run.right[i] ? 100 + 2000 * k : 20000 - 2000 * k;
            EXPECT_EQ(change.freq_hz, k < 10 ? heard_hz(f) : 0u) << "tone " << k;
            if (k > 0) {
                EXPECT_EQ(change.time_us - timeline[i * 11 + k - 1].time_us, 40000u);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, DrillTest, ::testing::ValuesIn(kRuns),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
