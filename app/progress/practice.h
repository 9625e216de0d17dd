// Practice of what is not yet fluent: a card's draw that favours the child's missed and
// learning facts. Its own generator decides, with even odds for each card, whether the card
// comes from those facts (a missed fact weighted three times a learning one); otherwise, and
// whenever there are no such facts, the drill draws the card as it always does.
#pragma once

#include <cstdint>
#include <map>
#include <random>

#include "app/progress/facts.h"
#include "app/progress/records.h"

namespace progress {

inline constexpr int kMissedWeight = 3;
inline constexpr int kLearningWeight = 1;

// True when the drill can draw `fact` under `settings`: the numbers it draws run from 0 to
// max_num, the bottom one is the table when one is chosen (subtraction puts the larger
// number on top; division ignores the table).
bool fact_allowed(const Fact& fact, const Settings& settings);

class Practice {
  public:
    explicit Practice(uint32_t seed) : generator_(seed) {}

    // The fact for the next card of `op`, or false when the drill should draw it itself.
    bool choose(Operation op, const Settings& settings,
                const std::map<Fact, FactHistory>& histories, Fact* fact);

  private:
    std::mt19937 generator_;
};

}  // namespace progress
