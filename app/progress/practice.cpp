#include "app/progress/practice.h"

#include <vector>

namespace progress {

bool fact_allowed(const Fact& fact, const Settings& settings) {
    const int16_t top = fact.a;
    const int16_t bottom = fact.b;
    const int16_t most = settings.max_num;
    const int16_t table = settings.table;
    switch (fact.op) {
        case Operation::add:
        case Operation::multiply:
            return top >= 0 && top <= most &&
                   (table == -1 ? bottom >= 0 && bottom <= most : bottom == table);
        case Operation::subtract:
            if (bottom < 0 || top < bottom) return false;
            if (table == -1) return top <= most;
            // The drawn number and the table, the larger on top.
            return (bottom == table && top <= most) || (top == table && bottom <= most);
        case Operation::divide:
            return bottom >= 1 && bottom <= most && top >= 0 && top <= most && top % bottom == 0;
    }
    return false;
}

bool Practice::choose(Operation op, const Settings& settings,
                      const std::map<Fact, FactHistory>& histories, Fact* fact) {
    // The coin is tossed for every card, so that the sequence of choices does not depend on
    // how many weak facts there are.
    const bool from_weak = std::bernoulli_distribution(0.5)(generator_);
    std::vector<Fact> candidates;
    std::vector<int> weights;
    for (const auto& [candidate, history] : histories) {
        if (candidate.op != op || !fact_allowed(candidate, settings)) continue;
        const FactState state = history.state();
        if (state == FactState::missed) {
            candidates.push_back(candidate);
            weights.push_back(kMissedWeight);
        } else if (state == FactState::learning) {
            candidates.push_back(candidate);
            weights.push_back(kLearningWeight);
        }
    }
    if (!from_weak || candidates.empty()) return false;
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    *fact = candidates[pick(generator_)];
    return true;
}

}  // namespace progress
