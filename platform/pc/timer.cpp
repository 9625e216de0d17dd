// The timer interrupt as the machine runs it: the PIT's ports, vector 8, cli/sti
// (disable/enable) and where handlers run.
//
// Vector 8 starts as the BIOS handler, which counts the tick at 0040:006C and wraps it at
// midnight. A program that installs its own handler sees it called at the programmed rate;
// the tick count moves only when that handler chains to the one it got from getvect(8).
//
// Where the handlers run:
//   - a host whose clock moves only as the program polls, or a host without threads: on the
//     program's thread, whenever the program calls into the machine, each at its exact time
//     (waits end at the next interrupt, so none is late);
//   - a real-time host, while the BIOS handler is alone at the normal rate: the ticks are
//     counted on the program's thread at its next call, again at their exact times;
//   - a real-time host with threads once a program installs a handler or reprograms
//     channel 0: on the machine's timer thread, which takes cpu_mutex_ around every call.
//     disable() takes the same mutex, so the handler is held off exactly as cli would hold
//     it off. A host that plays the speaker behind real time lets the thread wake less
//     often and make the calls due by then in one go, each at its own time; a call the
//     program held off is made as soon as it enables again, and none is lost. While the
//     speaker is silent and the program leaves the handler alone, the rounds come a tick
//     apart; disable() then first makes the calls due by then, on the program's thread.
//     After a round whose calls changed the speaker, or made any call once the program has
//     disabled interrupts (it reads what it shares with its handler), the thread wakes the
//     program's thread (host wake), which otherwise sleeps until its next tick at most
//     (machine.cpp).
// Inside a handler, machine time is the interrupt's scheduled time (speaker changes are
// stamped with it), and the handler may use ports, sound/nosound, peek and the vectors.
#include <chrono>
#include <cstdlib>

#include "pc/machine_core.h"

namespace pc {

thread_local int t_handler_depth = 0;
thread_local uint64_t t_handler_time_us = 0;

namespace {
void mouse_driver_entry() {}  // what the int 0x33 vector points at: the driver is inside

uint64_t steady_us() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}
}  // namespace

void Machine::bios_timer_handler() {
    machine().bios_.count_tick();
}

void Machine::timer_power_on() {
    const uint64_t now_count = us_to_pit(host().now_us());
    std::lock_guard<std::mutex> lock(io_mutex_);
    irq_.power_on(&Machine::bios_timer_handler, &mouse_driver_entry);
    pit_.power_on(now_count);
    program_timer_ = false;
    ++schedule_version_;
}

void Machine::call_timer_handler(uint64_t time_us) {
    const isr_t handler = irq_.handler();
    const uint64_t saved = t_handler_time_us;
    ++t_handler_depth;
    t_handler_time_us = time_us;
    if (handler) handler();
    t_handler_time_us = saved;
    --t_handler_depth;
}

// Waits end at the next interrupt where a program's own handler (or rate) runs from the
// polls. The BIOS handler alone is counted up at the next call, each tick at its time, so it
// wakes nothing (a program that reads the tick count wakes for the tick, machine.cpp).
uint64_t Machine::next_interrupt_us() {
    if (threaded_.load() || !program_timer_) return UINT64_MAX;
    std::lock_guard<std::mutex> lock(io_mutex_);
    return pit_to_us_ceil(irq_.next_due(pit_));
}

void Machine::run_due_interrupts(uint64_t now) {
    if (threaded_.load(std::memory_order_relaxed) || t_handler_depth > 0) return;
    const uint64_t now_count = us_to_pit(now);
    if (host().capabilities().real_time_clock) {
        // A clock that jumped (the computer slept) replays no flood of calls: as on the
        // timer thread, only the last kMaxBacklogUs of them are made.
        const uint64_t backlog = us_to_pit(kMaxBacklogUs);
        std::lock_guard<std::mutex> lock(io_mutex_);
        if (now_count > backlog && irq_.next_due(pit_) + backlog < now_count)
            irq_.skip_to(pit_, now_count - backlog);
    }
    for (;;) {
        uint64_t due;
        {
            std::lock_guard<std::mutex> lock(io_mutex_);
            if (!irq_.take_due(pit_, now_count, interrupts_off_, &due)) return;
        }
        call_timer_handler(pit_to_us_ceil(due));
    }
}

