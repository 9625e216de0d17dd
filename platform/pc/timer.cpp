// The programmable interval timer (ports 0x40-0x43), the timer interrupt (vector 8), the
// interrupt vectors, and cli/sti (disable/enable).
//
// Channel 0 raises interrupt n at PIT clock base_count + n * divisor (exact integers, 1193182
// clocks a second). Vector 8 starts as the BIOS handler, which counts the tick at 0040:006C
// and wraps it at midnight (0x1800B0 ticks, setting the flag at 0040:0070). A program that
// installs its own handler sees it called at the programmed rate; the tick count moves only
// when that handler chains to the one it got from getvect(8).
//
// Where the handlers run:
//   - time that moves only as the program polls (headless host): on the program's thread,
//     whenever the program calls into the machine, each at its exact time;
//   - a real-time host, while the BIOS handler is alone at the normal rate: the ticks are
//     counted on the program's thread at its next call, again at their exact times;
//   - a real-time host once a program installs a handler or reprograms channel 0: on the
//     machine's timer thread, which takes cpu_mutex around every call. disable() takes the
//     same mutex, so the handler is held off exactly as cli would hold it off. Interrupts
//     missed while held off collapse into one, as at the interrupt controller.
// Inside a handler, machine time is the interrupt's scheduled time (speaker changes are
// stamped with it), and the handler may use ports, sound/nosound, peek and the vectors.
#include <chrono>
#include <cstdlib>

#include "pc/machine_state.h"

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
    machine().count_tick();
}

void Machine::count_tick() {
    uint32_t t = ticks.load(std::memory_order_relaxed) + 1;
    if (t >= kTicksPerDay) {
        t = 0;
        midnight.store(1, std::memory_order_relaxed);
    }
    ticks.store(t, std::memory_order_release);
}

void Machine::timer_power_on() {
    vectors.fill(nullptr);
    vectors[8] = &Machine::bios_timer_handler;
    vectors[0x33] = &mouse_driver_entry;
    vector8.store(&Machine::bios_timer_handler);
    const uint64_t now_count = us_to_pit(host().now_us());
    std::lock_guard<std::mutex> lock(pit_mutex);
    for (Pit& p : pit) {
        p = Pit{};
        p.base_count = now_count;
    }
    irq_index = 1;
    irq_pending = false;
    program_timer = false;
    ++schedule_version;
    ticks.store(0);
    midnight.store(0);
}

void Machine::call_timer_handler(uint64_t time_us) {
    const isr_t handler = vector8.load(std::memory_order_acquire);
    const uint64_t saved = t_handler_time_us;
    ++t_handler_depth;
    t_handler_time_us = time_us;
    if (handler) handler();
    t_handler_time_us = saved;
    --t_handler_depth;
}

uint64_t Machine::next_interrupt_us() {
    // Waits end at the next interrupt where its handler runs from the polls: always on a
    // clock that moves only with the program, and on a real clock once a program's own
    // handler or rate is in place (the BIOS handler alone is counted up at the next call).
    if (threaded.load()) return UINT64_MAX;
    if (!program_timer && host().capabilities().real_time_clock) return UINT64_MAX;
    std::lock_guard<std::mutex> lock(pit_mutex);
    return pit_to_us_ceil(pit[0].base_count + irq_index * pit[0].divisor);
}

void Machine::run_due_interrupts(uint64_t now) {
    if (threaded.load(std::memory_order_relaxed) || t_handler_depth > 0) return;
    const uint64_t now_count = us_to_pit(now);
    for (;;) {
        uint64_t due;
        {
            std::lock_guard<std::mutex> lock(pit_mutex);
            due = pit[0].base_count + irq_index * pit[0].divisor;
            if (due > now_count) return;
            if (interrupts_off) {
                // Held off: the controller keeps one request; the rest are lost.
                irq_pending = true;
                irq_index = (now_count - pit[0].base_count) / pit[0].divisor + 1;
                return;
            }
            ++irq_index;
        }
        call_timer_handler(pit_to_us_ceil(due));
    }
}

void Machine::disable_interrupts() {
    if (t_handler_depth > 0 || interrupts_off) return;  // a handler runs with them off
    cpu_mutex.lock();
    interrupts_off = true;
}

void Machine::enable_interrupts() {
    if (t_handler_depth > 0 || !interrupts_off) return;
    interrupts_off = false;
    cpu_mutex.unlock();
    if (irq_pending && !threaded.load()) {
        irq_pending = false;
        call_timer_handler(host().now_us());
    }
}

isr_t Machine::vector(int n) const {
    if (n < 0 || n > 255) return nullptr;
    if (n == 8) return vector8.load(std::memory_order_acquire);
    return vectors[static_cast<size_t>(n)];
}

void Machine::set_vector(int n, isr_t handler) {
    if (n < 0 || n > 255) return;
    if (n != 8) {
        vectors[static_cast<size_t>(n)] = handler;
        return;
    }
    run_due_interrupts(now_us());  // the old handler's interrupts up to now
    vectors[8] = handler;
    vector8.store(handler, std::memory_order_release);
    if (handler != &Machine::bios_timer_handler) start_timer_thread();
}

// ---- PIT ports ------------------------------------------------------------------------

