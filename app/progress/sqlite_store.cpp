/*
 * Stores turns and answered cards in an SQLite file and reads them back. open_file brings a file
 * into use: it opens it, has examine classify it, turns on WAL and runs the migrations. start_turn
 * then writes a turn row that add_card and end_turn update, so they depend on its turn_id_ and on
 * turn_kept_, which drops to false at a failed write and stops further ones for that turn. Reading
 * goes through read_cards, which opens a read-only connection of its own. Failures to keep a
 * record are told through request_.say, failures to read one through an error string.
 */
#include "app/progress/sqlite_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/progress/texts.h"

namespace progress {

namespace {

// From each version to the next; kMigrations[0] makes version 1 from an empty file.
constexpr const char* kMigrations[kSchemaVersion] = {
    "CREATE TABLE children(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
    "CREATE TABLE turns(id INTEGER PRIMARY KEY,"
    " child_id INTEGER NOT NULL REFERENCES children(id), drill TEXT NOT NULL,"
    " started_ms INTEGER NOT NULL, ended_ms INTEGER,"
    " cards_asked INTEGER NOT NULL DEFAULT 0, cards_right INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE cards(id INTEGER PRIMARY KEY,"
    " turn_id INTEGER NOT NULL REFERENCES turns(id), time_ms INTEGER NOT NULL,"
    " a INTEGER NOT NULL, b INTEGER NOT NULL, expected INTEGER NOT NULL,"
    " given TEXT NOT NULL, right INTEGER NOT NULL, answer_ms INTEGER NOT NULL,"
    " cards_per_turn INTEGER NOT NULL, table_setting INTEGER NOT NULL,"
    " max_num INTEGER NOT NULL);"
    "CREATE INDEX turns_by_child ON turns(child_id);"
    "CREATE INDEX cards_by_turn ON cards(turn_id);",
};

// For patterns with one or two %s; with one, the extra argument is ignored. The result is cut at
// 1023 bytes.
std::string format(const char* pattern, const std::string& a, const std::string& b = "") {
    char text[1024];
    std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str());
    return text;
}

// A prepared statement that finalizes itself.
class Statement {
  public:
    // A failed prepare leaves stmt_ null and its code in rc_. step() then returns that code, so
    // callers can check the result of step() alone.
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    int prepare_rc() const { return rc_; }
    // Returns the statement so that binds and step() can be chained. Placeholders count from 1,
    // while the columns read by int_at and text_at count from 0.
    Statement& bind(int i, int64_t value) {
        sqlite3_bind_int64(stmt_, i, value);
        return *this;
    }
    Statement& bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive this call.
        // The length is passed, so no terminating zero is needed.
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return ok() ? sqlite3_step(stmt_) : rc_; }
    int64_t int_at(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string text_at(int column) const {
        // The text is fetched before its length, so the byte count is that of the UTF-8 form. An
        // SQL NULL comes back as an empty string.
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// What a file holds, as far as this program is concerned.
enum class Kind { fresh, ours, newer, foreign, damaged, unreadable };

struct Examined {
    Kind kind = Kind::unreadable;
    int version = 0;
    std::string error;
};

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xFF is 11, SQLITE_CORRUPT.
bool is_damage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Classifies an open database without changing its contents; open_file and read_from both act on
// the answer. Damage is looked for before ownership, so a damaged file is reported as damaged
// whoever wrote it.
Examined examine(sqlite3* db) {
    Examined result;
    int64_t app_id = 0;
    int64_t tables = 0;
    {
        Statement s(db, "PRAGMA application_id");
        const int rc = s.step();
        // Opening does not read the file's header, so a file that is no database shows itself at
        // this first statement. Other failures, such as a lock, are kept apart as unreadable,
        // because a damaged file may be moved aside by open_file.
        if (rc != SQLITE_ROW) {
            result.kind =
                is_damage(rc) || is_damage(s.prepare_rc()) ? Kind::damaged : Kind::unreadable;
            result.error = sqlite3_errmsg(db);
            return result;
        }
        app_id = s.int_at(0);
    }
    {
        Statement s(db, "PRAGMA user_version");
        if (s.step() != SQLITE_ROW) return {Kind::damaged, 0, sqlite3_errmsg(db)};
        result.version = static_cast<int>(s.int_at(0));
    }
    {
        Statement s(db, "SELECT count(*) FROM sqlite_master");
        if (s.step() != SQLITE_ROW) return {Kind::damaged, 0, sqlite3_errmsg(db)};
        tables = s.int_at(0);
    }
    {
        // Gives the single row "ok" when nothing is wrong; otherwise the first row describes a
        // problem, and that text becomes the error.
        Statement s(db, "PRAGMA quick_check");
        const int rc = s.step();
        if (rc != SQLITE_ROW) {
            result.kind = is_damage(rc) ? Kind::damaged : Kind::unreadable;
            result.error = sqlite3_errmsg(db);
            return result;
        }
        if (s.text_at(0) != "ok") return {Kind::damaged, 0, s.text_at(0)};
    }
    // A file just created has no id, no version and no tables. All three are tested, so a database
    // that has tables but no application id falls through to foreign and is not taken over.
    if (app_id == 0 && tables == 0 && result.version == 0) {
        result.kind = Kind::fresh;
    } else if (app_id != kApplicationId) {
        result.kind = Kind::foreign;
    } else if (result.version > kSchemaVersion) {
        result.kind = Kind::newer;
    } else {
        result.kind = Kind::ours;
    }
    return result;
}

std::string file_name_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "20261231-031245".
std::string stamp(int64_t utc_ms) {
    const std::string iso = iso_time(utc_ms);  // 2026-12-31T03:12:45Z
    std::string out;
    for (char c : iso) {
        if (c >= '0' && c <= '9') out += c;
        if (c == 'T') out += '-';
    }
    return out;
}

// Makes the folders above the file but not the last part: "/a/b/r.db" makes "/a" and then "/a/b".
// The search starts at 1 to pass over the root's slash. A folder that exists already is no
// failure, new ones are open to the owner only, and errno is left for the caller's message.
bool make_folders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

// Takes XDG_DATA_HOME only when it is an absolute path, and falls back to .local/share under HOME.
// Without a usable HOME the result is empty.
std::string default_records_path() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') return "";
        base = std::string(home) + "/.local/share";
    }
    return base + "/sumbuddy/records.sqlite3";
}

SqliteStore::SqliteStore(OpenRequest request) : request_(std::move(request)) {
    if (!request_.say) request_.say = [](const std::string&) {};
    if (!request_.utc_now_ms) request_.utc_now_ms = [] { return int64_t{0}; };
}

SqliteStore::~SqliteStore() {
    close();
}

std::unique_ptr<SqliteStore> SqliteStore::open(const OpenRequest& request) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(request));
    if (!store->open_file()) return nullptr;
    return store;
}

