// The report and the CSV, from records made up here: the states of facts as the grid shows
// them, the grids' facts, the days, several children, an empty record, and the CSV's rows.
#include "app/progress/report.h"

#include <gtest/gtest.h>

#include <regex>

#include "app/progress/facts.h"

namespace {

using namespace progress;

constexpr int64_t kDayMs = 86400000;
constexpr int64_t kStart = 1798707600000;  // 2026-12-31T09:00:00Z

// Builds a record card by card on a clock that moves five seconds after each, so the order of
// adding is the order of time unless a test moves time_ms itself.
struct Maker {
    std::vector<Card> cards;
    int64_t time_ms = kStart;
    void add(const std::string& child, Operation op, int16_t a, int16_t b, bool right,
             int32_t answer_ms) {
        Card c;
        c.time_ms = time_ms;
        time_ms += 5000;
        c.child = child;
        c.op = op;
        c.a = a;
        c.b = b;
        c.right = right;
        c.answer_ms = answer_ms;
        // The text is only a filler: expected and settings keep Card's defaults, and the report
        // goes by right, so a 2 x 2 answered "1" still counts as correct.
        c.given = right ? "1" : "2";
        cards.push_back(c);
    }
};

// data-fact -> data-state of every cell of the page.
std::map<std::string, std::string> states(const std::string& html) {
    std::map<std::string, std::string> out;
    // The two attributes must stand side by side in this order, or the cell is passed over without
    // an error.
    static const std::regex cell("data-fact=\"([^\"]+)\" data-state=\"([a-z]+)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), cell);
         it != std::sregex_iterator(); ++it) {
        out[(*it)[1]] = (*it)[2];
    }
    return out;
}

// Missed is tested before fluent, and fluent before learning, over the last three answers to the
// fact. One wrong answer there makes it missed, two quick right ones make it fluent, and any other
// answered fact is learning.
TEST(ReportTest, EachFactTakesTheFirstStateThatHolds) {
    Maker m;
    for (int i = 0; i < 100; ++i) m.add("Ada", Operation::multiply, 2, 2, true, 500);   // fluent
    for (int i = 0; i < 100; ++i) m.add("Ada", Operation::multiply, 3, 3, true, 9000);  // learning
    m.add("Ada", Operation::multiply, 4, 4, true, 500);
    m.add("Ada", Operation::multiply, 4, 4, true, 500);
    m.add("Ada", Operation::multiply, 4, 4, false, 500);  // right, right, wrong: missed
    // Wrong long ago, right and quick since: fluent again.
    m.add("Ada", Operation::multiply, 5, 5, false, 500);
    // These three push the wrong answer out of the last three, and 3000 ms still counts as quick;
    // the 3001 below does not.
    for (int i = 0; i < 3; ++i) m.add("Ada", Operation::multiply, 5, 5, true, 3000);
    // Quick on only one of the last three: learning.
    m.add("Ada", Operation::multiply, 6, 6, true, 2000);
    m.add("Ada", Operation::multiply, 6, 6, true, 3001);
    m.add("Ada", Operation::multiply, 6, 6, true, 4000);
    // Once, quickly: one quick card is not yet two.
    m.add("Ada", Operation::multiply, 7, 8, true, 100);
    // Quick twice but wrong the third time, of the last three: missed beats fluent.
    m.add("Ada", Operation::multiply, 9, 9, true, 100);
    m.add("Ada", Operation::multiply, 9, 9, false, 100);
    m.add("Ada", Operation::multiply, 9, 9, true, 100);

    const auto s = states(report_page(m.cards, {"Ada"}));
    EXPECT_EQ(s.at("2x2"), "fluent");
    EXPECT_EQ(s.at("3x3"), "learning");
    EXPECT_EQ(s.at("4x4"), "missed");
    EXPECT_EQ(s.at("5x5"), "fluent");
    EXPECT_EQ(s.at("6x6"), "learning");
    EXPECT_EQ(s.at("7x8"), "learning");
    EXPECT_EQ(s.at("9x9"), "missed");
    EXPECT_EQ(s.at("8x7"), "new") << "a fact is the card as drawn, top and bottom";
    EXPECT_EQ(s.at("12x12"), "new");
}

TEST(ReportTest, EachGridHoldsEveryFactTheDrillCanAsk) {
    struct Case {
        Operation op;
        size_t facts;
        const char* first;
        const char* last;
    };
    // Addition and multiplication have 13 x 13 = 169 facts from 0 to 12; subtraction keeps those
    // with no negative result, 13 x 14 / 2 = 91. Division has 12 facts with dividend 0 and one for
    // each exact divisor of 1 to 12, 35 in all, which gives 47.
    const Case cases[] = {
        {Operation::add, 169, "0+0", "12+12"},
        {Operation::subtract, 91, "0-0", "12-12"},
        {Operation::multiply, 169, "0x0", "12x12"},
        {Operation::divide, 47, "0/1", "12/12"},
    };
    for (const Case& c : cases) {
        Maker m;
        // A grid appears only for a drill with a card in it, and 1 with 1 is a valid fact in all
        // four.
        m.add("Ada", c.op, 1, 1, true, 500);
        const auto s = states(report_body(m.cards, {"Ada"}));
        EXPECT_EQ(s.size(), c.facts) << operation_name(c.op);
        EXPECT_EQ(all_facts(c.op).size(), c.facts);
        EXPECT_TRUE(s.count(c.first) && s.count(c.last)) << operation_name(c.op);
    }
    Maker m;
    m.add("Ada", Operation::divide, 12, 3, true, 500);
    const auto s = states(report_body(m.cards, {}));
    EXPECT_EQ(s.at("12/3"), "learning");
    EXPECT_FALSE(s.count("12/5")) << "only exact division";
    EXPECT_FALSE(s.count("3/0"));
    EXPECT_FALSE(states(report_body(m.cards, {})).count("1+1")) << "only drills the child did";
}

TEST(ReportTest, AnEmptyRecordGivesAPageThatSaysSo) {
    for (const std::string child : {"", "Ada"}) {
        const std::string page = report_page({}, {child});
        EXPECT_NE(page.find("Nothing has been recorded"), std::string::npos);
        EXPECT_EQ(page.find("data-fact"), std::string::npos);
        EXPECT_NE(page.find("</html>"), std::string::npos);
    }
    Maker m;
    m.add("Bob", Operation::add, 1, 1, true, 500);
    EXPECT_NE(report_page(m.cards, {"Ada"}).find("Nothing has been recorded for Ada"),
              std::string::npos);
}

TEST(ReportTest, ThePageIsSelfContainedAndNamesAreText) {
    Maker m;
    m.add("<script>alert(1)</script>", Operation::add, 1, 1, true, 500);
    m.add("Zoë & \"Co\"", Operation::add, 2, 1, false, 700);
    const std::string page = report_page(m.cards, {});
    EXPECT_EQ(page.find("<script"), std::string::npos);
    // The name must be escaped exactly once; a second pass would escape the ampersands again and
    // this search would fail.
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("Zoë &amp; &quot;Co&quot;"), std::string::npos);
    EXPECT_EQ(page.find("<link"), std::string::npos);
    EXPECT_EQ(page.find("src="), std::string::npos);
    EXPECT_NE(page.find("<style>"), std::string::npos);
    EXPECT_NE(page.find("<svg"), std::string::npos);
    // The body alone has no style of its own: the browser's page links report.css.
    const std::string body = report_body(m.cards, {});
    EXPECT_EQ(body.find("<style"), std::string::npos);
    EXPECT_EQ(body.find("style="), std::string::npos);
    EXPECT_NE(page.find(body), std::string::npos);
    EXPECT_NE(page.find(report_css()), std::string::npos);
}

