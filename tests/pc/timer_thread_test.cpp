// The machine under a real-time host of this test's own: a
// program's timer handler runs on the machine's timer thread, held off by disable(), and
// shares its data with the program without races. Build with -fsanitize=thread to check.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "host.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace {

class RealTimeHost final : public host::Host {
  public:
    explicit RealTimeHost(bool threads, uint64_t latency_us = 0)
        : threads_(threads), latency_us_(latency_us) {}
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
        times_.push_back(time_us);
        (void)freq_hz;
    }
    void console(const char*, size_t) override {}
    host::Capabilities capabilities() const override { return {true, threads_, latency_us_}; }

    int changes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return changes_;
    }
    std::vector<uint64_t> take_times() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<uint64_t> t;
        t.swap(times_);
        return t;
    }

  private:
    const bool threads_;
    const uint64_t latency_us_;
    std::vector<uint64_t> times_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    uint64_t last_time_ = 0;
    int changes_ = 0;
};

RealTimeHost& the_host() {
    static RealTimeHost* const h = new RealTimeHost(true);
    return *h;
}

// A host that plays the speaker 30 ms behind real time, as the window host does.
RealTimeHost& host_playing_late() {
    static RealTimeHost* const h = new RealTimeHost(true, 30000);
    return *h;
}

RealTimeHost& host_without_threads() {
    static RealTimeHost* const h = new RealTimeHost(false);
    return *h;
}

// What a background player shares with its handler: plain variables, guarded by
// disable()/enable() on the program's side.
isr_t old_handler = nullptr;

// The program takes the timer as the sound queue does: its own handler at 500.08 calls a
// second (1193182 / 2386), the old one kept to chain to; and later gives it back, at the
// normal rate, with the speaker silent.
void take_timer(isr_t handler) {
    old_handler = getvect(8);
    disable();
    outportb(0x43, 0x34);
    outportb(0x40, static_cast<uint8_t>(2386));
    outportb(0x40, static_cast<uint8_t>(2386 >> 8));
    setvect(8, handler);
    enable();
}

void give_timer_back() {
    disable();
    setvect(8, old_handler);
    outportb(0x43, 0x34);
    outportb(0x40, 0);
    outportb(0x40, 0);
    enable();
    nosound();
}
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

// A host with a real clock but no threads: the handler runs on the program's thread, from
// its polls and waits, each call at its exact time (a 500 Hz handler toggling the speaker
// gives changes 1999 or 2000 us apart, however the host's sleeps fall), and not long after
// that time in real time (waits end at the next interrupt).
std::thread::id handler_thread;
bool handler_elsewhere = false;
int toggles = 0;
std::vector<uint64_t> called_at;  // real time of each call

void toggling_handler() {
    if (handler_thread != std::this_thread::get_id()) handler_elsewhere = true;
    called_at.push_back(host_without_threads().now_us());
    if (++toggles % 2)
        sound(1000);
    else
        nosound();
    old_handler();
}

TEST(TimerThread, WithoutThreadsTheHandlerRunsFromThePollsAtItsExactTimes) {
    host::install(host_without_threads());
    pc::reset();
    handler_thread = std::this_thread::get_id();
    take_timer(toggling_handler);
    (void)host_without_threads().take_times();
    called_at.clear();
    delay(100);
    for (int i = 0; i < 200; ++i) (void)peekl(0x40, 0x6C);  // polls as well as one wait
    delay(100);
    give_timer_back();

    EXPECT_FALSE(handler_elsewhere);
    const std::vector<uint64_t> times = host_without_threads().take_times();
    ASSERT_GE(times.size(), 90u);
    for (size_t i = 1; i + 1 < times.size(); ++i) {
        const uint64_t gap = times[i] - times[i - 1];
        EXPECT_TRUE(gap == 1999 || gap == 2000) << "change " << i << " after " << gap << " us";
    }
    // Loose: a loaded machine may wake late, but never a whole wait late.
    uint64_t latest = 0;
    for (size_t i = 0; i < std::min(times.size(), called_at.size()); ++i)
        latest = std::max(latest, called_at[i] - times[i]);
    EXPECT_LT(latest, 15000u) << "the handler ran this late";
    pc::reset();
    host::install(the_host());
}

// With a host that plays the speaker late, the timer thread wakes about once every half of
// that latency and makes every call that has come due, each at its own time: the toggles are
// still 1999 or 2000 us apart, none is missing, and every one reaches the host well within
// the latency, so it is heard at its time.
std::vector<uint64_t> batched_at;  // real time of each call
std::atomic<bool> batched_elsewhere{false};

