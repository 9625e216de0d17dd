// Facts and what a child knows of them. A fact is a card as the drill draws it: the top
// number, the operation and the bottom number ("7x8", "7+8", "8-7", "12/3").
//
// A fact's state is the first of these that holds:
//   missed    wrong on at least one of its last 3 cards;
//   fluent    right in at most 3000 ms on at least 2 of its last 3 cards;
//   learning  asked, but neither of the above;
//   new       never asked.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/progress/records.h"

namespace progress {

inline constexpr int32_t kFluentMs = 3000;
inline constexpr int kCardsLookedAt = 3;

struct Fact {
    Operation op = Operation::add;
    int16_t a = 0;
    int16_t b = 0;
    friend auto operator<=>(const Fact&, const Fact&) = default;
};

// "7x8", "7+8", "8-7", "12/3".
std::string fact_key(const Fact& fact);

enum class FactState : uint8_t { missed, fluent, learning, fresh };
// "missed", "fluent", "learning", "new".
const char* state_name(FactState state);

// Every fact the drill can ask under some setting, in grid order (top, then bottom):
// addition and multiplication 0-12 by 0-12, subtraction top >= bottom, division top 0-12 and
// bottom 1-12 with the bottom dividing the top.
const std::vector<Fact>& all_facts(Operation op);

// The last (up to) three cards of each fact, oldest first.
struct FactHistory {
    struct Answer {
        bool right;
        int32_t answer_ms;
    };
    Answer last[kCardsLookedAt];
    int count = 0;   // answers in last (at most 3)
    int missed = 0;  // wrong answers over all time
    void add(bool right, int32_t answer_ms);
    FactState state() const;
};

// The histories of one child's facts. `cards` must be in time order.
std::map<Fact, FactHistory> fact_histories(const std::vector<const Card*>& cards);

}  // namespace progress
