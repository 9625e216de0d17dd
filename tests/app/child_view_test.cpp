// What a child sees and hears, held where a slip would go unnoticed: the main screen and its
// open menus as pictures, the pauses around the feedback, and presses that start on the gap
// between two digit keys.
#include <string>
#include <vector>

#include "drive.h"
#include "program_test.h"
#include "support/golden.h"

namespace {

using drive::Card;
using drive::Page;
using drive::Pt;

constexpr uint64_t kHoldUs = 50000;

// The main screen (title bar, caption, menu-bar buttons, icons) and each menu open below its
// pressed button, compared with the pictures in golden/.
TEST_F(ProgramTest, MainScreenAndOpenMenusLookAsTheyShould) {
    Page main_screen, file_open, options_open;
    for (const bool file_menu : {true, false}) {
        headless::when(drive::main_screen_waiting, [&main_screen, file_menu] {
            main_screen = drive::page();
            const Pt b = file_menu ? drive::kFileButton : drive::kOptionsButton;
            headless::move(b.x, b.y);
            headless::press(1);
        });
        headless::when([file_menu] { return drive::menu_open(file_menu); },
                       [&, file_menu] {
                           (file_menu ? file_open : options_open) = drive::page();
                           headless::move(300, 300);
                       });
        headless::after(kHoldUs, [] { headless::release(1); });
    }
    drive::exit_program();
    run_program();

    const struct {
        const char* name;
        const Page& picture;
    } screens[] = {
        {"main_screen", main_screen},
        {"file_menu_open", file_open},
        {"options_menu_open", options_open},
    };
    for (const auto& s : screens)
        EXPECT_TRUE(golden::matches(golden::path(s.name), golden::picture(s.picture))) << s.name;
}

// ---- The feedback's timeline ------------------------------------------------------------

// What the feedback area and the answer cells show at one moment.
struct Sample {
    uint64_t time_us;
    int message;  // GREEN for "RIGHT!", RED for "SORRY", 0 for none
    bool green_answer;
};

bool any_of_colour(const Page& page, int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; y += 2)
        for (int x = left; x <= right; x += 2)
            if (drive::pixel(page, x, y) == colour) return true;
    return false;
}

Sample sample_now() {
    const Page page = drive::page();
    Sample s{headless::now_us(), 0, false};
    if (any_of_colour(page, 405, 405, 575, 430, GREEN)) s.message = GREEN;
    if (any_of_colour(page, 405, 405, 575, 430, RED)) s.message = RED;
    s.green_answer = any_of_colour(page, 45, 251, 327, 335, GREEN);
    return s;
}

// Clicks the digits of one card; then looks at the screen every 2 ms for `watch_us`.
void answer_and_watch(const Card& card, bool right, uint64_t watch_us,
                      std::vector<Sample>* samples) {
    const std::vector<int> digits = drive::answer_digits(card, right);
    for (std::size_t j = 0; j < digits.size(); ++j) {
        const Pt key = drive::digit_key(digits[j]);
        headless::when([card, j] { return drive::card_waiting(card, static_cast<int>(j)); },
                       [key] {
                           headless::move(key.x, key.y);
                           headless::press(1);
                       });
        headless::after(kHoldUs, [] { headless::release(1); });
    }
    for (uint64_t t = 0; t < watch_us; t += 2000)
        headless::after(2000, [samples] { samples->push_back(sample_now()); });
}

