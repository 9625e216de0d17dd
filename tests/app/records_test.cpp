// A child's record as the drill keeps it: every answered card in a real SQLite file while the
// drill looks, sounds and deals exactly as without one, and practice draws.
#include <memory>

#include "app/progress/practice.h"
#include "app/progress/session.h"
#include "app/progress/sqlite_store.h"
#include "drive.h"
#include "program_test.h"
#include "progress/temp_folder.h"

namespace {

using drive::Card;
using progress::Operation;

constexpr int64_t kDayMs = 86400000;

class RecordsTest : public ProgramTest {
  protected:
    // Ends the session even when a failed ASSERT has left the test early, so that none runs on
    // into the next test. This happens before the fixture's folder is destroyed. Tests that end
    // the session themselves end it twice, so a second end must do no harm.
    void TearDown() override {
        progress::end_session();
        ProgramTest::TearDown();
    }

    // Opens the record and hands it to a new session. It has to come before run_program, and
    // end_session before the file is read back.
    void begin(const std::string& child, bool practice, uint32_t practice_seed) {
        progress::OpenRequest request;
        request.path = path;
        // The host is asked at each call, so a clock set during the drill shows in the times
        // recorded after it.
        request.utc_now_ms = [] { return host::installed().utc_now_ms(); };
        // Nothing is expected to go wrong with the file here, so a line said about it fails the
        // test.
        request.say = [](const std::string& line) { ADD_FAILURE() << line; };
        progress::SessionSetup setup;
        setup.child = child;
        setup.store = progress::SqliteStore::open(request);
        ASSERT_TRUE(setup.store);
        setup.practice = practice;
        setup.practice_seed = practice_seed;
        setup.utc_now_ms = [] { return host::installed().utc_now_ms(); };
        // The setup owns the store, so it is moved: from here on the session holds the record.
        progress::begin_session(std::move(setup));
    }

    std::vector<progress::Card> recorded() {
        std::vector<progress::Card> cards;
        std::string error;
        EXPECT_TRUE(progress::read_cards(path, "", &cards, &error)) << error;
        return cards;
    }

