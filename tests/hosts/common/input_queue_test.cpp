// The input queue of the real hosts: what the machine is handed for what the host saw.
#include "hosts/common/input_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using host::InputEvent;
using host_kit::HotKey;
using host_kit::InputQueue;
using Type = InputEvent::Type;
using Key = host_kit::KeyPress::Key;

// An event as the tests write it: type, time and the one value that matters for the type.
struct Seen {
    Type type;
    uint64_t time_us;
    // What a and b hold depends on the type: x and y for a move, code and scan for a key, the
    // button or the shift flags in a alone. Unused ones stay 0, so expected rows can leave them
    // out.
    int32_t a = 0;
    int32_t b = 0;
    // Compares all four members, times included, which lets whole vectors be compared in one
    // check.
    bool operator==(const Seen&) const = default;
};

// Reduces a queue event to the fields that count for its type, so a mismatch elsewhere in the
// event does not fail a test.
Seen seen(const InputEvent& e) {
    switch (e.type) {
        case Type::PointerMove:
            return {e.type, e.time_us, e.x, e.y};
        case Type::ButtonDown:
        case Type::ButtonUp:
            return {e.type, e.time_us, e.button};
        case Type::Key:
            return {e.type, e.time_us, e.code, e.scan};
        case Type::ShiftFlags:
            return {e.type, e.time_us, e.shift_flags};
        // Focus loss and quit end up here: they are compared by type and time only.
        default:
            return {e.type, e.time_us};
    }
}

// Makes failures readable: a move to (5, 6) at 30 prints as the type's number followed by
// "@30(5,6)".
std::string describe(const std::vector<Seen>& events) {
    std::string s;
    for (const Seen& e : events) {
        s += std::to_string(static_cast<int>(e.type)) + "@" + std::to_string(e.time_us) + "(" +
             std::to_string(e.a) + "," + std::to_string(e.b) + ") ";
    }
    return s;
}

TEST(InputQueue, HandsOverWhatTheHostSawInOrder) {
    struct Case {
        const char* what;
        // Plays the host's part: it feeds a new queue, which is then drained and compared with the
        // expected events.
        std::function<void(InputQueue&)> host;
        std::vector<Seen> expected;
    };
    const Case cases[] = {
        {"moves in a row are the latest one",
         [](InputQueue& q) {
             // Nothing lies between these moves, so they merge into one with the last position and
             // the last time, 30.
             q.pointer(1, 2, 10);
             q.pointer(3, 4, 20);
             q.pointer(5, 6, 30);
         },
         {{Type::PointerMove, 30, 5, 6}}},
        {"a press between moves keeps the move before it and the one after",
         [](InputQueue& q) {
             q.pointer(1, 2, 10);
             q.pointer(3, 4, 20);
             // The press closes the run of moves before it. The move to (3, 4) must stay ahead of
             // it, or the program would see the button go down at the wrong place; the moves to
             // (5, 6) and (7, 8) then merge only with each other.
             q.button(true, 1, 20);
             q.pointer(5, 6, 30);
             q.pointer(7, 8, 40);
             q.button(false, 1, 40);
         },
         {{Type::PointerMove, 20, 3, 4},
          {Type::ButtonDown, 20, 1},
          {Type::PointerMove, 40, 7, 8},
          {Type::ButtonUp, 40, 1}}},
        {"a double click is two presses and two releases",
         [](InputQueue& q) {
             // The second move goes to the same place, yet it is kept as an event of its own
             // because the button events separate it from the first.
             for (const uint64_t t : {100u, 140u}) {
                 q.pointer(9, 9, t);
                 q.button(true, 1, t);
                 q.button(false, 1, t + 10);
             }
         },
         {{Type::PointerMove, 100, 9, 9},
          {Type::ButtonDown, 100, 1},
          {Type::ButtonUp, 110, 1},
          {Type::PointerMove, 140, 9, 9},
          {Type::ButtonDown, 140, 1},
          {Type::ButtonUp, 150, 1}}},
        {"shift flags only when they change",
         [](InputQueue& q) {
             // A new queue takes the flags to be 0, so this call adds no event; the repeated 2 at
             // time 12 adds none either.
             q.shift_flags(0, 5);  // as they start
             q.shift_flags(2, 10);
             q.key('A', 0x1e, 11);
             q.shift_flags(2, 12);
             q.shift_flags(0, 13);
         },
         {{Type::ShiftFlags, 10, 2}, {Type::Key, 11, 'A', 0x1e}, {Type::ShiftFlags, 13, 0}}},
        {"focus lost with Ctrl held lets Ctrl go too",
         [](InputQueue& q) {
             q.shift_flags(4, 10);
             // One call yields two events with the same time: the focus loss first, then the flags
             // going to 0. Without the second, the program would go on believing that Ctrl is
             // down.
             q.focus_lost(20);
             q.focus_lost(30);  // nothing held any more: no second change
         },
         {{Type::ShiftFlags, 10, 4},
          {Type::FocusLost, 20},
          {Type::ShiftFlags, 20, 0},
          {Type::FocusLost, 30}}},
        {"a quit after input comes after it",
         [](InputQueue& q) {
             q.key(27, 1, 10);
             q.quit(11);
         },
         {{Type::Key, 10, 27, 1}, {Type::Quit, 11}}},
    };
    for (const Case& c : cases) {
        InputQueue q;
        c.host(q);
        std::vector<InputEvent> out;
        q.take(out);
        std::vector<Seen> got;
        for (const InputEvent& e : out) got.push_back(seen(e));
        EXPECT_EQ(got, c.expected) << c.what << ": " << describe(got);
        // Taking the events must also empty the queue, or the next pump would hand them over
        // again.
        EXPECT_TRUE(q.empty()) << c.what;
    }
}

