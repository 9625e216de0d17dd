/*
 * Turns card records into HTML and CSV text by appending to strings. by_child filters and groups
 * the cards into lists of pointers sorted by time, and both report_body and cards_csv start from
 * it. report_body hands those lists to the write_* functions, which append whole sections in page
 * order, and report_page wraps the result with the head and stylesheet. The pointers refer into
 * the caller's vector, so that vector must stay unchanged until the text is returned. Markup is
 * appended raw, so a child's name goes through escape on its way into HTML and through csv_field
 * on its way into CSV.
 */
#include "app/progress/report.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>

#include "app/progress/facts.h"
#include "app/progress/texts.h"

namespace progress {

namespace {

constexpr int kMostMissedShown = 10;

// The page's language as HTML names it ("pt-BR"): the language in force, English without one.
std::string page_language() {
    std::string language = toolkit::language_in_force();
    if (language.empty()) return "en";
    std::replace(language.begin(), language.end(), '_', '-');
    return language;
}
// Counts days that have cards, not calendar days: a day without cards gets no bar, so 30 bars can
// span more than 30 days.
constexpr size_t kChartDays = 30;

// Fills a translated pattern that has one %s. The result is cut at 511 bytes, and `value` is
// inserted as it is, so callers that build HTML escape it first.
std::string format(const char* pattern, const std::string& value) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, value.c_str());
    return text;
}

// Works one character at a time over the input, so the ampersands it writes are not escaped again:
// "A & <B>" becomes "A &amp; &lt;B&gt;". Both quote characters are covered too, which lets the
// result stand in an attribute as well as in text.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The translated pattern receives a double, so it must hold a floating-point conversion; 2350 ms
// is passed as 2.35.
std::string seconds(int32_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, texts::tr(texts::kSeconds), ms / 1000.0);
    return text;
}

// Rounds to the nearest whole percent in integers by adding half the divisor first: 2 of 3 gives
// (200 + 1) / 3 = 67, and 1 of 8 gives (100 + 4) / 8 = 13. A whole of 0 gives 0 instead of a
// division by zero.
std::string percent(int64_t part, int64_t whole) {
    char text[16];
    std::snprintf(text, sizeof text, texts::tr(texts::kPercent),
                  whole == 0 ? 0 : static_cast<int>((part * 100 + whole / 2) / whole));
    return text;
}

// Reorders the caller's vector, since nth_element sorts only as far as needed to put the middle
// value in place. With an even count the result is the mean of the two middle values: for 1200,
// 3000, 1800, 2400 the upper is 2400, the largest before it is 1800, and the result is 1800 + 600
// / 2 = 2100. No times at all give 0.
int32_t median_ms(std::vector<int32_t>& times) {
    if (times.empty()) return 0;
    const size_t middle = times.size() / 2;
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(middle),
                     times.end());
    int32_t upper = times[middle];
    if (times.size() % 2 == 1) return upper;
    const int32_t lower =
        *std::max_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(middle));
    return lower + (upper - lower) / 2;
}

// The cards of each child, in time order (cards of one time keep the order given).
std::map<std::string, std::vector<const Card*>> by_child(const std::vector<Card>& cards,
                                                         const ReportRequest& request) {
    // A child gets an entry only when one of its cards is added, so no list in the result is
    // empty. write_summary relies on this when it calls back() on a list.
    std::map<std::string, std::vector<const Card*>> children;
    for (const Card& card : cards) {
        if (!request.child.empty() && card.child != request.child) continue;
        children[card.child].push_back(&card);
    }
    for (auto& [name, list] : children) {
        std::stable_sort(list.begin(), list.end(),
                         [](const Card* x, const Card* y) { return x->time_ms < y->time_ms; });
    }
    return children;
}

// Returns character references ready for HTML; they must not go through escape, which would show
// them as literal text. A fresh fact gets a no-break space.
const char* state_mark(FactState state) {
    switch (state) {
        case FactState::missed:
            return "&#x2717;";  // a cross
        case FactState::fluent:
            return "&#x2713;";  // a tick
        case FactState::learning:
            return "&#x2022;";  // a dot
        case FactState::fresh:
            break;
    }
    return "&#xA0;";
}

const char* state_text(FactState state) {
    // Indexed by the state's numeric value, so the order here must follow the order of FactState.
    static constexpr const char* kTexts[4] = {texts::kStateMissed, texts::kStateFluent,
                                              texts::kStateLearning, texts::kStateNew};
    return texts::tr(kTexts[static_cast<int>(state)]);
}

