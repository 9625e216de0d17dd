// The headless host: a virtual clock that moves kPollQuantumUs at every poll of the program
// and jumps at every sleep, a script of input steps, the speaker timeline and the console
// text. Input is queued and handed over through pump(), as a window host does; the host
// has the machine take it at once (pc::take_input), so it is in effect when the call returns.
#include "hosts/headless/headless.h"

#include <algorithm>
#include <utility>

#include "host.h"
#include "pc/machine.h"
#include "snapshot/png_file.h"

namespace headless {

namespace {

constexpr uint64_t kDefaultIdleLimitUs = 600ull * 1000 * 1000;

struct Step {
    enum class Kind { At, After, When } kind;
    uint64_t time_us = 0;  // At: absolute; After: after the previous step fired
    std::function<bool()> condition;
    std::function<void()> action;
};

class HeadlessHost final : public host::Host {
  public:
    uint64_t now_us() override { return clock_us; }
    int64_t utc_now_ms() override {
        return utc_base_ms + static_cast<int64_t>((clock_us - utc_base_us) / 1000);
    }

    void sleep_until_us(uint64_t time_us) override {
        // A sleep until input with none coming ends where the idle limit ends the program.
        time_us = std::min(time_us, idle_deadline());
        if (coarse_us > 0) {
            // As coarse as a browser's timers: every sleep lasts coarse_us, whatever was
            // asked (a longer one is slept again), and input does not end it; timed steps on
            // the way fire at their own times.
            (void)time_us;
            const uint64_t end = clock_us + coarse_us;
            for (uint64_t t = next_timed_step(); t <= end; t = next_timed_step()) {
                if (t > clock_us) clock_us = t;
                if (!fire_next()) break;
            }
            if (end > clock_us) clock_us = end;
            check_idle();
            return;
        }
        // A timed step on the way fires at its own time and, as input does in the window
        // host, ends the sleep there.
        const uint64_t t = next_timed_step();
        if (t <= time_us) {
            if (t > clock_us) clock_us = t;
            if (fire_next()) {
                check_idle();
                return;
            }
        }
        if (time_us > clock_us) clock_us = time_us;
        check_idle();
    }

    void poll() override {
        const uint64_t step_time = next_timed_step();
        clock_us += kPollQuantumUs;
        if (step_time > clock_us - kPollQuantumUs && step_time < clock_us) clock_us = step_time;
        run_due_steps();
        run_watchers();
        check_idle();
    }

    void pump(std::vector<host::InputEvent>& events) override {
        events.insert(events.end(), queue.begin(), queue.end());
        queue.clear();
    }
    void present(const host::Frame&) override {}
    void speaker(uint64_t time_us, uint32_t freq_hz) override {
        timeline.push_back({time_us, freq_hz});
    }
    void console(const char* text, size_t length) override { console_text.append(text, length); }
    host::Capabilities capabilities() const override { return {}; }

    // Time of the next step if it is a timed one whose time is known, else UINT64_MAX.
    uint64_t next_timed_step() const {
        if (next_step >= steps.size()) return UINT64_MAX;
        const Step& s = steps[next_step];
        if (s.kind == Step::Kind::At) return s.time_us;
        if (s.kind == Step::Kind::After) return last_fire_us + s.time_us;
        return UINT64_MAX;
    }

    // Fires the next step; false when there is none.
    bool fire_next() {
        if (next_step >= steps.size()) return false;
        std::function<void()> action = std::move(steps[next_step].action);
        ++next_step;
        last_fire_us = clock_us;
        if (action) action();
        return true;
    }

    void run_due_steps() {
        while (next_step < steps.size()) {
            const Step& s = steps[next_step];
            const bool due = s.kind == Step::Kind::When ? (!s.condition || s.condition())
                                                        : next_timed_step() <= clock_us;
            if (!due || !fire_next()) break;
        }
    }

    void run_watchers() {
        if (watchers.empty()) return;
        in_watchers = true;
        size_t kept = 0;
        for (size_t i = 0; i < watchers.size(); ++i) {
            if (watchers[i]()) {
                if (kept != i) watchers[kept] = std::move(watchers[i]);
                ++kept;
            }
        }
        watchers.resize(kept);
        in_watchers = false;
        for (auto& w : new_watchers) watchers.push_back(std::move(w));
        new_watchers.clear();
    }

    void add_step(Step step) {
        if (next_step >= steps.size()) {
            steps.clear();
            next_step = 0;
            last_fire_us = clock_us;  // an `after` with nothing before it counts from now
        }
        steps.push_back(std::move(step));
    }

    uint64_t idle_reference() const {
        uint64_t reference = last_fire_us;
        const uint64_t t = next_timed_step();
        if (t != UINT64_MAX && t > reference) reference = t;
        return reference;
    }
    uint64_t idle_deadline() const {
        const uint64_t reference = idle_reference();
        return reference > UINT64_MAX - idle_limit_us ? UINT64_MAX : reference + idle_limit_us;
    }

    void check_idle() {
        const uint64_t reference = idle_reference();
        if (clock_us < reference || clock_us - reference < idle_limit_us) return;
        std::fprintf(stderr,
                     "headless: nothing happened for %.1f s of virtual time while the program "
                     "still waits (script %s); ending with status 3\n",
                     static_cast<double>(idle_limit_us) / 1e6,
                     next_step >= steps.size() ? "done" : "stuck at a step");
        std::fflush(stderr);
        std::exit(3);
    }

