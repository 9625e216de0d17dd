// What ends the machine's sleeps while a program waits, under a real-time host whose clock
// jumps at every sleep (so the tests take no real time): only what can change what the
// program reads. Also the program's time after a late wake, and a clock that jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace {

class ClockHost final : public host::Host {
  public:
    static constexpr uint64_t kForever = UINT64_MAX / 2;  // where a sleep for nothing lands
    host::Capabilities caps{.real_time_clock = true};
    std::vector<uint64_t> late_list_us;   // timed sleeps wake this much after their time, in
                                          // turn (the last one repeats)
    uint64_t jump_at_us = UINT64_MAX;     // the first sleep past this time ...
    uint64_t jump_by_us = 0;              // ... ends this much later (the computer slept)
    std::vector<host::InputEvent> input;  // arrives at its times, and ends a sleep
    struct Sleep {
        uint64_t from, asked, woke;
    };
    std::vector<Sleep> sleeps;
    std::vector<std::pair<uint64_t, uint32_t>> tones;

    void start() {
        now_ = 1000;
        pumped_us_ = 0;
        late_turn_ = 0;
        jump_at_us = UINT64_MAX;
        sleeps.clear();
        tones.clear();
        host::install(*this);
        pc::reset();
    }
    host::Capabilities capabilities() const override { return caps; }
    uint64_t now_us() override { return now_; }
    void sleep_until_us(uint64_t t) override {
        const uint64_t from = now_;
        uint64_t late = 0;
        if (!late_list_us.empty()) {
            late = late_list_us[std::min(late_turn_, late_list_us.size() - 1)];
            ++late_turn_;
        }
        uint64_t woke = t == UINT64_MAX ? kForever : t + late;
        for (const host::InputEvent& e : input)
            if (e.time_us > now_ && e.time_us < woke) woke = e.time_us;
        if (from < jump_at_us && woke >= jump_at_us) {
            woke += jump_by_us;
            jump_at_us = UINT64_MAX;
        }
        now_ = std::max(now_, woke);
        sleeps.push_back({from, t, now_});
    }
    void poll() override { now_ += 10; }
    void pump(std::vector<host::InputEvent>& events) override {
        for (const host::InputEvent& e : input)
            if (e.time_us > pumped_us_ && e.time_us <= now_) events.push_back(e);
        pumped_us_ = now_;
    }
    void present(const host::Frame&) override {}
    void speaker(uint64_t t, uint32_t f) override { tones.emplace_back(t, f); }
    void console(const char*, size_t) override {}

  private:
    uint64_t now_ = 1000;
    uint64_t pumped_us_ = 0;
    size_t late_turn_ = 0;
};

ClockHost& clock_host() {
    static ClockHost* const h = new ClockHost;  // the machine may call it until the end
    return *h;
}

uint16_t mouse_buttons() {
    REGS r{};
    r.x.ax = 3;
    int86(0x33, &r, &r);
    return r.x.bx;
}

constexpr uint64_t kTickUs = 54925;