TEST(ReportTest, SeveralChildrenGetASummaryRowEachThenTheirGrids) {
    Maker m;
    m.add("Bob", Operation::add, 1, 1, true, 1000);
    m.add("Ada", Operation::add, 1, 1, false, 3000);
    m.add("Ada", Operation::add, 2, 2, true, 2000);
    const std::string body = report_body(m.cards, {});
    const std::regex row("<tr><td>([^<]+)</td><td>(\\d+)</td><td>(\\d+)%</td>");
    std::vector<std::string> rows;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), row);
         it != std::sregex_iterator(); ++it) {
        rows.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
    }
    // More than two rows can match, since the table of days also starts with a cell of text, a
    // count and a percentage; the summary is the first two, with Ada ahead although Bob was
    // recorded first.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], "Ada 2 50");
    EXPECT_EQ(rows[1], "Bob 1 100");
    EXPECT_NE(body.find("<h2>Ada</h2>"), std::string::npos);
    EXPECT_NE(body.find("<h2>Bob</h2>"), std::string::npos);
    EXPECT_EQ(report_body(m.cards, {"Ada"}).find("<h2>Bob</h2>"), std::string::npos);
}

TEST(ReportTest, DaysAndMostMissed) {
    Maker m;
    // Day one: 3 cards, 2 right, times 1, 2, 6 s (median 2 s).
    m.add("Ada", Operation::add, 3, 4, true, 1000);
    m.add("Ada", Operation::add, 3, 4, true, 6000);
    m.add("Ada", Operation::add, 5, 5, false, 2000);
    // The clock jumps back a day during the turn: the card counts on the day it says.
    m.time_ms -= kDayMs;
    m.add("Ada", Operation::add, 5, 5, false, 4000);
    m.add("Ada", Operation::add, 6, 5, false, 4000);
    const std::string body = report_body(m.cards, {"Ada"});
    EXPECT_NE(body.find("<tr><td>2026-12-30</td><td>2</td><td>0%</td><td>4.0 s</td></tr>"),
              std::string::npos)
        << body;
    // Two of three right rounds to 67%. The median of 1, 2 and 6 s takes in the wrong answer's 2
    // s; right answers alone would give 3.5 s.
    EXPECT_NE(body.find("<tr><td>2026-12-31</td><td>3</td><td>67%</td><td>2.0 s</td></tr>"),
              std::string::npos);
    const size_t missed = body.find("Missed most often");
    ASSERT_NE(missed, std::string::npos);
    // Both misses of 5+5 count though they fall on different days. Searching from the heading on,
    // with the two rows in one string, also checks their order.
    EXPECT_NE(body.find("<tr><td>5+5</td><td>2</td></tr>\n<tr><td>6+5</td><td>1</td></tr>", missed),
              std::string::npos);
}

