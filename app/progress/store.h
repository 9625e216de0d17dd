// Where a child's record is kept: SQLite in the window (sqlite_store.h), IndexedDB in the
// browser. The drill's session (session.h) talks to this interface only.
#pragma once

#include <string>
#include <vector>

#include "app/progress/records.h"

namespace progress {

class Store {
  public:
    virtual ~Store() = default;
    // A turn begins for `child`. False when the store cannot keep it (it has said why).
    virtual bool start_turn(const Turn& turn) = 0;
    // One answered card of the current turn, kept at once. False when it was not kept.
    virtual bool add_card(const Card& card) = 0;
    // The turn is over at `ended_ms`.
    virtual void end_turn(int64_t ended_ms) = 0;
    // The cards of `child` kept so far, in the order they were kept.
    virtual std::vector<Card> cards_of(const std::string& child) = 0;
};

}  // namespace progress