// A table's head: each column's text, in the language in force, in a cell of its own.
void write_head(std::string& out, std::initializer_list<const char*> columns) {
    out += "<thead><tr>";
    for (const char* column : columns) {
        out += "<th>";
        out += texts::tr(column);
        out += "</th>";
    }
    out += "</tr></thead>";
}

// Writes a 13-row table with `a` down the side and `b` across the top. The cells and the list from
// all_facts are walked together, so that list must be ordered by `a` and then by `b`: a fact out
// of order would never match its cell, `next` would stop there, and the remaining cells would come
// out blank.
void write_grid(std::string& out, Operation op, const std::map<Fact, FactHistory>& histories) {
    static constexpr const char* kSigns[4] = {"+", "&#x2212;", "&#xD7;", "&#xF7;"};
    // Division has no column for 0, since nothing can be divided by it.
    const int16_t first_b = op == Operation::divide ? 1 : 0;
    out += "<section class=\"operation\"><h3>";
    out += texts::tr(texts::kDrillNames[static_cast<int>(op)]);
    out += "</h3>\n<table class=\"grid\"><thead><tr><th>";
    out += kSigns[static_cast<int>(op)];
    out += "</th>";
    for (int16_t b = first_b; b <= 12; ++b) out += "<th>" + std::to_string(b) + "</th>";
    out += "</tr></thead><tbody>\n";
    const std::vector<Fact>& facts = all_facts(op);
    size_t next = 0;
    for (int16_t a = 0; a <= 12; ++a) {
        out += "<tr><th>" + std::to_string(a) + "</th>";
        for (int16_t b = first_b; b <= 12; ++b) {
            // `next` moves on only when the cell matches the next fact. A pair the drill does not
            // list gets an empty "none" cell.
            if (next < facts.size() && facts[next].a == a && facts[next].b == b) {
                const Fact& fact = facts[next++];
                const auto found = histories.find(fact);
                // A fact without a history has not been answered in these cards, so it counts as
                // fresh.
                const FactState state =
                    found == histories.end() ? FactState::fresh : found->second.state();
                const std::string key = fact_key(fact);
                out += "<td class=\"";
                out += state_name(state);
                out += "\" data-fact=\"" + key + "\" data-state=\"";
                out += state_name(state);
                out += "\" title=\"" + key + ": " + state_text(state) + "\">";
                out += state_mark(state);
                out += "</td>";
            } else {
                out += "<td class=\"none\"></td>";
            }
        }
        out += "</tr>\n";
    }
    out += "</tbody></table></section>\n";
}

// kStates and kMeanings are read with the same index, so a change in the order of one needs the
// same change in the other.
void write_legend(std::string& out) {
    static constexpr FactState kStates[4] = {FactState::missed, FactState::fluent,
                                             FactState::learning, FactState::fresh};
    static constexpr const char* kMeanings[4] = {texts::kLegendMissed, texts::kLegendFluent,
                                                 texts::kLegendLearning, texts::kLegendNew};
    out += "<ul class=\"legend\">";
    for (int i = 0; i < 4; ++i) {
        out += "<li><span class=\"key ";
        out += state_name(kStates[i]);
        out += "\">";
        out += state_mark(kStates[i]);
        out += "</span> <b>";
        out += state_text(kStates[i]);
        out += "</b>: ";
        out += texts::tr(kMeanings[i]);
        out += "</li>";
    }
    out += "</ul>\n";
}

// Totals for one UTC day. The answer times are kept one by one because a median cannot be worked
// out from a running sum.
struct DayFigures {
    int64_t cards = 0;
    int64_t right = 0;
    std::vector<int32_t> times;
};

