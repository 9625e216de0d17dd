// The record in SQLite, on real files: what it keeps and how, and what it does with a file it
// cannot use. Each test has a folder of its own.
#include "app/progress/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "temp_folder.h"

namespace {

using namespace progress;

// Returns the file's bytes as they are. A file that cannot be opened reads as "", so comparing
// with known text that isn't empty also shows that the file is there.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream is a temporary, so the bytes are flushed and the
// file closed before the next statement opens it.
void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Runs SQL on a file with SQLite directly; the first column of the first row.
std::string query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    std::string out;
    // An SQL error, a result with no rows and a NULL in the first column all come back as "". A
    // query whose answer may be NULL has to turn it into text itself, as the coalesce on ended_ms
    // does further down.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0) != nullptr) {
        // The text belongs to the statement and is gone once that is finalized, so it is copied
        // first.
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    // The statement goes before the connection: sqlite3_close refuses while a statement is still
    // open. Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// ASSERT_EQ needs a function that returns void, and when it fails it leaves only this helper, not
// the test that called it.
void run_sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// A wrong card is given "0": 6 x 9 expects 54 and gets "0". For a card with right false, neither a
// nor b may be 0, or the wrong answer would equal the expected one. The time and the three
// settings all differ, so two columns swapped in the store would show.
Card card_of(const std::string& child, int16_t a, int16_t b, bool right, int64_t time_ms = 1000) {
    Card c;
    c.time_ms = time_ms;
    c.child = child;
    c.op = Operation::multiply;
    c.a = a;
    c.b = b;
    c.expected = static_cast<int16_t>(a * b);
    c.given = right ? std::to_string(a * b) : "0";
    c.right = right;
    c.answer_ms = 1234;
    c.settings = {7, 3, 11};
    return c;
}

// The default start, 500, lies before the cards' default time of 1000. Fields not set here keep
// the defaults of Turn.
Turn turn_of(const std::string& child, int64_t started_ms = 500) {
    Turn t;
    t.child = child;
    t.op = Operation::multiply;
    t.started_ms = started_ms;
    return t;
}

// What opening gave: the store, null when nothing is kept, and the lines said up to the moment
// open returned. Lines said later do not appear here.
struct Opened {
    std::unique_ptr<SqliteStore> store;
    std::vector<std::string> lines;
};

// The say function shares ownership of the vector, because the store may hold on to it after this
// function has returned. A reference to a local would dangle then.
Opened open_at(const std::string& path, bool named) {
    auto lines = std::make_shared<std::vector<std::string>>();
    OpenRequest request;
    request.path = path;
    request.named = named;
    // A fixed clock makes the name of a file moved aside predictable: it ends in 20261231-090000.
    request.utc_now_ms = [] { return int64_t{1798707600000}; };  // 2026-12-31T09:00:00Z
    request.say = [lines](const std::string& line) { lines->push_back(line); };
    Opened opened;
    opened.store = SqliteStore::open(request);
    opened.lines = *lines;
    return opened;
}

// A failed read is reported but does not stop the test; the caller then gets whatever cards were
// filled in. Callers that index the result check its size with ASSERT first.
std::vector<Card> read(const std::string& path, const std::string& child = "") {
    std::vector<Card> cards;
    std::string error;
    EXPECT_TRUE(read_cards(path, child, &cards, &error)) << error;
    return cards;
}

class SqliteStoreTest : public ::testing::Test {
  protected:
    // Declared before path, which is built from it: members are initialised in the order of
    // declaration. GoogleTest makes a new fixture for each test, so no two share a file.
    TempFolder folder;
    std::string path = folder.file("records.sqlite3");
};

TEST_F(SqliteStoreTest, KeepsEveryFieldOfACardAndTheTurnsCounts) {
    // Quotes, a statement end, an SQL comment and a four-byte UTF-8 character. The name comes back
    // byte for byte only if it is handled as data and not as part of the SQL.
    const std::string child = "'); DROP TABLE cards; -- \"O'Brien\" \xF0\x9F\xA6\x8A";
    {
        Opened o = open_at(path, false);
        ASSERT_TRUE(o.store);
        EXPECT_TRUE(o.lines.empty());
        ASSERT_TRUE(o.store->start_turn(turn_of(child)));
        EXPECT_TRUE(o.store->add_card(card_of(child, 7, 8, true, 2000)));
        EXPECT_TRUE(o.store->add_card(card_of(child, 6, 9, false, 3000)));
        // In WAL mode fresh rows go first to the -wal file beside the database. The copy below
        // takes the main file alone, so it holds both cards only if ending the turn has brought
        // them over.
        o.store->end_turn(4000);
        // The end of a turn leaves the file complete on its own: a copy of it alone holds
        // every card while the program still has it open.
        std::filesystem::copy_file(path, folder.file("copy.sqlite3"));
        EXPECT_EQ(read(folder.file("copy.sqlite3")).size(), 2u);
    }
    EXPECT_EQ(query(path, "PRAGMA application_id"), std::to_string(kApplicationId));
    EXPECT_EQ(query(path, "PRAGMA user_version"), "1");
    // WAL mode is stored in the file itself, so a new connection that never asked for it reports
    // it too.
    EXPECT_EQ(query(path, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(query(path, "SELECT name FROM children"), child);
    // 500 comes from turn_of and 4000 from end_turn; of two cards asked one was right, and the
    // operation is stored as a word.
    EXPECT_EQ(query(path,
                    "SELECT started_ms || ',' || ended_ms || ',' || cards_asked || ',' || "
                    "cards_right || ',' || drill FROM turns"),
              "500,4000,2,1,multiply");
    const std::vector<Card> cards = read(path);
    ASSERT_EQ(cards.size(), 2u);
    // The second card is the wrong one, so its given and expected answers differ and cannot be
    // mistaken for each other.
    const Card& c = cards[1];
    EXPECT_EQ(c.time_ms, 3000);
    EXPECT_EQ(c.child, child);
    EXPECT_EQ(c.op, Operation::multiply);
    EXPECT_EQ(c.a, 6);
    EXPECT_EQ(c.b, 9);
    EXPECT_EQ(c.expected, 54);
    EXPECT_EQ(c.given, "0");
    EXPECT_FALSE(c.right);
    EXPECT_EQ(c.answer_ms, 1234);
    EXPECT_EQ(c.settings.cards_per_turn, 7);
    EXPECT_EQ(c.settings.table, 3);
    EXPECT_EQ(c.settings.max_num, 11);
    EXPECT_TRUE(cards[0].right);
    // Read for one child only; reading changed nothing.
    const std::string before = contents(path);
    EXPECT_EQ(read(path, child).size(), 2u);
    EXPECT_TRUE(read(path, "Bob").empty());
    EXPECT_EQ(contents(path), before);
    EXPECT_FALSE(exists(path + "-wal"));
}

TEST_F(SqliteStoreTest, AFileThatCannotServeIsMovedAsideOnlyAtTheDefaultPlace) {
    // A valid database whose pages were damaged afterwards: its quick check fails.
    const auto damaged = [](const std::string& p) {
        // 2000 rows of 100 hex characters each, and an index over them, make a file far longer
        // than the stretch overwritten below.
        run_sql(p,
                "CREATE TABLE t(x TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                "SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO t SELECT hex(randomblob(50)) "
                "FROM n; CREATE INDEX tx ON t(x);");
        // Opening for both reading and writing keeps the existing bytes; an output stream alone
        // would cut the file to nothing.
        std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
        // With pages of 4096 bytes this is offset 12388, inside the fourth page, and the 3000
        // bytes end before the fifth. The header on the first page stays whole, so the file still
        // looks like a database until its pages are checked.
        f.seekp(4096 * 3 + 100);
        f << std::string(3000, '\x5A');
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        bool moved_at_default;  // else left alone, and nothing kept
        const char* says;
    };
    const Case cases[] = {
        {"garbage", [](const std::string& p) { write(p, std::string(5000, '\x42')); }, true,
         "not a sound record"},
        {"a short text", [](const std::string& p) { write(p, "hello\n"); }, true,
         "not a sound record"},
        {"damaged pages", damaged, true, "not a sound record"},
        {"another program's database",
         [](const std::string& p) { run_sql(p, "CREATE TABLE photos(id INTEGER);"); }, false,
         "another program's database"},
        {"another program's application id",
         [](const std::string& p) { run_sql(p, "PRAGMA application_id = 1234;"); }, false,
         "another program's database"},
        {"a newer schema",
         [](const std::string& p) {
             // The application id is the right one, so only the version, 99 where this program
             // writes 1, can turn the file away.
             run_sql(p, "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = 99; CREATE TABLE future(x);");
         },
         false, "newer Sumbuddy"},
    };
    for (const Case& c : cases) {
        for (const bool named : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (named ? ", named" : ", default place"));
            // A new folder for each round, so that the count of its entries below sees only what
            // this open did.
            TempFolder here;
            const std::string p = here.file("records.sqlite3");
            c.make(p);
            const std::string before = contents(p);
            Opened o = open_at(p, named);
            ASSERT_EQ(o.lines.size(), 1u);
            // A damaged file at a named place is reported with the word "damaged"; the other files
            // get the same words at either place.
            EXPECT_NE(o.lines[0].find(named && c.moved_at_default ? "damaged" : c.says),
                      std::string::npos)
                << o.lines[0];
            if (c.moved_at_default && !named) {
                // Moved aside with the date, and a new record started in its place.
                const std::string aside = p + ".damaged-20261231-090000";
                EXPECT_EQ(contents(aside), before);
                ASSERT_TRUE(o.store);
                ASSERT_TRUE(o.store->start_turn(turn_of("Ada")));
                EXPECT_TRUE(o.store->add_card(card_of("Ada", 1, 2, true)));
                // Closes the record before it is read back.
                o.store.reset();
                EXPECT_EQ(read(p).size(), 1u);
            } else {
                EXPECT_FALSE(o.store) << "nothing is kept";
                EXPECT_EQ(contents(p), before) << "the file is left exactly as it was";
                // One entry is the file itself, so a -wal, a -shm or a file moved aside would make
                // the count wrong.
                EXPECT_EQ(std::distance(std::filesystem::directory_iterator(here.path()),
                                        std::filesystem::directory_iterator()),
                          1)
                    << "nothing was added beside it";
            }
        }
    }
}

TEST_F(SqliteStoreTest, ASecondDamagedFileInTheSameSecondKeepsTheFirstOneMovedAside) {
    write(path, "first damaged file");
    // The store lives only for this statement, so the new record is closed before the next line
    // overwrites it with the second damaged file.
    ASSERT_TRUE(open_at(path, false).store);
    write(path, "second damaged file");
    ASSERT_TRUE(open_at(path, false).store);
    EXPECT_EQ(contents(path + ".damaged-20261231-090000"), "first damaged file");
    // The clock stands still, so both files want the same name; the second gets -2 and the first
    // is not replaced.
    EXPECT_EQ(contents(path + ".damaged-20261231-090000-2"), "second damaged file");
}

TEST_F(SqliteStoreTest, AnEmptyFileBecomesARecord) {
    write(path, "");
    // SQLite takes a file of no bytes as an empty database, so even at a named place it is filled
    // in and not refused.
    Opened o = open_at(path, true);
    ASSERT_TRUE(o.store);
    EXPECT_TRUE(o.lines.empty());
    EXPECT_TRUE(o.store->start_turn(turn_of("Ada")));
    EXPECT_TRUE(o.store->add_card(card_of("Ada", 3, 4, true)));
    o.store.reset();
    EXPECT_EQ(read(path).size(), 1u);
}

TEST_F(SqliteStoreTest, AFolderThatCannotBeWrittenKeepsNothingAndSaysSo) {
    // A folder that cannot be made (a file stands where it would be).
    write(folder.file("data"), "a file, not a folder");
    Opened o = open_at(folder.file("data/sumbuddy/records.sqlite3"), false);
    EXPECT_FALSE(o.store);
    ASSERT_EQ(o.lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with these words.
    EXPECT_EQ(o.lines[0].rfind("this turn is not being kept: ", 0), 0u) << o.lines[0];
    // A folder that cannot be written, with a record in it and without one. Permissions do
    // not hold for root, so as root this runs as the user nobody.
    {
        Opened made = open_at(folder.file("kept.sqlite3"), false);
        ASSERT_TRUE(made.store);
    }
    // Others may read and enter as well, since the user nobody has to reach the files. The
    // folder's destructor gives the owner full rights back before it removes everything.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
    // Giving up root cannot be undone, so it happens in a child process and the test keeps the
    // rights it needs to clean up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group changes first: once the user is no longer root, setgid would be refused.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        for (const char* name : {"records.sqlite3", "kept.sqlite3"}) {
            Opened here = open_at(folder.file(name), false);
            // A failed expectation in the child would not reach the parent, so exit codes carry
            // the result. _exit also ends the child without destroying the fixture, which would
            // remove the folder the parent still uses.
            if (here.store) _exit(1);
            if (here.lines.size() != 1 ||
                here.lines[0].rfind("this turn is not being kept: ", 0) != 0)
                _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: kept; 2: not one line saying so; 3: no user nobody";
}

TEST_F(SqliteStoreTest, TwoProgramsForOneChildBothRecordEveryCard) {
    // Prepared once, so that both find a record.
    open_at(path, false);
    constexpr int kCards = 60;
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = fork();
        ASSERT_GE(children[k], 0);
        if (children[k] == 0) {
            // Each process opens the record for itself after the fork, because an SQLite
            // connection must not be carried across one.
            Opened o = open_at(path, false);
            bool ok = o.store && o.store->start_turn(turn_of("Ada"));
            for (int i = 0; ok && i < kCards; ++i) {
                ok = o.store->add_card(card_of("Ada", static_cast<int16_t>(k), 1, true));
            }
            if (ok) o.store->end_turn(9000);
            // _exit runs no destructors, so the store is closed by hand.
            o.store.reset();
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(read(path).size(), 2u * kCards);
    // Two turns of 60 cards make 120. The rows are counted above; this checks the counts kept with
    // the turns.
    EXPECT_EQ(query(path, "SELECT sum(cards_asked) FROM turns"), std::to_string(2 * kCards));
}

TEST_F(SqliteStoreTest, ACardSurvivesTheProgramBeingKilledTheMomentAfter) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Opened o = open_at(path, false);
        if (o.store && o.store->start_turn(turn_of("Ada")) &&
            o.store->add_card(card_of("Ada", 7, 8, true)) &&
            o.store->add_card(card_of("Ada", 9, 9, false))) {
            // SIGKILL cannot be caught, so nothing is flushed or closed on the way out. What is
            // read afterwards is what add_card had already put in the file.
            raise(SIGKILL);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::vector<Card> cards = read(path);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1].a, 9);
    // The turn was never ended, so ended_ms is NULL and reads as none. The count is 2 all the
    // same, so it must be kept up with each card and not written at the end.
    EXPECT_EQ(query(path, "SELECT coalesce(ended_ms, 'none') || ',' || cards_asked FROM turns"),
              "none,2");
}

TEST_F(SqliteStoreTest, ARecordRemovedDuringATurnGoesOnInANewFile) {
    Opened o = open_at(path, false);
    ASSERT_TRUE(o.store);
    ASSERT_TRUE(o.store->start_turn(turn_of("Ada")));
    EXPECT_TRUE(o.store->add_card(card_of("Ada", 1, 1, true)));
    // The open connection still holds the removed file, and writes to it would go on without an
    // error but be lost. The store has to notice that the path is gone.
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    EXPECT_TRUE(o.store->add_card(card_of("Ada", 2, 2, true)));
    EXPECT_TRUE(o.store->add_card(card_of("Ada", 3, 3, true)));
    o.store->end_turn(5000);
    o.store.reset();
    const std::vector<Card> cards = read(path);
    // The card 1 x 1 went with the removed file; 2 x 2 and 3 x 3 are in the new one.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].a, 2);
}

TEST_F(SqliteStoreTest, TheReportRefusesWhatIsNoRecordAndChangesNothing) {
    write(path, std::string(3000, 'x'));
    std::vector<Card> cards;
    std::string error;
    EXPECT_FALSE(read_cards(path, "", &cards, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(contents(path), std::string(3000, 'x'));
    // A sound SQLite database this time, so it is refused for what it holds and not for damage.
    run_sql(folder.file("other.db"), "CREATE TABLE photos(id INTEGER);");
    EXPECT_FALSE(read_cards(folder.file("other.db"), "", &cards, &error));
    EXPECT_NE(error.find("another program's"), std::string::npos) << error;
    EXPECT_TRUE(cards.empty());
}

}  // namespace
