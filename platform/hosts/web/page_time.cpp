// The browser host's clock and its one wait. The page has one thread: every wait of the
// machine gives the page back to the browser (Asyncify) until its time comes, or until input
// arrives, which ends the sleep at once.
#include <emscripten.h>

#include <algorithm>

#include "hosts/web/page_bridge.h"
#include "hosts/web/page_host.h"

namespace web_host {

namespace {

// A browser's timer takes at most 2^31 - 1 ms; a longer sleep is made of several.
constexpr uint64_t kLongestTimerUs = 3600000000;

double origin_ms() {
    static const double origin = emscripten_get_now();
    return origin;
}

}  // namespace

uint64_t clock_us() {
    return static_cast<uint64_t>((emscripten_get_now() - origin_ms()) * 1000.0);
}

double page_ms(uint64_t time_us) {
    return origin_ms() + static_cast<double>(time_us) / 1000.0;
}

void PageHost::sleep_until_us(uint64_t time_us) {
    start();
    for (;;) {
        const uint64_t now = clock_us();
        if (now >= time_us) break;
        const uint64_t until = std::min(time_us, now + kLongestTimerUs);
        // A longer sleep ends early when input arrives, so that a program that waits calmly
        // answers a press at once: once for each arrival, so that input waiting for the
        // next pump does not turn a pause into a busy loop.
        const bool wake = !stopped_ && until >= now + kWaitForInputUs;
        if (wake && arrivals_ != arrivals_seen_) break;
        page_sleep(static_cast<double>(until - now) / 1000.0, wake ? 1 : 0);
        if (wake && arrivals_ != arrivals_seen_) break;
        if (until == time_us) break;
    }
    if (arrivals_ != arrivals_seen_ && clock_us() < time_us) arrivals_seen_ = arrivals_;
    last_yield_us_ = clock_us();
}

void PageHost::poll() {
    // A program that never waits (it draws all the time) still lets the page run.
    if (started_ && clock_us() - last_yield_us_ >= kMaxBusyUs) {
        page_sleep(0.0, 0);
        last_yield_us_ = clock_us();
    }
}

}  // namespace web_host