// Expects the days oldest first, with percentages from 0 to 100, which also serve as bar heights
// in drawing units.
void write_chart(std::string& out, const std::vector<std::pair<std::string, int>>& days) {
    // A bar a day for the last days, its height the percentage right.
    const size_t shown = std::min(days.size(), kChartDays);
    // Each bar takes a slot of 10 units, so 30 days give a drawing 302 units wide, shown 906
    // pixels wide. preserveAspectRatio="none" lets the two axes stretch by different amounts to
    // fill the 120-pixel height.
    const int bar_w = 10;
    const int width = static_cast<int>(shown) * bar_w + 2;
    out += "<svg class=\"chart\" role=\"img\" viewBox=\"0 0 " + std::to_string(width) +
           " 102\" width=\"" + std::to_string(width * 3) + "\" height=\"" + std::to_string(120) +
           "\" preserveAspectRatio=\"none\"><title>" + texts::tr(texts::kChartLabel) + "</title>";
    out += "<line x1=\"0\" y1=\"101\" x2=\"" + std::to_string(width) +
           "\" y2=\"101\" stroke=\"#555\" stroke-width=\"1\"/>";
    for (size_t i = 0; i < shown; ++i) {
        // Skips the oldest days when there are too many: with 45 days, 30 are shown and the index
        // runs from 15 to 44.
        const auto& [day, pct] = days[days.size() - shown + i];
        const int x = 1 + static_cast<int>(i) * bar_w;
        // SVG's y grows downwards, so a bar starts at 101 minus its height and ends on the base
        // line: 80% gives y 21 and height 80. The width of 8 in a slot of 10 leaves a gap of 2
        // between bars.
        out += "<rect x=\"" + std::to_string(x + 1) + "\" y=\"" + std::to_string(101 - pct) +
               "\" width=\"" + std::to_string(bar_w - 2) + "\" height=\"" + std::to_string(pct) +
               "\" fill=\"#3b7dd8\"><title>" + day + ": " + std::to_string(pct) +
               "%</title></rect>";
    }
    out += "</svg>\n";
}

void write_over_time(std::string& out, const std::vector<const Card*>& cards) {
    // Keyed by "2026-12-31" strings, whose alphabetical order is also date order, so the loop
    // below meets the days oldest first.
    std::map<std::string, DayFigures> days;
    for (const Card* card : cards) {
        DayFigures& figures = days[iso_day(card->time_ms)];
        ++figures.cards;
        figures.right += card->right ? 1 : 0;
        figures.times.push_back(card->answer_ms);
    }
    out += "<section class=\"over-time\"><h3>";
    out += texts::tr(texts::kOverTime);
    out += "</h3>\n";
    std::vector<std::pair<std::string, int>> chart;
    std::string rows;
    // Not const, because median_ms reorders the day's times.
    for (auto& [day, figures] : days) {
        // A day exists only once a card has been counted in it, so the divisor is at least 1. The
        // rounding is the same as in percent, so a bar and its table row show the same figure.
        const int pct = static_cast<int>((figures.right * 100 + figures.cards / 2) / figures.cards);
        chart.emplace_back(day, pct);
        rows += "<tr><td>" + day + "</td><td>" + std::to_string(figures.cards) + "</td><td>" +
                percent(figures.right, figures.cards) + "</td><td>" +
                seconds(median_ms(figures.times)) + "</td></tr>\n";
    }
    // The chart goes above the table, yet both are filled in one pass; that is why the rows are
    // collected in a string of their own. The table lists every day, the chart only the latest
    // ones.
    write_chart(out, chart);
    out += "<table class=\"days\">";
    write_head(out, {texts::kDay, texts::kCards, texts::kRight, texts::kMedian});
    out += "<tbody>\n" + rows + "</tbody></table></section>\n";
}