void SqliteStore::not_kept(const std::string& why) {
    request_.say(format(texts::tr(texts::kNotKept), why));
}

// On every failure it says why, leaves db_ null and returns false. add_card calls it again when
// the file has vanished, so it must also work on a store that was open before, after close().
bool SqliteStore::open_file() {
    const std::string& path = request_.path;
    const std::string shown = path;
    // Folders are made only for a path that was not named in the request; for a named one a
    // missing folder makes the open below fail.
    if (!request_.named && !make_folders(path)) {
        not_kept(format(texts::tr(texts::kWhyCannotWrite), shown, std::strerror(errno)));
        return false;
    }
    // The second pass is for one case: a damaged file was moved aside and a new one is made in its
    // place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite hands back a connection even when opening fails, unless it ran out of memory.
        // That is why db_ is tested before its message is read, and why close() is still needed.
        if (rc != SQLITE_OK) {
            not_kept(
                format(texts::tr(texts::kWhyCannotOpen), shown, db_ ? sqlite3_errmsg(db_) : "?"));
            close();
            return false;
        }
        // Set before examine, so that its reads also wait for a lock held by another program.
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        const Examined found = examine(db_);
        // Only a file at a path that was not named is moved aside. A named file stays where it is
        // and is refused in the switch below, as is a second damaged file.
        if (found.kind == Kind::damaged && !request_.named && attempt == 0) {
            close();
            // Never over an earlier file moved aside in the same second.
            const std::string stem = path + ".damaged-" + stamp(request_.utc_now_ms());
            std::string aside = stem;
            struct stat taken {};
            // Tries the plain name, then "-2", "-3" and so on until no such file exists.
            for (int n = 2; stat(aside.c_str(), &taken) == 0; ++n) {
                aside = stem + "-" + std::to_string(n);
            }
            if (std::rename(path.c_str(), aside.c_str()) != 0) {
                not_kept(format(texts::tr(texts::kWhyCannotWrite), shown, std::strerror(errno)));
                return false;
            }
            // A journal beside a damaged file belongs to it.
            std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
            // The -shm file is only an index into the WAL, which SQLite can rebuild, so it is
            // dropped and not moved.
            std::remove((path + "-shm").c_str());
            request_.say(
                format(texts::tr(texts::kMovedAside), file_name_of(path), file_name_of(aside)));
            continue;
        }
        switch (found.kind) {
            case Kind::fresh:
            case Kind::ours:
                break;
            case Kind::newer:
                not_kept(format(texts::tr(texts::kWhyNewer), shown));
                close();
                return false;
            case Kind::foreign:
                not_kept(format(texts::tr(texts::kWhyForeign), shown));
                close();
                return false;
            case Kind::damaged:
                not_kept(format(texts::tr(texts::kWhyDamaged), shown));
                close();
                return false;
            case Kind::unreadable:
                not_kept(format(texts::tr(texts::kWhyCannotOpen), shown, found.error));
                close();
                return false;
        }
        // SQLite falls back to read-only when the system refuses writing, and the open still
        // succeeds. There is no errno to report at this point, so EACCES supplies the wording.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            not_kept(format(texts::tr(texts::kWhyCannotWrite), shown, std::strerror(EACCES)));
            close();
            return false;
        }
        {
            Statement wal(db_, "PRAGMA journal_mode=WAL");
            if (wal.step() != SQLITE_ROW || wal.text_at(0) != "wal") {
                not_kept(format(texts::tr(texts::kWhyCannotWrite), shown, sqlite3_errmsg(db_)));
                close();
                return false;
            }
        }
        // In WAL mode NORMAL does not sync at each commit: a power cut can lose the latest cards
        // but does not corrupt the file.
        exec(db_, "PRAGMA synchronous=NORMAL");
        // Applies to this connection alone and has no effect inside a transaction, so it must come
        // before the BEGIN below.
        exec(db_, "PRAGMA foreign_keys=ON");
        // Migrations, under the write lock, from the version found then.
        bool migrated = exec(db_, "BEGIN IMMEDIATE");
        int version = 0;
        if (migrated) {
            // Read again now that the lock is held: another program may have migrated the file
            // since examine looked. That program's version is then found here and the loop has
            // nothing left to do.
            Statement s(db_, "PRAGMA user_version");
            migrated = s.step() == SQLITE_ROW;
            version = static_cast<int>(s.int_at(0));
        }
        // Entry v leads from version v to v + 1, so a new file at version 0 runs them all and an
        // up-to-date file runs none.
        for (int v = version; migrated && v < kSchemaVersion; ++v) {
            migrated = exec(db_, kMigrations[v]);
        }
        if (migrated && version < kSchemaVersion) {
            char pragmas[128];
            std::snprintf(pragmas, sizeof pragmas,
                          "PRAGMA application_id=%d; PRAGMA user_version=%d;", kApplicationId,
                          kSchemaVersion);
            migrated = exec(db_, pragmas);
        }
        if (!migrated || !exec(db_, "COMMIT")) {
            // The message is read before the ROLLBACK, which would replace it with its own result.
            not_kept(format(texts::tr(texts::kWhyCannotWrite), shown, sqlite3_errmsg(db_)));
            exec(db_, "ROLLBACK");
            close();
            return false;
        }
        // Remembers which file this is, not just its path, for still_there to compare.
        struct stat st {};
        if (stat(path.c_str(), &st) == 0) {
            device_ = st.st_dev;
            inode_ = st.st_ino;
        }
        return true;
    }
    return false;
}