TEST(ReportTest, TheCsvHasEveryCardAsARow) {
    Maker m;
    m.add("Ada, \"the\" first", Operation::subtract, 9, 4, true, 1500);
    // Only this card gets values of its own; Bob's row shows the defaults, 0 expected and settings
    // 5, -1, 12.
    m.cards.back().expected = 5;
    m.cards.back().given = "5";
    m.cards.back().settings = {10, -1, 12};
    m.add("Bob", Operation::divide, 12, 3, false, 800);
    const std::string csv = cards_csv(m.cards, {});
    // A field with a comma or a quote is wrapped in quotes and its own quotes are doubled; Bob
    // needs none. Lines end in CR LF, the last one too.
    EXPECT_EQ(csv,
              "time,child,drill,a,b,expected,given,right,answer_ms,cards_per_turn,table,max_num\r\n"
              "2026-12-31T09:00:00Z,\"Ada, \"\"the\"\" first\",subtract,9,4,5,5,1,1500,10,-1,12\r\n"
              "2026-12-31T09:00:05Z,Bob,divide,12,3,0,2,0,800,5,-1,12\r\n");
    EXPECT_EQ(cards_csv(m.cards, {"Bob"}).find("Ada"), std::string::npos);
    EXPECT_EQ(
        cards_csv({}, {}),
        "time,child,drill,a,b,expected,given,right,answer_ms,cards_per_turn,table,max_num\r\n");
}

TEST(ReportTest, IsoTimes) {
    EXPECT_EQ(iso_time(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(iso_time(1798686765000), "2026-12-31T03:12:45Z");
    // The 999 ms are dropped, not rounded up, and 2000 is a leap year because it divides by 400.
    EXPECT_EQ(iso_time(951782400999), "2000-02-29T00:00:00Z");
    // Times before 1970 must round down: -1000 ms lies in day -1, where division toward zero would
    // give day 0.
    EXPECT_EQ(iso_time(-1000), "1969-12-31T23:59:59Z");
}

}  // namespace
