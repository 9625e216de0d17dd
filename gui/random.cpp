// The runtime's random generator and the two functions on top of it. The sound queue's
// handler draws from the same generator when it plays random tones, possibly on the
// machine's timer thread: the state is one atomic word, so the draws interleave as they
// would between a program and its interrupt handler, without a data race.
#include <atomic>
#include <cstdint>
#include <ctime>

#include "gui/gui.h"

namespace {

std::atomic<uint32_t> random_state{1};

}  // namespace

std::time_t (*randomize_clock)(std::time_t*) = std::time;

int16_t rand15() {
    const uint32_t next = random_state.load(std::memory_order_relaxed) * 1103515245u + 12345u;
    random_state.store(next, std::memory_order_relaxed);
    return static_cast<int16_t>((next >> 16) & 0x7FFF);
}

void srand15(uint16_t seed) {
    random_state.store(seed, std::memory_order_relaxed);
}

int random(int n) {
    const int32_t r = rand15();
    // int is 16 bits on the original machine: n is taken as such, and r * n then fits.
    return static_cast<int>((r * static_cast<int16_t>(n)) / 32768);
}

void randomize() {
    srand15(static_cast<uint16_t>(randomize_clock(nullptr) & 0xFFFF));
}