// One right card, then one wrong one: the tones, the second's pause before the message goes,
// and the two seconds of the correct answer in green, on one clock.
TEST_F(ProgramTest, FeedbackPausesAsLongAsTheChildNeedsToSeeIt) {
    seed = 3;
    max_num = 12;
    srand15(seed);
    const std::vector<Card> cards = drive::deal(Drill::addition, 5);
    std::vector<Sample> right_samples, wrong_samples;
    drive::start_drill(Drill::addition, true);
    answer_and_watch(cards[0], true, 1600000, &right_samples);
    answer_and_watch(cards[1], false, 3600000, &wrong_samples);
    std::vector<drive::CardPictures> rest;
    drive::answer_cards({cards.begin() + 2, cards.end()}, {true, true, true}, &rest);
    drive::exit_program();
    run_program();

    const auto& speaker = headless::speaker_timeline();
    ASSERT_EQ(speaker.size(), 5u * 11);
    // Each moment after the card's first tone, with how much earlier or later it may be seen:
    // the speaker is exact; the screen is looked at every 2 ms, and a drawing may wait for
    // the retrace first.
    struct Moment {
        const char* what;
        int card;  // 0 the right one, 1 the wrong one
        int at_ms, early_ms, late_ms;
        int64_t seen_us;
    };
    std::vector<Moment> moments;
    for (int card = 0; card < 2; ++card) {
        const auto& samples = card == 0 ? right_samples : wrong_samples;
        const int colour = card == 0 ? GREEN : RED;
        const int64_t t0 = static_cast<int64_t>(speaker[card * 11].time_us);
        auto since = [t0](int64_t t) { return t < 0 ? INT64_MIN : t - t0; };
        auto when = [&samples](int64_t from, auto holds) {
            for (const Sample& s : samples)
                if (static_cast<int64_t>(s.time_us) >= from && holds(s))
                    return static_cast<int64_t>(s.time_us);
            return int64_t{-1};
        };
        const int64_t shown = when(0, [colour](const Sample& s) { return s.message == colour; });
        const int64_t wiped = when(shown, [](const Sample& s) { return s.message == 0; });
        const int64_t green = when(0, [](const Sample& s) { return s.green_answer; });
        const int64_t gone = when(green, [](const Sample& s) { return !s.green_answer; });
        moments.push_back({"message up", card, 0, 100, 2, since(shown)});
        moments.push_back({"last tone", card, 360, 0, 0, since(speaker[card * 11 + 9].time_us)});
        moments.push_back({"speaker off", card, 400, 0, 0, since(speaker[card * 11 + 10].time_us)});
        moments.push_back({"message wiped", card, 1400, 0, 20, since(wiped)});
        if (card == 1) {
            moments.push_back({"green answer up", card, 1400, 0, 20, since(green)});
            moments.push_back({"green answer gone", card, 3400, 0, 20, since(gone)});
        } else {
            EXPECT_EQ(green, -1) << "no green answer after a right one";
        }
    }
    for (const Moment& m : moments) {
        SCOPED_TRACE(std::string(m.card == 0 ? "right card: " : "wrong card: ") + m.what);
        EXPECT_GE(m.seen_us, int64_t{m.at_ms - m.early_ms} * 1000);
        EXPECT_LE(m.seen_us, int64_t{m.at_ms + m.late_ms} * 1000);
    }
}

// ---- Presses between two keys --------------------------------------------------------------

// The one-pixel column right of digit key d (left of the 9, which has none right of it
// inside the pointer's bounds): a press there hits no key.
Pt gap_beside(int digit) {
    const int x = digit < 9 ? 30 + 35 * digit + 32 : 30 + 35 * digit - 3;
    return {x, 416};
}

// Every digit is entered by a press on the gap beside its key, dragged onto the key while
// held: the key is picked, and the answers are judged right.
TEST_F(ProgramTest, PressOnTheGapDraggedOntoAKeyPicksThatKey) {
    seed = 5;
    max_num = 12;
    srand15(seed);
    const std::vector<Card> cards = drive::deal(Drill::multiplication, 5);
    drive::start_drill(Drill::multiplication, false);
    std::vector<Page> on_gap;
    std::vector<int> typed;
    for (const Card& card : cards) {
        const std::vector<int> digits = drive::answer_digits(card, true);
        for (std::size_t j = 0; j < digits.size(); ++j) {
            const int d = digits[j];
            headless::when([card, j] { return drive::card_waiting(card, static_cast<int>(j)); },
                           [d] {
                               const Pt gap = gap_beside(d);
                               headless::move(gap.x, gap.y);
                               headless::press(1);
                           });
            headless::after(kHoldUs, [&on_gap] { on_gap.push_back(drive::page()); });
            headless::after(kHoldUs, [d] {
                const Pt key = drive::digit_key(d);
                headless::move(key.x, key.y);
            });
            headless::after(kHoldUs, [] { headless::release(1); });
            typed.push_back(d);
        }
    }
    drive::exit_program();
    run_program();

    // Held on the gap, no key shows pressed; each answer then sounds the rising tones.
    ASSERT_EQ(on_gap.size(), typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i)
        for (int k = 0; k < 10; ++k) {
            const Pt key = drive::digit_key(k);
            EXPECT_NE(drive::pixel(on_gap[i], key.x - 16, key.y - 16), BLACK)
                << "key " << k << " while the press " << i << " is on a gap";
        }
    const auto& speaker = headless::speaker_timeline();
    ASSERT_EQ(speaker.size(), cards.size() * 11);
    for (std::size_t i = 0; i < cards.size(); ++i)
        EXPECT_EQ(speaker[i * 11].freq_hz, 1193182u / (1193181u / 100)) << "card " << i + 1;
}

}  // namespace