void Machine::disable_interrupts() {
    if (t_handler_depth > 0 || interrupts_off_) return;  // a handler runs with them off
    cpu_mutex_.lock();
    interrupts_off_ = true;
    shared_read_.store(true);  // it reads what it shares with its handler
    reads_ |= kShared;
    // What it reads is as the calls due by now left it, also where the timer thread was
    // to make them only at its next quiet round.
    if (poke_timer_thread()) catch_up_calls();
}

void Machine::enable_interrupts() {
    if (t_handler_depth > 0 || !interrupts_off_) return;
    interrupts_off_ = false;
    cpu_mutex_.unlock();
    poke_timer_thread();
    bool pending;
    {
        std::lock_guard<std::mutex> lock(io_mutex_);
        pending = irq_.take_pending();
    }
    if (pending && !threaded_.load()) call_timer_handler(host().now_us());
}

void Machine::set_vector(int n, isr_t handler) {
    if (n != TimerInterrupt::kVector) {
        irq_.set_vector(n, handler);
        return;
    }
    run_due_interrupts(now_us());  // the old handler's interrupts up to now
    irq_.set_vector(n, handler);
    if (handler != &Machine::bios_timer_handler) program_takes_timer();
}

// ---- PIT ports ------------------------------------------------------------------------

void Machine::pit_write(int ch, uint8_t value) {
    program_acted();
    run_due_interrupts(now_us());  // the interrupts of the old rate, before it changes
    {
        const uint64_t now = now_us();
        std::lock_guard<std::mutex> lock(io_mutex_);
        if (!pit_.write(ch, value, us_to_pit(now))) return;
        if (ch == TimerInterrupt::kChannel) {
            irq_.restart();
            ++schedule_version_;
        } else if (ch == Speaker::kChannel) {
            speaker_.program_took_channel();
            report_speaker(now);
        }
    }
    if (ch == TimerInterrupt::kChannel) {
        timer_cv_.notify_all();
        program_takes_timer();
    }
}

uint8_t Machine::pit_read(int ch) {
    poll(kClock);  // a program may busy-wait on the count
    const uint64_t now_count = us_to_pit(now_us());
    std::lock_guard<std::mutex> lock(io_mutex_);
    return pit_.read(ch, now_count);
}

// ---- The timer thread (real-time hosts with threads only) ------------------------------

void Machine::program_takes_timer() {
    program_timer_ = true;
    const host::Capabilities caps = host().capabilities();
    if (!caps.real_time_clock || !caps.threads || threaded_.load() || t_handler_depth > 0) return;
    run_due_interrupts(host().now_us());
    steady_offset_us_ = static_cast<int64_t>(host().now_us()) - static_cast<int64_t>(steady_us());
    timer_stop_.store(false);
    threaded_.store(true);
    timer_thread_ = std::thread([this] { timer_thread_main(); });
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit([] { machine().stop_timer_thread(); });
    }
}

void Machine::stop_timer_thread() {
    if (!timer_thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(io_mutex_);
        timer_stop_.store(true);
    }
    timer_cv_.notify_all();
    if (timer_thread_.get_id() == std::this_thread::get_id()) {
        timer_thread_.detach();  // exit() called from a handler
    } else {
        if (interrupts_off_) {  // let the thread finish a call it may be waiting to make
            interrupts_off_ = false;
            cpu_mutex_.unlock();
        }
        timer_thread_.join();
    }
    threaded_.store(false);
}

// The program did something after which its handler may sound: the timer thread goes back
// to short rounds. True when it was making quiet ones (then it is woken for the change).
bool Machine::poke_timer_thread() {
    poked_.store(true);
    if (!quiet_rounds_.load() || !quiet_rounds_.exchange(false)) return false;
    std::lock_guard<std::mutex> lock(io_mutex_);  // the thread waits or sees the change
    timer_cv_.notify_all();
    return true;
}

// With interrupts off, on the program's thread: the calls due by now that the timer thread
// has not made yet, each at its own time (the thread makes none meanwhile: cpu_mutex_ is
// held).
void Machine::catch_up_calls() {
    const uint64_t now_count = us_to_pit(host().now_us());
    for (;;) {
        uint64_t due;
        {
            std::lock_guard<std::mutex> lock(io_mutex_);
            const uint64_t backlog = us_to_pit(kMaxBacklogUs);
            if (now_count > backlog && irq_.next_due(pit_) + backlog < now_count)
                irq_.skip_to(pit_, now_count - backlog);
            if (!irq_.take_due(pit_, now_count, false, &due)) return;
        }
        call_timer_handler(pit_to_us_ceil(due));
    }
}