TEST(Wake, WhatTheProgramReadsDecidesWhatEndsItsSleeps) {
    struct Case {
        const char* name;
        std::function<bool()> turn;  // one turn of the program's loop; true: it is done
        bool key;                    // a key comes after 1.5 s
        uint64_t run_us;
        size_t fewest_wakes, most_wakes;
    };
    host::InputEvent key{.type = host::InputEvent::Type::Key, .time_us = 1500000};
    key.code = 'a';
    const std::vector<Case> cases = {
        // Nothing but input can change what it reads: one sleep, ended by the key.
        {"keyboard, a key after 1.5 s", [] { return kbhit() != 0; }, true, 3000000, 1, 1},
        // Waiting on the tick count alone: every tick, no more.
        {"tick count alone for 2 s", [] { return peekl(0x40, 0x6C) > 1000; }, false, 2000000, 36,
         37},
        // A click loop that also looks at the clock but does nothing when it moves: every
        // tick for two seconds, then every second, fourth, from six seconds on every eighth.
        {"tick count and mouse for 10 s",
         [] {
             (void)peekl(0x40, 0x6C);
             return mouse_buttons() != 0;
         },
         false, 10000000, 60, 80},
        // The retrace bit: one sleep, to the start of the retrace.
        {"retrace", [] { return (inportb(0x3DA) & 0x08) != 0; }, false, 1000000, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockHost& h = clock_host();
        h.input.clear();
        if (c.key) h.input.push_back(key);
        h.start();
        const uint64_t end = h.now_us() + c.run_us;
        bool done = false;
        while (!done && h.now_us() < end) done = c.turn();
        EXPECT_LT(h.now_us(), ClockHost::kForever) << "slept for nothing";
        EXPECT_GE(h.sleeps.size(), c.fewest_wakes);
        EXPECT_LE(h.sleeps.size(), c.most_wakes);
    }
    // The tick count alone: every sleep ends at a tick's time (the count moves at once).
    ClockHost& h = clock_host();
    h.input.clear();
    h.start();
    while (h.now_us() < 500000) (void)peekl(0x40, 0x6C);
    for (const ClockHost::Sleep& s : h.sleeps) EXPECT_LE(s.woke - s.from, kTickUs + 1);
    const uint32_t ticks = peekl(0x40, 0x6C);
    EXPECT_EQ(ticks, (h.now_us() - 1000) * 1193182ull / 65536 / 1000000);
}

std::atomic<int> handler_calls{0};
void count_call() {
    ++handler_calls;
}

TEST(Wake, NoSleepOutlastsTheProgramsTimerHandlerOrASuspendedClock) {
    ClockHost& h = clock_host();
    h.input.clear();
    h.start();
    // A handler at 100 Hz (no threads: it runs from the program's polls) and a program that
    // never reads input, only the video mode byte.
    handler_calls = 0;
    outportb(0x43, 0x34);
    outportb(0x40, static_cast<uint8_t>(11932 & 0xFF));
    outportb(0x40, static_cast<uint8_t>(11932 >> 8));
    setvect(8, count_call);
    const uint64_t end = h.now_us() + 1000000;
    while (h.now_us() < end) (void)peekb(0x40, 0x49);
    EXPECT_NEAR(handler_calls.load(), 100, 1);
    for (const ClockHost::Sleep& s : h.sleeps) EXPECT_LE(s.woke - s.from, 10001u);

    // The computer sleeps an hour in the middle of a wait: the handler is not called for
    // the whole hour, and the sleeps after it are as short as before.
    handler_calls = 0;
    h.jump_at_us = h.now_us() + 100000;
    h.jump_by_us = 3600ull * 1000000;
    const uint64_t later = h.now_us() + h.jump_by_us + 1000000;
    h.sleeps.clear();
    while (h.now_us() < later) (void)peekb(0x40, 0x49);
    EXPECT_LE(handler_calls.load(), 100 + 50 + 10 + 2);
    EXPECT_GE(handler_calls.load(), 100 + 10);
    uint64_t longest = 0;
    for (const ClockHost::Sleep& s : h.sleeps)
        if (s.woke - s.from < 1000000) longest = std::max(longest, s.woke - s.from);
    EXPECT_LE(longest, 10001u);

    // The BIOS handler alone: after an hour's jump the count has moved half a second's ticks.
    h.start();
    h.jump_at_us = 100000;
    h.jump_by_us = 3600ull * 1000000;
    while (h.now_us() < h.jump_by_us) (void)peekl(0x40, 0x6C);
    EXPECT_LE(peekl(0x40, 0x6C), 2u + 10u);
}

TEST(Wake, APauseThatWakesLateKeepsTheProgramsTime) {
    struct Case {
        const char* name;
        uint64_t latency_us;             // the host plays the speaker this far behind
        std::vector<uint64_t> late_us;   // how late each sleep wakes (the last one repeats)
        std::vector<uint64_t> tones_ms;  // when the second and third tones start
    };
    // Lateness up to the latency is not heard; beyond it, as a gap before the next tone,
    // never as a longer one.
    const std::vector<Case> cases = {
        {"on time", 30000, {0}, {40, 80}},
        {"5 ms late", 30000, {5000}, {40, 80}},
        {"as late as the latency", 30000, {30000}, {40, 80}},
        {"later than the latency", 30000, {50000}, {90, 180}},
        {"later than the pause itself", 60000, {50000}, {40, 80}},
        {"later at every wake", 60000, {25000, 45000, 55000}, {40, 80}},
        {"later at every wake, the last beyond the latency",
         60000,
         {50000, 50000, 70000},
         {40, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockHost& h = clock_host();
        h.input.clear();
        h.caps.speaker_latency_us = c.latency_us;
        h.late_list_us = c.late_us;
        h.start();
        h.tones.clear();
        sound(1000);
        delay(40);
        sound(1200);
        delay(40);
        sound(1400);
        delay(40);
        nosound();
        h.late_list_us.clear();
        h.caps.speaker_latency_us = 0;
        // What is heard: each tone from its change to the next one (a change to a tone and
        // another at the same time sounds nothing).
        struct Heard {
            uint64_t from, us;
            uint32_t freq;
        };
        std::vector<Heard> heard;
        for (size_t i = 0; i + 1 < h.tones.size(); ++i)
            if (h.tones[i].second != 0 && h.tones[i + 1].first > h.tones[i].first)
                heard.push_back(
                    {h.tones[i].first, h.tones[i + 1].first - h.tones[i].first, h.tones[i].second});
        ASSERT_FALSE(h.tones.empty());
        EXPECT_EQ(h.tones.back().second, 0u);
        ASSERT_EQ(heard.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(heard[i].freq, 1000 + 200 * i, 1) << i;
            EXPECT_EQ(heard[i].us, 40000u) << i;
        }
        EXPECT_EQ(heard[1].from - heard[0].from, c.tones_ms[0] * 1000);
        EXPECT_EQ(heard[2].from - heard[0].from, c.tones_ms[1] * 1000);
    }
}

}  // namespace
