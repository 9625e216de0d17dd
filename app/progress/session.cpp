/*
 * Keeps the one running session in a function-local static and routes the drill's events to it.
 * begin_session loads the child's earlier cards and builds the fact histories; card_answered then
 * updates the histories, the store and the card list together, so practice_card chooses from
 * current knowledge. The calls return early when there is no session. Access is not locked, so the
 * calls must not overlap between threads.
 */
#include "app/progress/session.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "app/progress/facts.h"
#include "app/progress/practice.h"

namespace progress {

namespace {

struct Session {
    SessionSetup setup;
    std::optional<Practice> practice;
    // What the child knows, from the record at the start and every card since.
    std::map<Fact, FactHistory> histories;
    std::vector<Card> cards;
    bool in_turn = false;
};

std::unique_ptr<Session>& the_session() {
    static std::unique_ptr<Session> session;
    return session;
}

}  // namespace

void begin_session(SessionSetup setup) {
    std::unique_ptr<Session>& session = the_session();
    // Destroys the previous session and its store before the new one is built.
    session.reset();
    session = std::make_unique<Session>();
    session->setup = std::move(setup);
    if (!session->setup.utc_now_ms) session->setup.utc_now_ms = [] { return int64_t{0}; };
    if (session->setup.practice) session->practice.emplace(session->setup.practice_seed);
    if (session->setup.store) {
        session->cards = session->setup.store->cards_of(session->setup.child);
        std::vector<const Card*> list;
        list.reserve(session->cards.size());
        // These pointers are for the loading step only: a later push_back onto cards may move the
        // elements. Sorting pointers also leaves cards in the store's order.
        for (const Card& card : session->cards) list.push_back(&card);
        std::stable_sort(list.begin(), list.end(),
                         [](const Card* x, const Card* y) { return x->time_ms < y->time_ms; });
        session->histories = fact_histories(list);
    }
}

void end_session() {
    std::unique_ptr<Session>& session = the_session();
    // Must come before the reset, because turn_ended needs the session to write the turn's end
    // time.
    if (session && session->in_turn) turn_ended();
    session.reset();
}

bool session_active() {
    return the_session() != nullptr;
}

void turn_started(Operation op, const Settings&) {
    std::unique_ptr<Session>& session = the_session();
    if (!session) return;
    session->in_turn = true;
    if (session->setup.store) {
        Turn turn;
        turn.child = session->setup.child;
        turn.op = op;
        turn.started_ms = session->setup.utc_now_ms();
        session->setup.store->start_turn(turn);
    }
}

bool practice_card(Operation op, const Settings& settings, int16_t* a, int16_t* b) {
    std::unique_ptr<Session>& session = the_session();
    if (!session || !session->practice) return false;
    Fact fact;
    // The outputs are untouched when no card is chosen.
    if (!session->practice->choose(op, settings, session->histories, &fact)) return false;
    *a = fact.a;
    *b = fact.b;
    return true;
}

void card_answered(Operation op, int16_t a, int16_t b, int16_t expected, const std::string& given,
                   bool right, int32_t answer_ms, const Settings& settings) {
    std::unique_ptr<Session>& session = the_session();
    if (!session) return;
    Card card;
    card.time_ms = session->setup.utc_now_ms();
    card.child = session->setup.child;
    card.op = op;
    card.a = a;
    card.b = b;
    card.expected = expected;
    card.given = given;
    card.right = right;
    card.answer_ms = answer_ms;
    card.settings = settings;
    session->histories[{op, a, b}].add(right, answer_ms);
    if (session->setup.store) session->setup.store->add_card(card);
    // Comes last, since the move empties the card that add_card reads.
    session->cards.push_back(std::move(card));
}

// The reference lasts until the session ends, and card_answered may move the elements it leads to.
const std::vector<Card>& session_cards() {
    static const std::vector<Card> none;
    return the_session() ? the_session()->cards : none;
}

void turn_ended() {
    std::unique_ptr<Session>& session = the_session();
    // A second call for the same turn does nothing, so end_session can follow a normal end.
    if (!session || !session->in_turn) return;
    session->in_turn = false;
    if (session->setup.store) session->setup.store->end_turn(session->setup.utc_now_ms());
}

}  // namespace progress
