// Random numbers.
#pragma once

#include <cstdint>
#include <ctime>

// The runtime's generator: 15-bit values 0 to 32767 from a 32-bit linear congruential
// state (state = state * 1103515245 + 12345; value = bits 16-30 of the state). The sound
// queue's random tones draw from it too.
int16_t rand15();
void srand15(uint16_t seed);
// 0 to n - 1: (rand15() * n) / 32768 in 32-bit arithmetic.
int random(int n);
// Seeds the generator with the low 16 bits of the clock's time in seconds.
void randomize();
// The clock randomize() reads; std::time unless a test puts a fixed one in its place.
extern std::time_t (*randomize_clock)(std::time_t*);