// Port 0x43: channel in bits 7-6 (3: read-back, ignored), access in bits 5-4 (0: latch the
// count; 1 low byte; 2 high byte; 3 low then high), mode in bits 3-1.
void Machine::pit_control(uint8_t value) {
    const int ch = value >> 6;
    if (ch == 3) return;
    const uint64_t now_count = us_to_pit(now_us());
    std::lock_guard<std::mutex> lock(pit_mutex);
    Pit& p = pit[ch];
    const uint8_t access = (value >> 4) & 3;
    if (access == 0) {
        const uint64_t elapsed = now_count - p.base_count;
        p.latch = static_cast<uint16_t>(p.divisor - elapsed % p.divisor);
        p.latched = true;
        p.read_high = false;
        return;
    }
    p.access = access;
    p.mode = (value >> 1) & 7;
    p.high_next = false;
    p.read_high = false;
}

void Machine::pit_write(int ch, uint8_t value) {
    run_due_interrupts(now_us());  // the interrupts of the old rate, before it changes
    bool loaded = false;
    {
        const uint64_t now_count = us_to_pit(now_us());
        std::lock_guard<std::mutex> lock(pit_mutex);
        Pit& p = pit[ch];
        uint32_t divisor = 0;
        switch (p.access) {
            case 1:
                divisor = value;
                loaded = true;
                break;
            case 2:
                divisor = static_cast<uint32_t>(value) << 8;
                loaded = true;
                break;
            default:
                if (!p.high_next) {
                    p.low = value;
                    p.high_next = true;
                } else {
                    divisor = p.low | static_cast<uint32_t>(value) << 8;
                    p.high_next = false;
                    loaded = true;
                }
        }
        if (!loaded) return;
        p.divisor = divisor == 0 ? 65536 : divisor;
        p.base_count = now_count;
        if (ch == 0) {
            irq_index = 1;
            ++schedule_version;
        } else if (ch == 2) {
            beeping = false;  // the program takes the speaker over
            report_speaker(now_us());
        }
    }
    if (ch == 0) {
        timer_cv.notify_all();
        start_timer_thread();
    }
}

uint8_t Machine::pit_read(int ch) {
    poll();  // a program may busy-wait on the count
    const uint64_t now_count = us_to_pit(now_us());
    std::lock_guard<std::mutex> lock(pit_mutex);
    Pit& p = pit[ch];
    uint16_t count;
    if (p.latched) {
        count = p.latch;
    } else {
        count = static_cast<uint16_t>(p.divisor - (now_count - p.base_count) % p.divisor);
    }
    uint8_t result;
    if (p.access == 2) {
        result = static_cast<uint8_t>(count >> 8);
        p.latched = false;
    } else if (p.access == 1) {
        result = static_cast<uint8_t>(count);
        p.latched = false;
    } else {
        result = static_cast<uint8_t>(p.read_high ? count >> 8 : count);
        if (p.read_high) p.latched = false;
        p.read_high = !p.read_high;
    }
    return result;
}

// ---- The timer thread (real-time hosts only) -------------------------------------------

void Machine::start_timer_thread() {
    program_timer = true;
    const host::Capabilities caps = host().capabilities();
    if (!caps.real_time_clock || !caps.threads || threaded.load() || t_handler_depth > 0) return;
    run_due_interrupts(host().now_us());
    steady_offset_us = static_cast<int64_t>(host().now_us()) - static_cast<int64_t>(steady_us());
    timer_stop.store(false);
    threaded.store(true);
    timer_thread = std::thread([this] { timer_thread_main(); });
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit([] { machine().stop_timer_thread(); });
    }
}

void Machine::stop_timer_thread() {
    if (!timer_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(pit_mutex);
        timer_stop.store(true);
    }
    timer_cv.notify_all();
    if (timer_thread.get_id() == std::this_thread::get_id()) {
        timer_thread.detach();  // exit() called from a handler
    } else {
        if (interrupts_off) {  // let the thread finish a call it may be waiting to make
            interrupts_off = false;
            cpu_mutex.unlock();
        }
        timer_thread.join();
    }
    threaded.store(false);
}

void Machine::timer_thread_main() {
    std::unique_lock<std::mutex> lock(pit_mutex);
    while (!timer_stop.load()) {
        const uint64_t version = schedule_version;
        const uint64_t due_count = pit[0].base_count + irq_index * pit[0].divisor;
        const uint64_t due_us = pit_to_us_ceil(due_count);
        const auto wake = std::chrono::steady_clock::time_point(
            std::chrono::microseconds(static_cast<int64_t>(due_us) - steady_offset_us));
        timer_cv.wait_until(lock, wake,
                            [&] { return timer_stop.load() || schedule_version != version; });
        if (timer_stop.load()) break;
        if (schedule_version != version) continue;
        const uint64_t now =
            static_cast<uint64_t>(static_cast<int64_t>(steady_us()) + steady_offset_us);
        if (now < due_us) continue;
        // One call for this interrupt; any further ones already missed are lost.
        const uint64_t now_count = us_to_pit(now);
        irq_index = (now_count - pit[0].base_count) / pit[0].divisor + 1;
        lock.unlock();
        {
            std::lock_guard<std::mutex> cpu(cpu_mutex);
            if (!timer_stop.load()) call_timer_handler(due_us);
        }
        lock.lock();
    }
}

}  // namespace pc
