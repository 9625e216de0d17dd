#include "app/progress/facts.h"

#include <array>

namespace progress {

std::string fact_key(const Fact& fact) {
    static constexpr char kSigns[4] = {'+', '-', 'x', '/'};
    return std::to_string(fact.a) + kSigns[static_cast<int>(fact.op) & 3] + std::to_string(fact.b);
}

const char* state_name(FactState state) {
    static constexpr const char* kNames[4] = {"missed", "fluent", "learning", "new"};
    return kNames[static_cast<int>(state)];
}

const std::vector<Fact>& all_facts(Operation op) {
    static const std::array<std::vector<Fact>, 4> facts = [] {
        std::vector<Fact> made[4];
        for (int16_t a = 0; a <= 12; ++a) {
            for (int16_t b = 0; b <= 12; ++b) {
                made[0].push_back({Operation::add, a, b});
                made[2].push_back({Operation::multiply, a, b});
                if (a >= b) made[1].push_back({Operation::subtract, a, b});
                if (b != 0 && a % b == 0) made[3].push_back({Operation::divide, a, b});
            }
        }
        return std::to_array(made);
    }();
    return facts[static_cast<int>(op) & 3];
}

void FactHistory::add(bool right, int32_t answer_ms) {
    if (!right) ++missed;
    if (count == kCardsLookedAt) {
        for (int i = 1; i < kCardsLookedAt; ++i) last[i - 1] = last[i];
        --count;
    }
    last[count++] = {right, answer_ms};
}

FactState FactHistory::state() const {
    if (count == 0) return FactState::fresh;
    int quick = 0;
    for (int i = 0; i < count; ++i) {
        if (!last[i].right) return FactState::missed;
        if (last[i].answer_ms <= kFluentMs) ++quick;
    }
    return quick >= 2 ? FactState::fluent : FactState::learning;
}

std::map<Fact, FactHistory> fact_histories(const std::vector<const Card*>& cards) {
    std::map<Fact, FactHistory> histories;
    for (const Card* card : cards) {
        histories[{card->op, card->a, card->b}].add(card->right, card->answer_ms);
    }
    return histories;
}

}  // namespace progress