void batched_handler() {
    if (handler_thread == std::this_thread::get_id()) batched_elsewhere = true;
    batched_at.push_back(host_playing_late().now_us());
    if (++toggles % 2)
        sound(1000);
    else
        nosound();
    old_handler();
}

TEST(TimerThread, AHostThatPlaysLateGetsTheCallsInBatchesAtTheirExactTimes) {
    host::install(host_playing_late());
    pc::reset();
    handler_thread = std::this_thread::get_id();
    toggles = 0;
    take_timer(batched_handler);
    (void)host_playing_late().take_times();
    delay(300);
    give_timer_back();
    pc::reset();  // stops the thread: batched_at is ours again

    EXPECT_FALSE(batched_elsewhere) << "the handler ran on the program's thread";
    const std::vector<uint64_t> times = host_playing_late().take_times();
    ASSERT_GE(times.size(), 140u);
    for (size_t i = 1; i + 1 < times.size(); ++i) {
        const uint64_t gap = times[i] - times[i - 1];
        EXPECT_TRUE(gap == 1999 || gap == 2000) << "change " << i << " after " << gap << " us";
    }
    // Calls made together (within 0.5 ms of real time) count as one wake.
    size_t wakes = 1;
    uint64_t latest = 0;
    for (size_t i = 0; i < batched_at.size(); ++i) {
        if (i > 0 && batched_at[i] - batched_at[i - 1] > 500) ++wakes;
        if (i < times.size()) latest = std::max(latest, batched_at[i] - times[i]);
    }
    EXPECT_LT(wakes, batched_at.size() / 3) << "a wake for nearly every call";
    EXPECT_LT(latest, 30000u) << "a call reached the host too late to be heard at its time";
    host::install(the_host());
}

// A real-time host with threads that plays the speaker late, whose sleeps end early at a
// wake(), and which counts how its sleeps ended.
class WakingHost final : public host::Host {
  public:
    host::Capabilities capabilities() const override { return {true, true, 30000}; }
    uint64_t now_us() override {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                         std::chrono::steady_clock::now() - start_)
                                         .count());
    }
    void sleep_until_us(uint64_t t) override {
        std::unique_lock<std::mutex> lock(mutex_);
        const bool woken = t == UINT64_MAX
                               ? (woken_cv_.wait(lock, [this] { return woken_; }), true)
                               : woken_cv_.wait_until(lock, start_ + std::chrono::microseconds(t),
                                                      [this] { return woken_; });
        woken_ = false;
        ++(woken ? counts_.woken : counts_.timed);
    }
    void wake() override {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
        woken_cv_.notify_all();
    }
    void pump(std::vector<host::InputEvent>&) override {}
    void present(const host::Frame&) override {}
    void speaker(uint64_t time_us, uint32_t freq_hz) override {
        const uint64_t arrived = now_us();
        std::lock_guard<std::mutex> lock(mutex_);
        tones_.push_back({time_us, arrived, freq_hz});
    }
    void console(const char*, size_t) override {}

    struct Tone {
        uint64_t time_us, arrived_us;
        uint32_t freq_hz;
    };
    std::vector<Tone> take_tones() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(tones_, {});
    }

    struct Counts {
        int woken = 0;  // sleeps that a wake() ended
        int timed = 0;  // sleeps that lasted until their time
    };
    Counts take_counts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(counts_, {});
    }

  private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::condition_variable woken_cv_;
    bool woken_ = false;
    Counts counts_;
    std::vector<Tone> tones_;
};

WakingHost& waking_host() {
    static WakingHost* const h = new WakingHost;
    return *h;
}

// What the handler below does at its calls: count them (a value the program may read), and
// with `tones` sound a tone from the 30th call to the 60th.
std::atomic<bool> handler_tones{false};
int handler_count = 0;  // shared with the program, which reads it with interrupts off

void counting_handler() {
    ++handler_count;
    if (handler_tones && handler_count == 30) sound(440);
    if (handler_tones && handler_count == 60) nosound();
    if (handler_count % 27 == 0) old_handler();
}

