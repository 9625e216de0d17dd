// A child's record: writing one card (each in its own transaction, as the drill does), and
// the report of 100,000 cards over 30 children read from a record file, with the peak
// memory of the process.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/progress/report.h"
#include "app/progress/sqlite_store.h"

namespace {

// mkdtemp fills in the six X's in place, so the string returned names a new folder. An unset or
// empty TMPDIR falls back to /tmp. The caller has to remove the folder when done.
std::string scratch_folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sumbuddy-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

// Draws from g in a fixed order, so the callers' fixed seeds give the same cards in every run;
// adding or moving a draw changes all the cards after it. With a from 0 to 12 and b from 1 to 12
// the product is at most 144. About one card in five is wrong and gives the product plus one: 57
// for 7 x 8.
progress::Card a_card(std::mt19937& g, const std::string& child, int64_t time_ms) {
    progress::Card c;
    c.time_ms = time_ms;
    c.child = child;
    c.op = static_cast<progress::Operation>(g() % 4);
    c.a = static_cast<int16_t>(g() % 13);
    c.b = static_cast<int16_t>(1 + g() % 12);
    c.expected = static_cast<int16_t>(c.a * c.b);
    c.right = g() % 5 != 0;
    c.given = std::to_string(c.right ? c.expected : c.expected + 1);
    c.answer_ms = static_cast<int32_t>(500 + g() % 8000);
    return c;
}

void BM_WriteOneCard(benchmark::State& state) {
    const std::string folder = scratch_folder();
    progress::OpenRequest request;
    request.path = folder + "/records.sqlite3";
    auto store = progress::SqliteStore::open(request);
    if (!store) std::abort();
    std::mt19937 g(1);
    store->start_turn({"Ada", progress::Operation::multiply, 0, -1, 0, 0});
    int64_t t = 1798707600000;
    for (auto _ : state) {
        // t moves on before the card is made, so the first card is stamped 1798707604000. Making
        // the card is part of the time measured.
        if (!store->add_card(a_card(g, "Ada", t += 4000))) state.SkipWithError("not kept");
    }
    store->end_turn(t);
    // Closes the store before its folder is deleted.
    store.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteOneCard)->Unit(benchmark::kMicrosecond);

// A record of `cards` cards over `children` children, 40 cards a turn, a turn a day each.
std::string make_record(const std::string& folder, int cards, int children) {
    const std::string path = folder + "/class.sqlite3";
    {
        // The store opened here is a temporary, gone before the raw connection below opens the
        // same file.
        progress::OpenRequest request;
        request.path = path;
        if (!progress::SqliteStore::open(request)) std::abort();  // the schema
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // One transaction holds all the inserts; without it every row would be a commit of its own and
    // the setup far slower.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int k = 0; k < children; ++k) {
        const std::string insert =
            "INSERT INTO children(name) VALUES('child " + std::to_string(k) + "')";
        sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* turn = nullptr;
    sqlite3_stmt* card = nullptr;
    // ?3 is used twice, so a turn starts and ends at the same moment. Its totals are constants,
    // not counted from the cards drawn.
    sqlite3_prepare_v2(db,
                       "INSERT INTO turns(child_id, drill, started_ms, ended_ms, cards_asked, "
                       "cards_right) VALUES(?1, ?2, ?3, ?3, 40, 30)",
                       -1, &turn, nullptr);
    sqlite3_prepare_v2(
        db,
        "INSERT INTO cards(turn_id, time_ms, a, b, expected, given, right, answer_ms,"
        " cards_per_turn, table_setting, max_num) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 40, -1, "
        "12)",
        -1, &card, nullptr);
    std::mt19937 g(2);
    int64_t turn_id = 0;
    for (int i = 0; i < cards; ++i) {
        // Cards are spread evenly and end just before the fixed time. With 30 children they are
        // 86400000 / 30 / 40 = 72000 ms apart, so 1200 cards, one turn for each child, fill a day.
        // The 64-bit factor comes first because the product reaches 8.64e12 for 100,000 cards.
        const int64_t time_ms = 1798707600000 - int64_t{86400000} * (cards - i) / children / 40;
        if (i % 40 == 0) {
            // Relies on the children having ids from 1 up in the order inserted. Card 1200 opens
            // turn 30, counted from 0, which goes to child 1 again.
            sqlite3_bind_int64(turn, 1, 1 + (i / 40) % children);
            sqlite3_bind_text(turn, 2,
                              progress::operation_name(static_cast<progress::Operation>(g() % 4)),
                              -1, SQLITE_STATIC);
            sqlite3_bind_int64(turn, 3, time_ms);
            sqlite3_step(turn);
            sqlite3_reset(turn);
            // Read before any card is inserted, since each card's insert changes the last row id.
            // The next 40 cards keep this value.
            turn_id = sqlite3_last_insert_rowid(db);
        }
        const progress::Card c = a_card(g, "", time_ms);
        sqlite3_bind_int64(card, 1, turn_id);
        sqlite3_bind_int64(card, 2, c.time_ms);
        sqlite3_bind_int64(card, 3, c.a);
        sqlite3_bind_int64(card, 4, c.b);
        sqlite3_bind_int64(card, 5, c.expected);
        // SQLite takes its own copy, because c is gone by the next pass while the binding outlasts
        // the reset.
        sqlite3_bind_text(card, 6, c.given.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(card, 7, c.right);
        sqlite3_bind_int64(card, 8, c.answer_ms);
        sqlite3_step(card);
        sqlite3_reset(card);
    }
    // Both statements must be finalized before sqlite3_close, which otherwise refuses with
    // SQLITE_BUSY.
    sqlite3_finalize(turn);
    sqlite3_finalize(card);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Has to follow the COMMIT. If the file keeps a write-ahead log, this moves its contents into
    // the main file and empties it, so the report does not start by reading through a long log.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void BM_Report100kCards30Children(benchmark::State& state) {
    const std::string folder = scratch_folder();
    const std::string path = make_record(folder, 100000, 30);
    size_t bytes = 0;
    for (auto _ : state) {
        // Declared inside the loop, so each round pays for growing the vector from empty and for
        // freeing it.
        std::vector<progress::Card> cards;
        std::string error;
        if (!progress::read_cards(path, "", &cards, &error)) state.SkipWithError(error.c_str());
        const std::string page = progress::report_page(cards, {});
        bytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    // ru_maxrss is the highest point of the whole process, in kB on Linux. It includes make_record
    // and any benchmark run earlier, so run this one alone through the filter for its own figure.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["page_kB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Report100kCards30Children)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
