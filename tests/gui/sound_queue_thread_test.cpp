// The sound queue on a machine that runs its handler on the timer thread, as the window host
// does: the program's changes to the queue hold the handler off, so that a handler call
// sees all of a change or none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "gui/gui.h"
#include "host.h"
#include "hosts/headless/headless.h"
#include "pc/machine.h"

namespace {

using Clock = std::chrono::steady_clock;

// A real-time host with threads whose speaker can stop the handler in the middle of a call:
// the first tone the handler starts keeps it waiting (inside sound(), before it looks at
// the queue again) until the test lets it go on, or at most `hold_limit`.
class PausingHost final : public host::Host {
  public:
    host::Capabilities capabilities() const override { return {true, true, 0}; }
    uint64_t now_us() override {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count());
    }
    void sleep_until_us(uint64_t t) override {
        std::this_thread::sleep_until(start_ + std::chrono::microseconds(t));
    }
    void pump(std::vector<host::InputEvent>&) override {}
    void present(const host::Frame&) override {}
    void console(const char*, size_t) override {}
    void speaker(uint64_t, uint32_t freq_hz) override {
        std::unique_lock<std::mutex> lock(mutex_);
        tones_.push_back(freq_hz);
        if (freq_hz == 0 || held_) return;
        held_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, hold_limit, [this] { return let_go_; });
        released_ = true;
    }

    static constexpr auto hold_limit = std::chrono::milliseconds(300);

    // Waits until the handler is held; false when it never came.
    bool wait_until_held() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [this] { return held_; });
    }
    // Whether the held call has gone on.
    bool released() {
        std::lock_guard<std::mutex> lock(mutex_);
        return released_;
    }
    void let_go() {
        std::lock_guard<std::mutex> lock(mutex_);
        let_go_ = true;
        changed_.notify_all();
    }
    std::vector<uint32_t> tones() {
        std::lock_guard<std::mutex> lock(mutex_);
        return tones_;
    }

  private:
    const Clock::time_point start_ = Clock::now();
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool let_go_ = false;
    bool released_ = false;
    std::vector<uint32_t> tones_;
};

// empty_sound_queue while the handler is starting the last waiting note. Without the
// handler held off, the handler would finish its call after the queue was emptied and the
// silent note queued: seeing the last note started, it drains the queue and the silent note
// with it, and the tone goes on.
TEST(SoundQueueThread, EmptyingTheQueueWaitsForAHandlerCallInProgress) {
    static auto* const host = new PausingHost;  // outlives the timer thread
    host::install(*host);
    pc::reset();
    reset_toolkit_state();
    init_sound();
    ASSERT_EQ(submit_sound(440, 0), 0);  // the only note: its start drains the queue
    ASSERT_TRUE(host->wait_until_held()) << "the handler never started the note";

    std::thread program([] {
        empty_sound_queue();
        host->let_go();
    });
    program.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // about 50 handler calls

    const std::vector<uint32_t> tones = host->tones();
    ASSERT_FALSE(tones.empty());
    EXPECT_EQ(tones.front(), pc::kPitHz / (1193181u / 440));
    EXPECT_TRUE(tones.size() >= 2 && tones[1] > 20000)
        << "the silent note after empty_sound_queue never played";
    restore_sound();
    headless::reset();
}

// A note queued while the handler is starting the last waiting note: the queueing waits
// until the handler's call is over, so that the call never sees a note half written, nor
// drains the queue under a note just added. Without the handler held off, the queueing
// would be done while the call is still held (it is held far longer than a queueing takes).
TEST(SoundQueueThread, QueueingANoteWaitsForAHandlerCallInProgress) {
    static auto* const host = new PausingHost;  // outlives the timer thread
    host::install(*host);
    pc::reset();
    reset_toolkit_state();
    init_sound();
    ASSERT_EQ(submit_sound(440, 0), 0);  // the only note: its start drains the queue
    ASSERT_TRUE(host->wait_until_held()) << "the handler never started the note";

    bool call_over = false;
    std::thread program([&call_over] {
        EXPECT_EQ(submit_sound(880, 0), 0);
        call_over = host->released();
        host->let_go();
    });
    program.join();
    EXPECT_TRUE(call_over) << "the note was queued in the middle of a handler call";

    // The new note is played after the first.
    const uint32_t second = pc::kPitHz / (1193181u / 880);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    std::vector<uint32_t> tones = host->tones();
    while (std::find(tones.begin(), tones.end(), second) == tones.end() &&
           Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tones = host->tones();
    }
    ASSERT_FALSE(tones.empty());
    EXPECT_EQ(tones.front(), pc::kPitHz / (1193181u / 440));
    EXPECT_NE(std::find(tones.begin(), tones.end(), second), tones.end())
        << "the second note never played";
    restore_sound();
    headless::reset();
}

}  // namespace
