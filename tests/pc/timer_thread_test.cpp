// The machine under a real-time host of this test's own: a
// program's timer handler runs on the machine's timer thread, held off by disable(), and
// shares its data with the program without races. Build with -fsanitize=thread to check.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "host.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace {

class RealTimeHost final : public host::Host {
  public:
    uint64_t now_us() override {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                         std::chrono::steady_clock::now() - start_)
                                         .count());
    }
    void sleep_until_us(uint64_t t) override {
        std::this_thread::sleep_until(start_ + std::chrono::microseconds(t));
    }
    void pump(std::vector<host::InputEvent>&) override {}
    void present(const host::Frame&) override {}
    void speaker(uint64_t time_us, uint32_t freq_hz) override {
        std::lock_guard<std::mutex> lock(mutex_);
        EXPECT_GE(time_us, last_time_) << "speaker changes come in time order";
        last_time_ = time_us;
        ++changes_;
        (void)freq_hz;
    }
    void console(const char*, size_t) override {}
    host::Capabilities capabilities() const override { return {true, true}; }

    int changes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return changes_;
    }

  private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    uint64_t last_time_ = 0;
    int changes_ = 0;
};

RealTimeHost& the_host() {
    static RealTimeHost* const h = new RealTimeHost;
    return *h;
}

// What a background player shares with its handler: plain variables, guarded by
// disable()/enable() on the program's side.
isr_t old_handler = nullptr;
int queue[64];
int queued = 0;
int played = 0;
int since_chain = 0;
std::atomic<int> calls{0};

void handler() {
    outportb(0x20, 0x20);
    calls.fetch_add(1);
    if (played < queued) {
        sound(static_cast<unsigned>(queue[played++]));
    } else if (queued > 0) {
        played = queued = 0;
    }
    if (++since_chain == 27) {
        since_chain = 0;
        old_handler();
    }
}

TEST(TimerThread, AProgramHandlerRunsBesideTheProgramWithoutRaces) {
    host::install(the_host());
    pc::reset();
    old_handler = getvect(8);
    disable();
    outportb(0x43, 0x36);
    outportb(0x40, 0x52);
    outportb(0x40, 0x09);
    setvect(8, handler);
    enable();

    const uint32_t ticks_before = peekl(0x40, 0x6C);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    int submitted = 0;
    while (std::chrono::steady_clock::now() < end) {
        disable();
        if (queued < 64) {
            queue[queued++] = 200 + (submitted++ % 50) * 20;
        }
        enable();
        sound(100);  // the program sounds too, at the same time as the handler
        delay(1);
        (void)peekl(0x40, 0x6C);
    }
    disable();
    outportb(0x43, 0x36);
    outportb(0x40, 0);
    outportb(0x40, 0);
    setvect(8, old_handler);
    enable();
    nosound();

    // Loose bounds: a loaded machine may run the thread late, never early.
    EXPECT_GT(calls.load(), 50);
    EXPECT_LE(calls.load(), 220);
    EXPECT_GE(peekl(0x40, 0x6C) - ticks_before, static_cast<uint32_t>(calls.load() / 27));
    EXPECT_GT(the_host().changes(), 10);
    pc::reset();  // stops the thread
    const int after = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(calls.load(), after);
}

}  // namespace