void Machine::timer_thread_main() {
    // The host plays the speaker some way behind real time, so the handler's calls need not
    // each be made on time: a round every half of that makes every call due by then, in
    // order, each at its own scheduled time (the speaker hears them exactly so). None is
    // skipped, unless the thread was held up for longer than kMaxBacklogUs (the process
    // stopped): then only the last of those calls are made.
    // While the speaker is silent and the program leaves the handler alone, the handler has
    // nothing to sound: the rounds come once a tick (when the tick count moves). Whatever
    // the program does that may change that (disable, enable, the speaker, the PIT) brings
    // the short rounds back at once, and disable() first makes the calls due by then.
    const uint64_t batch_us = host().capabilities().speaker_latency_us / 2;
    std::unique_lock<std::mutex> lock(io_mutex_);
    uint64_t next_batch_us = 0;
    uint64_t busy_us = host().now_us();  // the speaker or the program last asked for short rounds
    uint64_t shared_wake_us = 0;
    while (!timer_stop_.load()) {
        const uint64_t version = schedule_version_;
        const bool quiet = quiet_rounds_.load();
        const uint64_t due_us = pit_to_us_ceil(irq_.next_due(pit_));
        const uint64_t wake_us = std::max(due_us, next_batch_us);
        const auto wake = std::chrono::steady_clock::time_point(
            std::chrono::microseconds(static_cast<int64_t>(wake_us) - steady_offset_us_));
        timer_cv_.wait_until(lock, wake, [&] {
            return timer_stop_.load() || schedule_version_ != version ||
                   (quiet && !quiet_rounds_.load());
        });
        if (timer_stop_.load()) break;
        if (schedule_version_ != version) continue;
        const uint64_t now =
            static_cast<uint64_t>(static_cast<int64_t>(steady_us()) + steady_offset_us_);
        if (quiet && !quiet_rounds_.load()) {
            next_batch_us = now;  // poked: the calls due by now, now
            continue;
        }
        if (now < due_us) continue;
        const uint64_t now_count = us_to_pit(now);
        const uint64_t backlog = us_to_pit(kMaxBacklogUs);
        if (now_count > backlog && irq_.next_due(pit_) + backlog < now_count)
            irq_.skip_to(pit_, now_count - backlog);
        // Each call is taken from the schedule and made under cpu_mutex_, so that calls the
        // program's thread makes meanwhile (catch_up_calls) keep their order.
        bool called = false;
        const uint32_t reports = speaker_reports_;
        lock.unlock();
        for (;;) {
            std::lock_guard<std::mutex> cpu(cpu_mutex_);
            uint64_t count;
            {
                std::lock_guard<std::mutex> io(io_mutex_);
                if (timer_stop_.load() || schedule_version_ != version ||
                    !irq_.take_due(pit_, now_count, false, &count))
                    break;
            }
            call_timer_handler(pit_to_us_ceil(count));
            called = true;
        }
        lock.lock();
        // The program's thread acts on what the calls did: a tone (the host gets ready for
        // it there) and, when the program read what it shares with the handler, the data.
        const bool spoke = speaker_reports_ != reports;
        const bool shared =
            called && now >= shared_wake_us + kSharedWakeUs && shared_read_.exchange(false);
        if (shared) shared_wake_us = now;
        if (shared || spoke) {
            lock.unlock();
            host().wake();
            lock.lock();
        }
        // The next round: short while the speaker sounds, and for a while after it or the
        // program last asked for them; else at the next tick. The program's poke is looked
        // at after the rounds are made quiet, so that one of the two sees the other.
        if (spoke || speaker_.sounding()) busy_us = now;
        quiet_rounds_.store(now >= busy_us + kQuietAfterUs);
        if (poked_.exchange(false)) {
            busy_us = now;
            quiet_rounds_.store(false);
        }
        next_batch_us =
            quiet_rounds_.load() ? pit_to_us_ceil((now_count / 65536 + 1) * 65536) : now + batch_us;
    }
    quiet_rounds_.store(false);
}

}  // namespace pc