// A program waiting in mouse reads, beside a 500 Hz handler on the timer thread: its sleeps
// end early only when the handler did something it must act on, else at the next tick.
TEST(TimerThread, TheProgramsThreadIsWokenForWhatItMustActOnAndOnlyForThat) {
    struct Case {
        const char* name;
        bool tones;         // the handler starts and ends a tone
        bool reads_shared;  // the program reads the handler's count with interrupts off,
                            // and the tick count
        int fewest_woken, most_woken;
        int most_sleeps;  // in 330 ms: a sleep a tick, one more for each wake, a spare one
        int most_timed;   // sleeps that lasted until their time
    };
    // The disable() around installing the handler is a read with interrupts off as well:
    // the first round of calls wakes the program once in every case.
    const Case cases[] = {
        // Each change of the speaker wakes the program's thread once (the host may open its
        // sound device there), and nothing else does.
        {"a tone from the handler", true, false, 2, 3, 12, 12},
        // Every round of the handler's calls may have changed what the program reads (the
        // tick count with the rest: it needs no wake of its own).
        {"data read with interrupts off", false, true, 6, 40, 40, 1},
        // Neither: the handler's quiet calls wake nothing; the program sleeps a tick at a time.
        {"quiet calls", false, false, 0, 1, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WakingHost& h = waking_host();
        host::install(h);
        pc::reset();
        handler_count = 0;
        handler_tones = c.tones;
        take_timer(counting_handler);
        const auto start = std::chrono::steady_clock::now();
        (void)h.take_counts();
        int seen = 0;
        while (std::chrono::steady_clock::now() < start + std::chrono::milliseconds(330)) {
            REGS r{};
            r.x.ax = 3;
            int86(0x33, &r, &r);
            if (c.reads_shared) {
                disable();
                seen = handler_count;
                enable();
                (void)peekl(0x40, 0x6C);
            }
        }
        const WakingHost::Counts counts = h.take_counts();
        give_timer_back();
        pc::reset();

        if (c.reads_shared) {
            EXPECT_GT(seen, 100) << "the program never saw the handler's calls";
        }
        EXPECT_GE(counts.woken, c.fewest_woken);
        EXPECT_LE(counts.woken, c.most_woken);
        EXPECT_LE(counts.woken + counts.timed, c.most_sleeps);
        EXPECT_LE(counts.timed, c.most_timed);
    }
    host::install(the_host());
}

// A handler that keeps silent until the program gives it a note, and notes the real time
// of each call.
std::atomic<unsigned> note_to_play{0};
std::vector<uint64_t> note_calls_at;

void note_handler() {
    note_calls_at.push_back(waking_host().now_us());
    if (const unsigned f = note_to_play.exchange(0)) sound(f);
    if (note_calls_at.size() % 27 == 0) old_handler();
}

// Once the speaker has been silent and the program has left its handler alone for a while,
// the timer thread makes its rounds only a tick apart. The program loses nothing by it: what
// it reads with interrupts off is as every call due by then left it, and a note it gives the
// handler reaches the host in time to be heard at its own time.
TEST(TimerThread, AfterAQuietSpellTheHandlerIsCaughtUpAndANoteIsOnTime) {
    WakingHost& h = waking_host();
    host::install(h);
    pc::reset();
    note_calls_at.clear();
    note_calls_at.reserve(2000);
    note_to_play = 0;
    take_timer(note_handler);
    const uint64_t start = h.now_us();
    const auto wait_in_mouse_reads = [](uint64_t until_us) {
        while (waking_host().now_us() < until_us) {
            REGS r{};
            r.x.ax = 3;
            int86(0x33, &r, &r);
        }
    };
    wait_in_mouse_reads(start + 1600000);
    disable();
    const uint64_t read_at = h.now_us();
    const size_t made = note_calls_at.size();
    enable();
    const double due = static_cast<double>(read_at - start) * 1193182.0 / 2386.0 / 1e6;
    EXPECT_NEAR(static_cast<double>(made), due, 8.0)
        << "the program read the handler's data some calls behind";

    (void)h.take_tones();
    disable();
    note_to_play = 880;
    enable();
    wait_in_mouse_reads(h.now_us() + 100000);
    give_timer_back();
    pc::reset();  // stops the thread: note_calls_at is ours again

    const std::vector<WakingHost::Tone> tones = h.take_tones();
    ASSERT_FALSE(tones.empty());
    EXPECT_EQ(tones[0].freq_hz, 1193182u / (1193181u / 880));
    EXPECT_LT(tones[0].arrived_us - tones[0].time_us, 30000u)
        << "the note reached the host too late to be heard at its time";
    // Rounds in the quiet spell (calls made within 0.5 ms of one another count as one):
    // about one a tick, against the 27 of rounds every 15 ms.
    size_t rounds = 0;
    for (size_t i = 1; i < note_calls_at.size(); ++i) {
        const uint64_t t = note_calls_at[i];
        if (t > start + 1150000 && t < start + 1550000 && t - note_calls_at[i - 1] > 500) ++rounds;
    }
    EXPECT_LE(rounds, 12u);
    host::install(the_host());
}

}  // namespace
