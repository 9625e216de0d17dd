// The runtime's random generator and the program's two functions on top of it.
#include <cstdint>
#include <ctime>

#include "app/sumbuddy.h"

namespace {

uint32_t random_state = 1;

}  // namespace

std::time_t (*randomize_clock)(std::time_t*) = std::time;

int16_t rand15() {
    random_state = random_state * 1103515245u + 12345u;
    return static_cast<int16_t>((random_state >> 16) & 0x7FFF);
}

void srand15(uint16_t seed) {
    random_state = seed;
}

int random(int n) {
    const int32_t r = rand15();
    // int is 16 bits on the original machine: n is taken as such, and r * n then fits.
    return static_cast<int>((r * static_cast<int16_t>(n)) / 32768);
}

void randomize() {
    srand15(static_cast<uint16_t>(randomize_clock(nullptr) & 0xFFFF));
}