// On Unix a deleted file can still be written through an open connection, without an error.
// Comparing device and inode notices both a missing file and a different one at the same path.
bool SqliteStore::still_there() const {
    struct stat st {};
    return stat(request_.path.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

// Adds the child if needed and a row for turn_, in one transaction. A known name makes the first
// insert a no-op that still ends in SQLITE_DONE, and the second insert looks the id up by name.
// ended_ms stays NULL until end_turn.
bool SqliteStore::begin_turn_row() {
    bool ok = exec(db_, "BEGIN IMMEDIATE");
    if (ok) {
        Statement child(db_, "INSERT OR IGNORE INTO children(name) VALUES(?1)");
        ok = child.bind(1, turn_.child).step() == SQLITE_DONE;
    }
    if (ok) {
        Statement row(db_,
                      "INSERT INTO turns(child_id, drill, started_ms, cards_asked, cards_right)"
                      " SELECT id, ?2, ?3, 0, 0 FROM children WHERE name = ?1");
        ok = row.bind(1, turn_.child)
                 .bind(2, std::string(operation_name(turn_.op)))
                 .bind(3, turn_.started_ms)
                 .step() == SQLITE_DONE;
        // Read right after the turn's insert, since the insert into children can set the same
        // value.
        turn_id_ = sqlite3_last_insert_rowid(db_);
    }
    if (ok) ok = exec(db_, "COMMIT");
    if (!ok) {
        not_kept(format(texts::tr(texts::kWhyCannotWrite), request_.path, sqlite3_errmsg(db_)));
        exec(db_, "ROLLBACK");
    }
    return ok;
}

bool SqliteStore::start_turn(const Turn& turn) {
    // Kept whole, because add_card may have to write the turn's row again into a new file.
    turn_ = turn;
    in_turn_ = true;
    turn_kept_ = db_ != nullptr && begin_turn_row();
    return turn_kept_;
}

bool SqliteStore::add_card(const Card& card) {
    // After a failed write turn_kept_ is false, so later cards of the turn end here and the family
    // is told once, not at every card.
    if (!in_turn_ || !turn_kept_) return false;
    if (!still_there()) {
        // The family removed the file during the turn: what follows goes into a new one.
        request_.say(format(texts::tr(texts::kRecordRemoved), request_.path));
        close();
        // The new row starts with zero counts, so it covers only the cards from this one on.
        // turn_id_ now refers to the new file.
        if (!open_file() || !begin_turn_row()) {
            turn_kept_ = false;
            return false;
        }
    }
    // The card and its turn's counts go in together or not at all, so cards_asked matches the
    // number of card rows of the turn.
    bool ok = exec(db_, "BEGIN IMMEDIATE");
    if (ok) {
        Statement row(db_,
                      "INSERT INTO cards(turn_id, time_ms, a, b, expected, given, right,"
                      " answer_ms, cards_per_turn, table_setting, max_num)"
                      " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
        ok = row.bind(1, turn_id_)
                 .bind(2, card.time_ms)
                 .bind(3, card.a)
                 .bind(4, card.b)
                 .bind(5, card.expected)
                 .bind(6, card.given)
                 .bind(7, card.right ? 1 : 0)
                 .bind(8, card.answer_ms)
                 .bind(9, card.settings.cards_per_turn)
                 .bind(10, card.settings.table)
                 .bind(11, card.settings.max_num)
                 .step() == SQLITE_DONE;
    }
    if (ok) {
        Statement counts(db_,
                         "UPDATE turns SET cards_asked = cards_asked + 1,"
                         " cards_right = cards_right + ?2 WHERE id = ?1");
        // A right card adds 1 to both counts, a wrong one to cards_asked alone.
        ok = counts.bind(1, turn_id_).bind(2, card.right ? 1 : 0).step() == SQLITE_DONE;
    }
    if (ok) ok = exec(db_, "COMMIT");
    if (!ok) {
        not_kept(format(texts::tr(texts::kWhyCannotWrite), request_.path, sqlite3_errmsg(db_)));
        exec(db_, "ROLLBACK");
        turn_kept_ = false;
    }
    return ok;
}

void SqliteStore::end_turn(int64_t ended_ms) {
    if (in_turn_ && turn_kept_ && db_ != nullptr) {
        Statement end(db_, "UPDATE turns SET ended_ms = ?2 WHERE id = ?1");
        end.bind(1, turn_id_).bind(2, ended_ms).step();
        // Moves the WAL's contents into the main file and cuts the WAL to zero length. read_cards
        // looks for that length to decide how to open the file.
        exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    in_turn_ = false;
    turn_kept_ = false;
}

// Reads through a second connection to the same path, not through db_. A failed read gives an
// empty list.
std::vector<Card> SqliteStore::cards_of(const std::string& child) {
    std::vector<Card> cards;
    if (db_ == nullptr) return cards;
    std::string error;
    read_cards(request_.path, child, &cards, &error);
    return cards;
}

void SqliteStore::close() {
    // Makes repeated calls harmless, as when the destructor runs after a failed open.
    if (db_ == nullptr) return;
    exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    // The _v2 form accepts a connection whose statements are not all finalized, as when open_file
    // closes while its journal_mode statement is still in scope. SQLite frees the connection after
    // the last of them.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

namespace {

enum class Read { ok, refused, damaged, unreadable };

// Appends the child's cards to `cards`. When it fails partway, the rows read so far stay there, so
// read_cards passes a vector it can throw away.
Read read_from(sqlite3* db, const std::string& child, std::vector<Card>* cards, std::string* error,
               const std::string& path) {
    const Examined found = examine(db);
    switch (found.kind) {
        // A file with nothing in it yet is a record without cards, not an error.
        case Kind::fresh:
            return Read::ok;
        case Kind::ours:
            break;
        case Kind::newer:
            *error = format(texts::tr(texts::kWhyNewer), path);
            return Read::refused;
        case Kind::foreign:
            *error = format(texts::tr(texts::kWhyForeign), path);
            return Read::refused;
        case Kind::damaged:
            *error = format(texts::tr(texts::kWhyDamaged), path);
            return Read::damaged;
        case Kind::unreadable:
            *error = format(texts::tr(texts::kReportCannotRead), path, found.error);
            return Read::unreadable;
    }
    // An empty child matches every row. Ordering by id gives the order in which the cards were
    // stored, which need not be time order if the clock was changed.
    Statement s(db,
                "SELECT c.time_ms, ch.name, t.drill, c.a, c.b, c.expected, c.given, c.right,"
                " c.answer_ms, c.cards_per_turn, c.table_setting, c.max_num"
                " FROM cards c JOIN turns t ON c.turn_id = t.id"
                " JOIN children ch ON t.child_id = ch.id"
                " WHERE ?1 = '' OR ch.name = ?1 ORDER BY c.id");
    s.bind(1, child);
    int rc = 0;
    while ((rc = s.step()) == SQLITE_ROW) {
        Card card;
        card.time_ms = s.int_at(0);
        card.child = s.text_at(1);
        // A row whose drill this program does not know is left out, and the rest are still read.
        if (!operation_from_name(s.text_at(2), &card.op)) continue;
        // add_card writes these columns from fields of the same widths, so the casts give back the
        // stored values.
        card.a = static_cast<int16_t>(s.int_at(3));
        card.b = static_cast<int16_t>(s.int_at(4));
        card.expected = static_cast<int16_t>(s.int_at(5));
        card.given = s.text_at(6);
        card.right = s.int_at(7) != 0;
        card.answer_ms = static_cast<int32_t>(s.int_at(8));
        card.settings.cards_per_turn = static_cast<int16_t>(s.int_at(9));
        card.settings.table = static_cast<int16_t>(s.int_at(10));
        card.settings.max_num = static_cast<int16_t>(s.int_at(11));
        cards->push_back(std::move(card));
    }
    // The loop also stops on an error, and only SQLITE_DONE means that all rows were read.
    if (rc != SQLITE_DONE) {
        *error = format(texts::tr(texts::kReportCannotRead), path, sqlite3_errmsg(db));
        return is_damage(rc) ? Read::damaged : Read::unreadable;
    }
    return Read::ok;
}

// "file:" URI of a path, for opening with query parameters.
std::string file_uri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        // '%', '?' and '#' have a meaning in a URI, and control characters, spaces and non-ASCII
        // bytes are encoded too: "my file.db" with mode=ro becomes "file:my%20file.db?mode=ro".
        // The loop variable is unsigned so that bytes from 0x80 up compare as large values, not
        // negative ones.
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7F) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + query;
}

}  // namespace

bool read_cards(const std::string& path, const std::string& child, std::vector<Card>* cards,
                std::string* error) {
    // Read-only, so that the file is never changed. While its WAL holds nothing (no program
    // has it open, or it was checkpointed) the file alone holds everything, and it is read
    // as unchanging: that leaves nothing beside it, and works in a folder that cannot be
    // written. Otherwise (a program is writing, or was killed) the WAL is read too. Should a
    // program checkpoint into the file during an unchanging read, the read is made again.
    struct stat wal {};
    // A WAL file that does not exist counts as empty.
    const bool wal_empty = stat((path + "-wal").c_str(), &wal) != 0 || wal.st_size == 0;
    const char* queries[2] = {"immutable=1", "mode=ro"};
    // immutable=1 makes SQLite ignore the WAL, so with content there mode=ro must be tried first
    // or the newest cards would be missed.
    if (!wal_empty) std::swap(queries[0], queries[1]);
    std::string last_error;
    for (const char* query : queries) {
        sqlite3* db = nullptr;
        const std::string uri = file_uri(path, query);
        const int rc =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            last_error = format(texts::tr(texts::kReportCannotRead), path, sqlite3_errmsg(db));
            // A failed open still leaves a connection to release.
            sqlite3_close_v2(db);
            continue;
        }
        // New for each attempt, so a read that failed halfway leaves nothing in the caller's list
        // or in the next attempt.
        std::vector<Card> read;
        std::string why;
        const Read result = read_from(db, child, &read, &why, path);
        sqlite3_close_v2(db);
        if (result == Read::ok) {
            // Adds to what the caller's vector holds already and does not replace it.
            cards->insert(cards->end(), std::make_move_iterator(read.begin()),
                          std::make_move_iterator(read.end()));
            return true;
        }
        last_error = why;
        // What is no record of ours stays so however it is read; damage may be a moment's.
        if (result == Read::refused) break;
    }
    *error = last_error;
    return false;
}

}  // namespace progress
