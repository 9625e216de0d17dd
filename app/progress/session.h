// The drill's side of a child's record. The drill tells it of each turn and each answered
// card, and asks it for a practice card; with no child (the default) every call does
// nothing, so the drill draws, sounds and answers exactly as it does without a record.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/progress/records.h"
#include "app/progress/store.h"

namespace progress {

struct SessionSetup {
    std::string child;
    std::unique_ptr<Store> store;  // nullptr: nothing is kept (the store has said why)
    bool practice = false;
    uint32_t practice_seed = 0;
    // The wall clock for a card's time (the host's).
    std::function<int64_t()> utc_now_ms;
};

// Starts keeping the record of setup.child (until end_session).
void begin_session(SessionSetup setup);
// Ends it: the store is closed (and its file left complete).
void end_session();
bool session_active();

// The drill's calls.
void turn_started(Operation op, const Settings& settings);
// With practice on: the numbers of the next card in *a and *b and true, or false when the
// drill draws the card itself.
bool practice_card(Operation op, const Settings& settings, int16_t* a, int16_t* b);
// A card's last digit was taken. `given` is the digits as clicked.
void card_answered(Operation op, int16_t a, int16_t b, int16_t expected, const std::string& given,
                   bool right, int32_t answer_ms, const Settings& settings);
void turn_ended();
// Every card of the child the session knows: the record's when it began, and each answered
// since. Empty without a session.
const std::vector<Card>& session_cards();

}  // namespace progress