void write_most_missed(std::string& out, const std::map<Fact, FactHistory>& histories) {
    std::vector<std::pair<int, Fact>> missed;
    for (const auto& [fact, history] : histories) {
        if (history.missed > 0) missed.emplace_back(history.missed, fact);
    }
    // Sorts by count, highest first. The sort is stable, so facts missed equally often stay in the
    // map's order and the same records give the same page.
    std::stable_sort(missed.begin(), missed.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    out += "<section class=\"most-missed\"><h3>";
    out += texts::tr(texts::kMostMissed);
    out += "</h3>\n";
    if (missed.empty()) {
        out += "<p>";
        out += texts::tr(texts::kNoneMissed);
        out += "</p></section>\n";
        return;
    }
    out += "<table>";
    write_head(out, {texts::kFact, texts::kTimesMissed});
    out += "<tbody>\n";
    for (size_t i = 0; i < missed.size() && i < kMostMissedShown; ++i) {
        out += "<tr><td>" + fact_key(missed[i].second) + "</td><td>" +
               std::to_string(missed[i].first) + "</td></tr>\n";
    }
    out += "</tbody></table></section>\n";
}

void write_summary(std::string& out,
                   const std::map<std::string, std::vector<const Card*>>& children) {
    out += "<section class=\"summary\"><h2>";
    out += texts::tr(texts::kChildren);
    out += "</h2>\n<table>";
    write_head(out, {texts::kChild, texts::kCards, texts::kRight, texts::kMedian, texts::kLastDay});
    out += "<tbody>\n";
    for (const auto& [name, cards] : children) {
        int64_t right = 0;
        std::vector<int32_t> times;
        times.reserve(cards.size());
        for (const Card* card : cards) {
            right += card->right ? 1 : 0;
            times.push_back(card->answer_ms);
        }
        out += "<tr><td>" + escape(name) + "</td><td>" + std::to_string(cards.size()) +
               "</td><td>" + percent(right, static_cast<int64_t>(cards.size())) + "</td><td>" +
               seconds(median_ms(times)) + "</td><td>" + iso_day(cards.back()->time_ms) +
               "</td></tr>\n";
    }
    out += "</tbody></table></section>\n";
}

// `heading` is false when the request names one child, whose name is then in the page title
// already. The cards must come in time order, as by_child leaves them.
void write_child(std::string& out, const std::string& name, const std::vector<const Card*>& cards,
                 bool heading) {
    out += "<section class=\"child\">";
    if (heading) out += "<h2>" + escape(name) + "</h2>";
    out += "\n";
    const std::map<Fact, FactHistory> histories = fact_histories(cards);
    bool asked[4] = {};
    // The mask keeps the index within the four entries whatever value the operation holds. Drills
    // with no answered card get no grid.
    for (const Card* card : cards) asked[static_cast<int>(card->op) & 3] = true;
    write_legend(out);
    for (int op = 0; op < 4; ++op) {
        if (asked[op]) write_grid(out, static_cast<Operation>(op), histories);
    }
    write_over_time(out, cards);
    write_most_missed(out, histories);
    out += "</section>\n";
}

// The result is already HTML: the name is escaped here, and callers insert the title as it stands.
std::string title_of(const ReportRequest& request) {
    return request.child.empty() ? std::string(texts::tr(texts::kReportTitle))
                                 : format(texts::tr(texts::kReportTitleFor), escape(request.child));
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b". Other values, the empty one included, are returned unchanged.
std::string csv_field(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string report_body(const std::vector<Card>& cards, const ReportRequest& request) {
    const auto children = by_child(cards, request);
    std::string out;
    // A guess at the final size to save reallocations; a longer page still grows as usual.
    out.reserve(4096 + children.size() * 40000);
    out += "<main class=\"sumbuddy-report\">\n<h1>" + title_of(request) + "</h1>\n";
    // With no card to show, the page is a title and one sentence, and the tables and charts are
    // left out.
    if (children.empty()) {
        out += "<p class=\"empty\">";
        out += request.child.empty()
                   ? std::string(texts::tr(texts::kEmptyRecord))
                   : format(texts::tr(texts::kEmptyRecordFor), escape(request.child));
        out += "</p>\n</main>\n";
        return out;
    }
    // One flag drives both the summary table and the per-child headings, because both are needed
    // only when no single child was asked for.
    const bool summary = request.child.empty();
    if (summary) write_summary(out, children);
    for (const auto& [name, list] : children) write_child(out, name, list, summary);
    out += "</main>\n";
    return out;
}

std::string report_page(const std::vector<Card>& cards, const ReportRequest& request) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"" + page_language() +
        "\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
        title_of(request) + "</title>\n<style>\n" + report_css() + "</style>\n</head>\n<body>\n";
    page += report_body(cards, request);
    page += "</body>\n</html>\n";
    return page;
}

std::string cards_csv(const std::vector<Card>& cards, const ReportRequest& request) {
    std::string out =
        "time,child,drill,a,b,expected,given,right,answer_ms,cards_per_turn,table,max_num\r\n";
    const auto children = by_child(cards, request);
    std::vector<const Card*> all;
    for (const auto& [name, list] : children) all.insert(all.end(), list.begin(), list.end());
    // The lists are joined child by child, so the rows must be sorted again to run by time across
    // children. Cards with the same time keep the order of the children's names.
    std::stable_sort(all.begin(), all.end(),
                     [](const Card* x, const Card* y) { return x->time_ms < y->time_ms; });
    out.reserve(all.size() * 72 + out.size());
    for (const Card* c : all) {
        // The chain begins with a std::string, so the single characters are appended as text and
        // not added up as numbers.
        out +=
            iso_time(c->time_ms) + ',' + csv_field(c->child) + ',' + operation_name(c->op) + ',' +
            std::to_string(c->a) + ',' + std::to_string(c->b) + ',' + std::to_string(c->expected) +
            ',' + csv_field(c->given) + ',' + (c->right ? '1' : '0') + ',' +
            std::to_string(c->answer_ms) + ',' + std::to_string(c->settings.cards_per_turn) + ',' +
            std::to_string(c->settings.table) + ',' + std::to_string(c->settings.max_num) + "\r\n";
    }
    return out;
}

}  // namespace progress
