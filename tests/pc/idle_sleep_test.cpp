// How long the machine sleeps while a program waits with nothing changing, under a
// real-time host: the machine's own 20 ms, or what the host asks for. The host here keeps
// time that jumps at every sleep, so the test takes no real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace {

class SleepyHost final : public host::Host {
  public:
    uint64_t deep_idle_sleep_us = 0;
    std::vector<uint64_t> sleeps;  // lengths asked for, microseconds

    host::Capabilities capabilities() const override {
        host::Capabilities c;
        c.real_time_clock = true;
        c.deep_idle_sleep_us = deep_idle_sleep_us;
        return c;
    }
    uint64_t now_us() override { return now_; }
    void sleep_until_us(uint64_t t) override {
        if (t > now_) sleeps.push_back(t - now_);
        now_ = std::max(now_, t);
    }
    void poll() override { now_ += 10; }
    void pump(std::vector<host::InputEvent>&) override {}
    void present(const host::Frame&) override {}
    void speaker(uint64_t, uint32_t) override {}
    void console(const char*, size_t) override {}

  private:
    uint64_t now_ = 1000;
};

TEST(IdleSleep, AWaitingProgramSleepsAsLongAsItsHostAsks) {
    struct Case {
        uint64_t asked_us;
        uint64_t longest_us;  // the timer interrupt (every 54925 us) ends a sleep too
    };
    for (const Case c : {Case{0, 20000}, Case{40000, 40000}, Case{54925, 54925}}) {
        SCOPED_TRACE(c.asked_us);
        static SleepyHost* const h = new SleepyHost;
        h->deep_idle_sleep_us = c.asked_us;
        h->sleeps.clear();
        host::install(*h);
        pc::reset();
        // A program polling the keyboard for two seconds, with no key coming.
        const uint64_t end = h->now_us() + 2000000;
        while (h->now_us() < end) kbhit();
        ASSERT_FALSE(h->sleeps.empty());
        EXPECT_EQ(*std::max_element(h->sleeps.begin(), h->sleeps.end()), c.longest_us);
        // Once the first tenth of a second has passed, the sleeps are long ones: few wakes.
        const auto long_ones = std::count_if(h->sleeps.begin(), h->sleeps.end(),
                                             [&](uint64_t s) { return s * 2 > c.longest_us; });
        EXPECT_GE(long_ones * c.longest_us, 1500000u);
    }
}

}  // namespace
