// A child's record in the page's build: ?child= and &practice from the address, IndexedDB
// through the page, the page's title, and the Progress view.
#include "app/progress/keeping.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/progress/child_name.h"
#include "app/progress/report.h"
#include "app/progress/session.h"
#include "app/progress/store.h"
#include "app/progress/texts.h"
#include "host.h"
#include "hosts/web/page_bridge.h"

// clang-format off
// The drill's own part of the page: the Progress button (on this page only, and only with a
// child's record) and the view it opens over the picture, with the report's body styled by
// the site's report.css, a Save button for the self-contained file and a Back button.
EM_JS(void, page_add_progress_button, (const char* label, const char* save, const char* back), {
    var labelText = UTF8ToString(label);
    var saveText = UTF8ToString(save);
    var backText = UTF8ToString(back);
    var sheet = document.createElement("link");
    sheet.rel = "stylesheet";
    sheet.href = "report.css";
    document.head.appendChild(sheet);
    var button = document.createElement("button");
    button.id = "progress";
    button.type = "button";
    button.textContent = labelText;
    var full = document.getElementById("fullscreen");
    if (full && full.parentNode) full.parentNode.insertBefore(button, full.nextSibling);
    else document.body.appendChild(button);
    var view = null;
    var body = null;
    function report(whole) {
        return UTF8ToString(_sumbuddy_progress_report(whole));
    }
    button.addEventListener("click", function () {
        if (!view) {
            view = document.createElement("div");
            view.id = "progress-view";
            var bar = document.createElement("div");
            bar.className = "progress-bar";
            var saveButton = document.createElement("button");
            saveButton.type = "button";
            saveButton.id = "progress-save";
            saveButton.textContent = saveText;
            saveButton.addEventListener("click", function () {
                var a = document.createElement("a");
                a.href = URL.createObjectURL(new Blob([report(1)], { type: "text/html" }));
                a.download = "sumbuddy-report.html";
                document.body.appendChild(a);
                a.click();
                a.remove();
                setTimeout(function () { URL.revokeObjectURL(a.href); }, 1000);
            });
            var backButton = document.createElement("button");
            backButton.type = "button";
            backButton.id = "progress-back";
            backButton.textContent = backText;
            backButton.addEventListener("click", function () { view.hidden = true; });
            bar.appendChild(backButton);
            bar.appendChild(saveButton);
            body = document.createElement("div");
            view.appendChild(bar);
            view.appendChild(body);
            document.body.appendChild(view);
        }
        // The report's body is the program's own text, the child's name escaped in it.
        body.innerHTML = report(0);
        view.hidden = false;
    });
});
// clang-format on

namespace progress {

namespace {

constexpr char kTab = '\t';

std::string parameter(const char* name, bool* present) {
    char small[1];
    const int length = page_address_parameter(name, small, 0);
    *present = length >= 0;
    if (length <= 0) return "";
    std::string value(static_cast<size_t>(length) + 1, '\0');
    page_address_parameter(name, value.data(), length + 1);
    value.resize(static_cast<size_t>(length));
    return value;
}

std::string format(const char* pattern, const std::string& a) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, a.c_str());
    return text;
}

std::vector<std::string> split(const std::string& line, char by) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == by) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

// A card as a line of the page's store. A child's name holds no control character, so
// tabs and line ends part the fields and the records.
std::string card_line(const Card& c) {
    std::string line = std::to_string(c.time_ms);
    for (const std::string& field :
         {c.child, std::string(operation_name(c.op)), std::to_string(c.a), std::to_string(c.b),
          std::to_string(c.expected), c.given, std::string(c.right ? "1" : "0"),
          std::to_string(c.answer_ms), std::to_string(c.settings.cards_per_turn),
          std::to_string(c.settings.table), std::to_string(c.settings.max_num)}) {
        line += kTab;
        line += field;
    }
    return line;
}

bool card_from_line(const std::string& line, Card* c) {
    const std::vector<std::string> f = split(line, kTab);
    if (f.size() != 12 || !operation_from_name(f[2], &c->op)) return false;
    const auto number = [](const std::string& text) {
        return std::strtoll(text.c_str(), nullptr, 10);
    };
    c->time_ms = number(f[0]);
    c->child = f[1];
    c->a = static_cast<int16_t>(number(f[3]));
    c->b = static_cast<int16_t>(number(f[4]));
    c->expected = static_cast<int16_t>(number(f[5]));
    c->given = f[6];
    c->right = f[7] == "1";
    c->answer_ms = static_cast<int32_t>(number(f[8]));
    c->settings.cards_per_turn = static_cast<int16_t>(number(f[9]));
    c->settings.table = static_cast<int16_t>(number(f[10]));
    c->settings.max_num = static_cast<int16_t>(number(f[11]));
    return true;
}

