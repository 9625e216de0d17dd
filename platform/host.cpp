// The installed host, and the host that answers until one is installed.
#include <atomic>
#include <cstdio>

#include "host.h"

namespace host {

namespace {

class NullHost final : public Host {
  public:
    Capabilities capabilities() const override { return {}; }
    uint64_t now_us() override { return clock_us_.load(std::memory_order_relaxed); }
    void sleep_until_us(uint64_t time_us) override {
        // Time only moves forward: with the clock at 120, a sleep until 100 leaves it at 120, and
        // one until 500 sets it to 500 at once.
        if (time_us > now_us()) clock_us_.store(time_us, std::memory_order_relaxed);
    }
    // Without this step a program that polls in a loop until a time is reached would never get
    // there; 20 polls make one millisecond.
    void poll() override { clock_us_.fetch_add(kPollQuantumUs, std::memory_order_relaxed); }
    void pump(std::vector<InputEvent>&) override {}
    void present(const Frame&) override {}
    void speaker(uint64_t, uint32_t) override {}
    void console(const char* text, size_t length) override {
        std::fwrite(text, 1, length, stdout);
        std::fflush(stdout);
    }

  private:
    static constexpr uint64_t kPollQuantumUs = 50;
    std::atomic<uint64_t> clock_us_{0};
};

// Never destroyed: a program's static destructors may still reach the machine.
NullHost* const the_null_host = new NullHost;
std::atomic<Host*> current{nullptr};

}  // namespace

Host& null_host() {
    return *the_null_host;
}

void install(Host& h) {
    // Pairs with the acquire load in installed(): a thread that sees the new pointer also sees the
    // host as it was set up before this call.
    current.store(&h, std::memory_order_release);
}

namespace {
Program the_program;
}  // namespace

const Program& program() {
    return the_program;
}

void set_program(const Program& p) {
    // Replaces the title too, so one given earlier through set_window_title() is lost; the strings
    // themselves are not copied.
    the_program = p;
}

void set_window_title(const char* title) {
    the_program.title = title;
}

const char* window_title() {
    // Only a null title falls back to the name; an empty string counts as a title.
    return the_program.title != nullptr ? the_program.title : the_program.name;
}

namespace {
Translator the_translator = nullptr;
}  // namespace

void set_translator(Translator translator) {
    the_translator = translator;
}

const char* tr(const char* message) {
    return the_translator ? the_translator(message) : message;
}

Host& installed() {
    Host* h = current.load(std::memory_order_acquire);
    return h ? *h : *the_null_host;
}

}  // namespace host
