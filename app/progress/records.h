// What a child's record holds: a row for every answered card and for every turn.
#pragma once

#include <cstdint>
#include <string>

namespace progress {

// The drills as the record names them ("add", "subtract", "multiply", "divide"), in the
// drill's own order (Drill in app/sumbuddy.h).
enum class Operation : int16_t { add, subtract, multiply, divide };
const char* operation_name(Operation op);
// False when `name` names no operation.
bool operation_from_name(const std::string& name, Operation* op);

// The settings in force for a card.
struct Settings {
    int16_t cards_per_turn = 5;
    int16_t table = -1;  // -1: random
    int16_t max_num = 12;
};

struct Card {
    int64_t time_ms = 0;  // UTC, milliseconds since 1970
    std::string child;
    Operation op = Operation::add;
    int16_t a = 0;  // the card's numbers as drawn: top, bottom
    int16_t b = 0;
    int16_t expected = 0;
    std::string given;  // the digits as clicked
    bool right = false;
    int32_t answer_ms = 0;  // from the card fully drawn to the last digit's press
    Settings settings;
};

struct Turn {
    std::string child;
    Operation op = Operation::add;
    int64_t started_ms = 0;
    int64_t ended_ms = -1;  // -1: not ended (the program was stopped during it)
    int32_t cards_asked = 0;
    int32_t cards_right = 0;
};

// "2026-12-31T03:12:45Z".
std::string iso_time(int64_t time_ms);
// "2026-12-31".
std::string iso_day(int64_t time_ms);

}  // namespace progress