    void clear() {
        clock_us = 0;
        queue.clear();
        steps.clear();
        next_step = 0;
        last_fire_us = 0;
        watchers.clear();
        new_watchers.clear();
        idle_limit_us = kDefaultIdleLimitUs;
        coarse_us = 0;
        utc_base_ms = kResetUtcMs;
        utc_base_us = 0;
    }

    uint64_t clock_us = 0;
    int64_t utc_base_ms = kResetUtcMs;
    uint64_t utc_base_us = 0;
    std::vector<host::InputEvent> queue;  // input not yet pumped
    std::vector<Step> steps;
    size_t next_step = 0;
    uint64_t last_fire_us = 0;
    std::vector<std::function<bool()>> watchers;
    std::vector<std::function<bool()>> new_watchers;
    bool in_watchers = false;
    uint64_t idle_limit_us = kDefaultIdleLimitUs;
    uint64_t coarse_us = 0;  // every sleep at least this long, not ended by input
    std::vector<SpeakerChange> timeline;
    std::string console_text;
};

HeadlessHost& the_host() {
    static HeadlessHost* const h = new HeadlessHost;  // outlives every static destructor
    return *h;
}

void send_now(host::InputEvent e) {
    e.time_us = the_host().clock_us;
    send(e);
}

host::InputEvent event(host::InputEvent::Type type) {
    host::InputEvent e{};
    e.type = type;
    return e;
}

}  // namespace

void reset(const host::Program& program) {
    HeadlessHost& h = the_host();
    host::set_program(program);
    host::install(h);
    h.clear();
    pc::reset();
    h.timeline.clear();
    h.console_text.clear();
}

uint64_t now_us() {
    return the_host().clock_us;
}

void set_utc_ms(int64_t utc_ms) {
    the_host().utc_base_ms = utc_ms;
    the_host().utc_base_us = the_host().clock_us;
}

void send(const host::InputEvent& e) {
    the_host().queue.push_back(e);
    // With coarse sleeps input waits for the machine's next pump, as it does in a browser.
    if (the_host().coarse_us == 0) pc::take_input();
}

void set_coarse_sleeps(uint64_t sleep_us) {
    the_host().coarse_us = sleep_us;
}

void move(int x, int y) {
    host::InputEvent e = event(host::InputEvent::Type::PointerMove);
    e.x = x;
    e.y = y;
    e.driver_units = true;
    send_now(e);
}
void press(int button) {
    host::InputEvent e = event(host::InputEvent::Type::ButtonDown);
    e.button = static_cast<uint8_t>(button);
    send_now(e);
}
void release(int button) {
    host::InputEvent e = event(host::InputEvent::Type::ButtonUp);
    e.button = static_cast<uint8_t>(button);
    send_now(e);
}

void key(uint8_t code, uint8_t scan) {
    host::InputEvent e = event(host::InputEvent::Type::Key);
    e.code = code;
    e.scan = scan;
    send_now(e);
}

void set_dos_version(uint8_t major, uint8_t minor) {
    pc::set_dos_version(major, minor);
}
void set_mouse_driver(bool installed) {
    pc::set_mouse_driver(installed);
}

void set_shift_flags(uint8_t flags) {
    host::InputEvent e = event(host::InputEvent::Type::ShiftFlags);
    e.shift_flags = flags;
    send_now(e);
}

void at(uint64_t time_us, std::function<void()> action) {
    the_host().add_step({Step::Kind::At, time_us, nullptr, std::move(action)});
}

void after(uint64_t delta_us, std::function<void()> action) {
    the_host().add_step({Step::Kind::After, delta_us, nullptr, std::move(action)});
}

void when(std::function<bool()> condition, std::function<void()> action) {
    the_host().add_step({Step::Kind::When, 0, std::move(condition), std::move(action)});
}

void click_when(std::function<bool()> cond, int x, int y, uint64_t hold_us) {
    when(std::move(cond), [x, y] {
        move(x, y);
        press(1);
    });
    after(hold_us, [] { release(1); });
}

void click_when(std::function<bool()> cond, std::function<Point()> where, uint64_t hold_us) {
    when(std::move(cond), [where = std::move(where)] {
        const Point at = where();
        move(at.x, at.y);
        press(1);
    });
    after(hold_us, [] { release(1); });
}

void on_poll(std::function<bool()> watcher) {
    HeadlessHost& h = the_host();
    (h.in_watchers ? h.new_watchers : h.watchers).push_back(std::move(watcher));
}

bool script_done() {
    const HeadlessHost& h = the_host();
    return h.next_step >= h.steps.size();
}

void set_idle_limit_us(uint64_t limit_us) {
    the_host().idle_limit_us = limit_us;
}

const std::vector<SpeakerChange>& speaker_timeline() {
    return the_host().timeline;
}

namespace {
std::vector<uint8_t> composed(const host::Frame& f) {
    std::vector<uint8_t> out(static_cast<size_t>(f.video.width) *
                             static_cast<size_t>(f.video.height));
    host::compose(f, out.data());
    return out;
}
}  // namespace

std::vector<uint8_t> composited_frame(int* width, int* height) {
    const host::Frame f = pc::current_frame();
    if (width) *width = f.video.width;
    if (height) *height = f.video.height;
    return composed(f);
}

bool save_png(const std::string& path, bool with_cursor) {
    host::Frame f = pc::current_frame();
    if (!with_cursor) f.cursor.visible = false;
    return snapshot::write_png(path, composed(f).data(), f.video.width, f.video.height, f.palette);
}

const std::string& console_output() {
    return the_host().console_text;
}

uint64_t frames_presented() {
    return pc::frames_presented();
}

}  // namespace headless