    TempFolder folder;
    std::string path = folder.file("records.sqlite3");
};

TEST_F(RecordsTest, EveryAnsweredCardIsKeptWhileTheDrillDealsAndSoundsAsEver) {
    max_num = 12;
    srand15(seed);
    // Worked out from the seed before the program runs. The driver waits for just these cards, so
    // a session that changed the dealing would be noticed.
    const std::vector<Card> cards = drive::deal(Drill::multiplication, 5);
    const std::vector<bool> right = {true, false, true, true, false};
    begin("Ada", false, 0);
    // The wall clock jumps back a day once the second card's tones have ended.
    headless::on_poll([&] {
        // Each card leaves 11 entries in the timeline, so 22 means that two cards are done.
        if (headless::speaker_timeline().size() < 2 * 11) return true;
        headless::set_utc_ms(headless::kResetUtcMs - kDayMs);
        return false;
    });
    std::vector<drive::CardPictures> pictures;
    drive::start_drill(Drill::multiplication, true);
    drive::answer_cards(cards, right, &pictures);  // waits for each card as the Parts deal it
    drive::exit_program();
    run_program();
    progress::end_session();

    const std::vector<progress::Card> kept = recorded();
    ASSERT_EQ(kept.size(), cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE("card " + std::to_string(i + 1));
        EXPECT_EQ(kept[i].child, "Ada");
        EXPECT_EQ(kept[i].op, Operation::multiply);
        EXPECT_EQ(kept[i].a, cards[i].a);
        EXPECT_EQ(kept[i].b, cards[i].b);
        EXPECT_EQ(kept[i].expected, cards[i].result);
        std::string given;
        // Builds the text from the digits the driver clicks, for wrong answers too: 5 and then 6
        // give "56".
        for (int d : drive::answer_digits(cards[i], right[i])) given += static_cast<char>('0' + d);
        EXPECT_EQ(kept[i].given, given);
        EXPECT_EQ(kept[i].right, right[i]);
        // The first digit is clicked as soon as the card waits, each next one 50 ms later.
        const int later_digits = static_cast<int>(given.size()) - 1;
        // An answer of two digits has one later digit, so it must take from 50 to 70 ms; an answer
        // of one digit from 0 to 20.
        EXPECT_GE(kept[i].answer_ms, 50 * later_digits) << given;
        EXPECT_LE(kept[i].answer_ms, 50 * later_digits + 20) << given;
        EXPECT_EQ(kept[i].settings.cards_per_turn, 5);
        EXPECT_EQ(kept[i].settings.table, -1);
        EXPECT_EQ(kept[i].settings.max_num, 12);
    }
    EXPECT_GT(kept[0].time_ms, headless::kResetUtcMs);
    EXPECT_GT(kept[1].time_ms, kept[0].time_ms);
    // The clock goes back a day less the time the drill has run, so half a day leaves ample room.
    // The third card still comes after the second in the list, though its time is earlier: cards
    // are read in the order they were answered, not by time.
    EXPECT_LT(kept[2].time_ms, kept[1].time_ms - kDayMs / 2) << "the host's clock, as it jumped";
    EXPECT_GT(kept[3].time_ms, kept[2].time_ms);

    // The feedback tones are still 40 ms each.
    const auto& timeline = headless::speaker_timeline();
    ASSERT_EQ(timeline.size(), cards.size() * 11);
    for (size_t i = 1; i < timeline.size(); ++i) {
        // Entries 11, 22 and so on are the first of a card. The gap before them includes the wait
        // for the answer, so it is not measured.
        if (i % 11 != 0) {
            EXPECT_EQ(timeline[i].time_us - timeline[i - 1].time_us, 40000u) << i;
        }
    }
}

TEST_F(RecordsTest, PracticeDealsWeakFactsHalfTheTimeAndTheDrillsOwnDrawOtherwise) {
    // Ada has missed 7 x 8 before, and 6 x 9 is learning.
    {
        progress::OpenRequest request;
        request.path = path;
        auto store = progress::SqliteStore::open(request);
        ASSERT_TRUE(store);
        progress::Turn turn{"Ada", Operation::multiply, 1000, -1, 0, 0};
        ASSERT_TRUE(store->start_turn(turn));
        progress::Card c;
        c.child = "Ada";
        c.op = Operation::multiply;
        // 7 x 8 was wrong after 900 ms, and 6 x 9 right but only after 8000 ms. The history in
        // predict is given the same two answers.
        for (const auto& [a, b, ok, ms] :
             {std::tuple{7, 8, false, 900}, std::tuple{6, 9, true, 8000}}) {
            c.a = static_cast<int16_t>(a);
            c.b = static_cast<int16_t>(b);
            c.right = ok;
            c.answer_ms = ms;
            ASSERT_TRUE(store->add_card(c));
        }
        store->end_turn(2000);
    }
    // What the two generators will deal: a practice generator like the program's, and the
    // Parts' generator for the cards practice leaves to the drill. All answers are right.
    const progress::Settings settings{5, -1, 12};
    // Plays the five cards through in advance. It must make the same calls in the same order as
    // the program, since each draw moves a generator on and changes the cards that follow.
    const auto predict = [&](uint32_t practice_seed, int* practised) {
        std::map<progress::Fact, progress::FactHistory> h;
        h[{Operation::multiply, 7, 8}].add(false, 900);
        h[{Operation::multiply, 6, 9}].add(true, 8000);
        progress::Practice twin(practice_seed);
        max_num = 12;
        srand15(seed);
        std::vector<Card> cards;
        *practised = 0;
        for (int i = 0; i < 5; ++i) {
            progress::Fact f;
            Card card{Drill::multiplication, 0, 0, 0};
            if (twin.choose(Operation::multiply, settings, h, &f)) {
                card.a = f.a;
                card.b = f.b;
                ++*practised;
            } else {
                // Drawn only when practice has chosen nothing, so a practised card takes no number
                // from the Parts' generator.
                draw_operands(Drill::multiplication, &card.a, &card.b);
            }
            card.result = correct_result(Drill::multiplication, card.a, card.b);
            // The next choice depends on the history, so each card is added as a right and quick
            // answer, as the driver will give it.
            h[{Operation::multiply, card.a, card.b}].add(true, 100);
            cards.push_back(card);
        }
        return cards;
    };
    uint32_t practice_seed = 1;
    int practised = 0;
    std::vector<Card> cards;
    for (; practice_seed < 100; ++practice_seed) {
        cards = predict(practice_seed, &practised);
        // Two or three practised cards out of five mean that both ways of dealing occur in one
        // turn.
        if (practised >= 2 && practised <= 3) break;
    }
    // The loop also ends when no seed fits; practice_seed is then 100.
    ASSERT_LT(practice_seed, 100u);
    predict(practice_seed, &practised);  // leaves the Parts' generator as it started
    // predict has drawn from this generator, so it is set back to the point where the prediction
    // began.
    srand15(seed);

    // The same seed as the twin's, on which the whole prediction rests.
    begin("Ada", true, practice_seed);
    std::vector<drive::CardPictures> pictures;
    drive::start_drill(Drill::multiplication, false);
    drive::answer_cards(cards, std::vector<bool>(5, true), &pictures);
    drive::exit_program();
    run_program();
    progress::end_session();
    const std::vector<progress::Card> kept = recorded();
    // Two cards from the earlier turn and the five just answered; the loop below skips the first
    // two.
    ASSERT_EQ(kept.size(), 7u);
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(kept[i + 2].a, cards[i].a) << i;
        EXPECT_EQ(kept[i + 2].b, cards[i].b) << i;
    }
}

}  // namespace
