// When a host may leave its input unwatched for a while: a pointer that moves faster than a
// display frame would wake the program once a move, while once a frame shows it as well.
// Once pumps that take pointer moves (and nothing else) come less than a frame apart, input
// is not waited for until a frame after the last of them; what comes meanwhile (a press
// too) is taken then, with its own time. The hold goes on while each pump at its end finds
// the pointer moved, and ends at the first that does not. Slower moves, and any other input,
// are taken as they come: a hold that no move ends would be a wake of its own.
#pragma once

#include <cstdint>

namespace host_kit {

class MoveHold {
  public:
    static constexpr uint64_t kFrameUs = 16000;

    // A pump at now_us took these kinds of input (both false: it took nothing).
    void pumped(uint64_t now_us, bool moves, bool other) {
        if (other) {
            until_us_ = last_moves_us_ = 0;
            return;
        }
        if (!moves) {
            if (until_us_ != 0 && now_us >= until_us_) until_us_ = 0;  // the pointer stopped
            return;
        }
        const bool fast =
            until_us_ != 0 || (last_moves_us_ != 0 && now_us - last_moves_us_ < kFrameUs);
        until_us_ = fast ? now_us + kFrameUs : 0;
        last_moves_us_ = now_us;
    }
    // Input is not waited for before this time (0: no hold).
    uint64_t until_us() const { return until_us_; }

  private:
    uint64_t until_us_ = 0;
    uint64_t last_moves_us_ = 0;
};

}  // namespace host_kit