// The record in the browser's IndexedDB (the page's "cards" and "turns").
class PageStore final : public Store {
  public:
    bool start_turn(const Turn& turn) override {
        turn_ = turn;
        turn_key_ = turn.child + kTab + std::to_string(turn.started_ms) + kTab +
                    std::to_string(std::random_device{}());
        put_turn();
        return true;
    }
    bool add_card(const Card& card) override {
        page_records_put("cards", "", card_line(card).c_str(), failed_note().c_str());
        ++turn_.cards_asked;
        turn_.cards_right += card.right ? 1 : 0;
        put_turn();
        return true;
    }
    void end_turn(int64_t ended_ms) override {
        turn_.ended_ms = ended_ms;
        put_turn();
    }
    std::vector<Card> cards_of(const std::string& child) override {
        std::vector<Card> cards;
        const int length = page_records_read("cards");
        if (length < 0) {
            page_note(
                format(texts::tr(texts::kNotKept), texts::tr(texts::kNoBrowserStore)).c_str());
            return cards;
        }
        std::string text(static_cast<size_t>(length) + 1, '\0');
        page_records_take(text.data(), length + 1);
        text.resize(static_cast<size_t>(length));
        for (const std::string& line : split(text, '\n')) {
            Card card;
            if (card_from_line(line, &card) && card.child == child)
                cards.push_back(std::move(card));
        }
        return cards;
    }

  private:
    static const std::string& failed_note() {
        static const std::string note =
            format(texts::tr(texts::kNotKept), texts::tr(texts::kBrowserStoreFailed));
        return note;
    }
    void put_turn() {
        const std::string line =
            turn_.child + kTab + operation_name(turn_.op) + kTab +
            std::to_string(turn_.started_ms) + kTab + std::to_string(turn_.ended_ms) + kTab +
            std::to_string(turn_.cards_asked) + kTab + std::to_string(turn_.cards_right);
        page_records_put("turns", turn_key_.c_str(), line.c_str(), failed_note().c_str());
    }

    Turn turn_;
    std::string turn_key_;
};

struct PageChild {
    bool asked = false;  // ?child= is in the address
    std::string name;    // valid, trimmed; empty when refused
    std::string why;     // why it was refused
};

const PageChild& page_child() {
    static const PageChild child = [] {
        PageChild c;
        const std::string raw = parameter("child", &c.asked);
        if (c.asked && !take_child_name(raw, &c.name, &c.why)) c.name.clear();
        return c;
    }();
    return child;
}

std::string& report_text() {
    static std::string text;
    return text;
}

}  // namespace

void keep_records(const command_line::Options&) {
    const PageChild& child = page_child();
    if (!child.asked) return;
    if (child.name.empty()) {
        page_note(format(texts::tr(texts::kNameRefused), child.why).c_str());
        return;
    }
    static std::string title;
    title = format(texts::tr(texts::kWindowTitle), child.name);
    host::set_window_title(title.c_str());
    page_set_title(title.c_str());
    bool practice = false;
    parameter("practice", &practice);
    SessionSetup setup;
    setup.child = child.name;
    setup.store = std::make_unique<PageStore>();
    setup.practice = practice;
    setup.practice_seed = std::random_device{}();
    setup.utc_now_ms = [] { return host::installed().utc_now_ms(); };
    begin_session(std::move(setup));
    page_add_progress_button(texts::tr(texts::kProgressButton), texts::tr(texts::kSaveReport),
                             texts::tr(texts::kBackToDrill));
}

int write_report(const command_line::Options&) {
    return 0;
}

}  // namespace progress

// The report of the child in the address, for the Progress view: the body (whole == 0) or
// the self-contained file (whole != 0). The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sumbuddy_progress_report(int whole) {
    progress::ReportRequest request;
    request.child = progress::page_child().name;
    const std::vector<progress::Card>& cards = progress::session_cards();
    progress::report_text() =
        whole != 0 ? progress::report_page(cards, request) : progress::report_body(cards, request);
    return progress::report_text().c_str();
}
