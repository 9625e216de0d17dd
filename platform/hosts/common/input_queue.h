// The input a real host gathers for the machine, whatever reports it (SDL, a browser):
// events in time order on the host clock, each stamped no later than the moment it was
// taken in, pointer moves that follow one another kept as the latest only, shift flags
// reported when they change, and the hot keys of hot_keys.h told apart from the program's
// keys, the mute key handled here.
#pragma once

#include <cstdint>
#include <vector>

#include "host.h"
#include "hosts/common/hot_keys.h"

namespace host_kit {

class InputQueue {
  public:
    // The time of an event on the host clock, `now_us` being the clock as the host takes the
    // event in and `stamp_us` the host's own time for it (kNoStamp when it has none). A stamp
    // from the future, or none, is now; one before the last event's time is that time.
    static constexpr uint64_t kNoStamp = UINT64_MAX;
    uint64_t event_time(uint64_t now_us, uint64_t stamp_us = kNoStamp);

    // The pointer at (x, y) in frame pixels; a move right after a move replaces it.
    void pointer(int32_t x, int32_t y, uint64_t time_us);
    // Button 1 left, 2 right, 3 middle.
    void button(bool down, uint8_t button, uint64_t time_us);
    void key(uint8_t code, uint8_t scan, uint64_t time_us);
    // The BIOS shift flags (0040:0017 bits 0 to 3) as they are now: reported when changed
    // (and then true).
    bool shift_flags(uint8_t flags, uint64_t time_us);
    // The host lost the keyboard and pointer: every button and key lets go, Shift too.
    void focus_lost(uint64_t time_us);
    // The user closed the window: the program may ask first (Quit).
    void quit(uint64_t time_us);
    // A stop signal: the program ends at once, as on a closed window that asks nothing (Stop).
    void stop(uint64_t time_us);

    // A key press seen before the program gets it: the host's own key it names, or None when
    // the key is the program's. A repeat (the key held down) does nothing again but is kept
    // from the program all the same. Mute flips muted() and says so on standard error.
    HotKey hot_key(const KeyPress& press, bool repeat);
    bool muted() const { return muted_; }

    bool empty() const { return events_.empty(); }
    // Appends the events gathered so far to `out`, in time order, and forgets them.
    void take(std::vector<host::InputEvent>& out);
    // Forgets what waits (the host stops).
    void clear() { events_.clear(); }

  private:
    void add(const host::InputEvent& e);

    std::vector<host::InputEvent> events_;
    uint64_t last_time_us_ = 0;
    uint8_t shift_flags_ = 0;
    bool muted_ = false;
};

}  // namespace host_kit