TEST(InputQueue, EventTimesRunForwardAndNeverPastNow) {
    struct Case {
        const char* what;
        uint64_t now_us;
        // The result is the stamp held between the last time given out and now: 5000 at now 1300
        // becomes 1300, and the following 1000 is raised to that 1300. A stamp of 0 is a real,
        // very old time, unlike kNoStamp.
        uint64_t stamp_us;
        uint64_t expected;
    };
    // One queue through the whole table: each row follows the one before it.
    const Case cases[] = {
        {"the host's stamp", 1000, 900, 900},
        {"no stamp is now", 1200, InputQueue::kNoStamp, 1200},
        {"a stamp from the future is now", 1300, 5000, 1300},
        {"a stamp before the last event is that event's time", 1400, 1000, 1300},
        {"a stamp of 0 after others", 1500, 0, 1300},
        {"later stamps are taken again", 1600, 1550, 1550},
        {"a stamp equal to now", 1700, 1700, 1700},
    };
    InputQueue q;
    for (const Case& c : cases) EXPECT_EQ(q.event_time(c.now_us, c.stamp_us), c.expected) << c.what;
}

TEST(InputQueue, TimesStayInOrderAcrossPumps) {
    InputQueue q;
    // event_time gives 480 here, and the queue remembers it as the earliest time for later events.
    q.key('1', 2, q.event_time(500, 480));
    std::vector<InputEvent> out;
    q.take(out);
    // The next pump's events were stamped earlier than the last one handed over.
    q.key('2', 3, q.event_time(600, 470));
    // take appends to the vector without clearing it, so the first event is still there and the
    // size becomes 2.
    q.take(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].time_us, 480u);
    // The stamp of 470 was raised to 480: equal times are allowed, a step back is not.
    EXPECT_EQ(out[1].time_us, 480u);
}

TEST(InputQueue, CtrlF8MutesAndUnmutesOnceAPress) {
    struct Case {
        const char* what;
        host_kit::KeyPress press;
        // True when the key is held and the system repeats it. Such a press is still reported as
        // Mute, so the program does not get it, but it does not toggle the sound again.
        bool repeat;
        HotKey expected;
        bool muted_after;
    };
    // One queue through the whole table.
    const Case cases[] = {
        {"F8 alone is the program's", {Key::F8, false, false, false}, false, HotKey::None, false},
        {"Ctrl+F8 mutes", {Key::F8, false, true, false}, false, HotKey::Mute, true},
        {"held down, it stays muted", {Key::F8, false, true, false}, true, HotKey::Mute, true},
        {"pressed again, it unmutes", {Key::F8, false, true, false}, false, HotKey::Mute, false},
        {"Alt+Enter is the host's but not mute",
         {Key::Enter, true, false, false},
         false,
         HotKey::FullScreen,
         false},
    };
    InputQueue q;
    for (const Case& c : cases) {
        EXPECT_EQ(q.hot_key(c.press, c.repeat), c.expected) << c.what;
        EXPECT_EQ(q.muted(), c.muted_after) << c.what;
    }
    // hot_key only classifies the press and switches the mute state; it must queue nothing.
    EXPECT_TRUE(q.empty()) << "hot keys reach the program";
}

}  // namespace
