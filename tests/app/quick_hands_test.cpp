// Quick hands on a host whose sleeps are as coarse as a browser's timers (a BIOS tick each,
// input not ending them): changes that reach the machine together, late, are still seen one
// after another, so nothing a quick hand does is lost.
#include <string>
#include <vector>

#include "drive.h"
#include "program_test.h"

namespace {

using drive::Card;
using drive::Pt;

constexpr uint64_t kCoarseSleepUs = 54925;  // one BIOS tick

void press_at(Pt p) {
    headless::move(p.x, p.y);
    headless::press(1);
}

// The first seed whose first addition card asks for `result`.
uint16_t seed_for_result(int16_t result) {
    max_num = 12;
    for (uint16_t s = 1; s < 2000; ++s) {
        srand15(s);
        if (drive::deal(Drill::addition, 1)[0].result == result) return s;
    }
    return 0;
}

// File pressed, the pointer reaching Add `reach_us` after the list opened, the button let go
// 10 ms after that: the drill starts, wherever in a sleep the two changes fall.
class QuickMenuPick : public ProgramTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(QuickMenuPick, StartsTheDrill) {
    const uint64_t reach_us = GetParam();
    max_num = 12;
    srand15(seed);
    const std::vector<Card> cards = drive::deal(Drill::addition, 5);
    headless::set_coarse_sleeps(kCoarseSleepUs);
    headless::when(drive::main_screen_waiting, [] { press_at(drive::kFileButton); });
    headless::when([] { return drive::menu_open(true); }, [] {});
    const Pt add = drive::menu_row(true, static_cast<int>(Drill::addition) + 1);
    headless::after(reach_us, [add] { headless::move(add.x, add.y); });
    headless::after(10000, [] { headless::release(1); });
    bool started = false;
    headless::when([&] { return drive::card_waiting(cards[0], 0) || drive::main_screen_waiting(); },
                   [&] {
                       started = drive::card_waiting(cards[0], 0);
                       if (started) {
                           static std::vector<drive::CardPictures> pictures;
                           drive::answer_cards(cards, std::vector<bool>(5, true), &pictures);
                       }
                       drive::exit_program();
                   });
    run_program();
    EXPECT_TRUE(started) << "the pick was lost: the main screen came back";
}

INSTANTIATE_TEST_SUITE_P(ReachTimes, QuickMenuPick,
                         ::testing::Values(1000u, 12000u, 25000u, 40000u, 53000u, 80000u));

// Two quick clicks on the digit 1 for the answer 11: both are entered, the card is done.
TEST_F(ProgramTest, AQuickDoubleClickOnOneDigitEntersItTwice) {
    seed = seed_for_result(11);
    ASSERT_NE(seed, 0) << "no seed gives a first card of 11";
    max_num = 12;
    srand15(seed);
    const std::vector<Card> cards = drive::deal(Drill::addition, 5);
    headless::set_coarse_sleeps(kCoarseSleepUs);
    drive::start_drill(Drill::addition, true);
    const Pt one = drive::digit_key(1);
    headless::when([&] { return drive::card_waiting(cards[0], 0); }, [one] { press_at(one); });
    headless::after(20000, [] { headless::release(1); });
    headless::after(20000, [] { headless::press(1); });
    headless::after(20000, [] { headless::release(1); });
    bool both = false;
    headless::after(500000, [&] {
        // Tones sound once the card has its two digits; one digit leaves it waiting.
        both = !headless::speaker_timeline().empty();
        if (!both) {
            headless::when([&] { return drive::card_waiting(cards[0], 1); },
                           [one] { press_at(one); });
            headless::after(50000, [] { headless::release(1); });
        }
        static std::vector<drive::CardPictures> pictures;
        drive::answer_cards(std::vector<Card>(cards.begin() + 1, cards.end()),
                            std::vector<bool>(4, true), &pictures);
        drive::exit_program();
    });
    run_program();
    EXPECT_TRUE(both) << "the second click on the same digit was lost";
}

}  // namespace
