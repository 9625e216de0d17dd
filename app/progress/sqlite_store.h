// The record in the window: one SQLite file for the family (records.sqlite3).
//
// Schema, version 1 (PRAGMA user_version 1, PRAGMA application_id kApplicationId):
//   children(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)
//   turns(id INTEGER PRIMARY KEY, child_id INTEGER NOT NULL REFERENCES children,
//         drill TEXT NOT NULL, started_ms INTEGER NOT NULL, ended_ms INTEGER,
//         cards_asked INTEGER NOT NULL, cards_right INTEGER NOT NULL)
//   cards(id INTEGER PRIMARY KEY, turn_id INTEGER NOT NULL REFERENCES turns,
//         time_ms INTEGER NOT NULL, a INTEGER NOT NULL, b INTEGER NOT NULL,
//         expected INTEGER NOT NULL, given TEXT NOT NULL, right INTEGER NOT NULL,
//         answer_ms INTEGER NOT NULL, cards_per_turn INTEGER NOT NULL,
//         table_setting INTEGER NOT NULL, max_num INTEGER NOT NULL)
// Times are milliseconds since 1970 UTC; a card's child and drill are its turn's.
//
// Each card is written in a transaction of its own (the card, and its turn's counts) in WAL
// mode, so a card that was answered survives the program being killed the moment after.
// The end of a turn and closing checkpoint the WAL into the file, which is then complete on
// its own. Every value is bound; no text is ever pasted into SQL.
//
// When the file cannot serve, the drill goes on and one line says so:
//   not SQLite at all, or failing its quick check, at the default place: moved aside with the
//     date in its name, and a new record started;
//   the same in a file the family named, a newer schema, another program's database: left
//     exactly as it is, and nothing is kept;
//   a folder or file that cannot be written, a full disk: nothing is kept for this turn.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/progress/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace progress {

inline constexpr int32_t kApplicationId = 0x53756D62;  // "Sumb"
inline constexpr int kSchemaVersion = 1;
// How long a write waits for another program writing the same file.
inline constexpr int kBusyTimeoutMs = 3000;

// $XDG_DATA_HOME/sumbuddy/records.sqlite3, else ~/.local/share/sumbuddy/records.sqlite3;
// empty when neither XDG_DATA_HOME nor HOME is set.
std::string default_records_path();

struct OpenRequest {
    std::string path;
    bool named = false;                   // the family named it (--records): never moved or changed
    std::function<int64_t()> utc_now_ms;  // the date for a file moved aside
    std::function<void(const std::string&)> say;  // one line for the family
};

class SqliteStore final : public Store {
  public:
    // Opens the record, or nullptr when it cannot be kept (the request's `say` was told why).
    static std::unique_ptr<SqliteStore> open(const OpenRequest& request);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool start_turn(const Turn& turn) override;
    bool add_card(const Card& card) override;
    void end_turn(int64_t ended_ms) override;
    std::vector<Card> cards_of(const std::string& child) override;

    // Checkpoints the WAL into the file and closes it (the destructor does too).
    void close();

  private:
    explicit SqliteStore(OpenRequest request);
    bool open_file();
    bool begin_turn_row();
    bool still_there() const;
    void not_kept(const std::string& why);

    OpenRequest request_;
    sqlite3* db_ = nullptr;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    Turn turn_;
    bool in_turn_ = false;
    bool turn_kept_ = false;
    int64_t turn_id_ = 0;
};

// Every card in the record at `path` (of `child` only, unless it is empty), opened read-only
// and never changed, even in a folder that cannot be written. False, with one line in
// *error, when the file is no record of this program. A file that is an empty database
// holds no cards.
bool read_cards(const std::string& path, const std::string& child, std::vector<Card>* cards,
                std::string* error);

}  // namespace progress
