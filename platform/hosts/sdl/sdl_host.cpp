// The window host: the emulated PC in a window with real sound, through SDL2.
//
// What it supports: the visible page with the mouse cursor in a resizable window, scaled by
// whole factors with black bars (hosts/common/picture_layout.h); mouse, keyboard and focus
// as the machine's input, each event with its time; the speaker played 30 ms (or one
// device buffer) behind real time; the hot keys of hosts/common/hot_keys.h; a clock that
// runs by itself and threads for the machine's timer.
// Its limits: one window; sleeps end early for input only where the X connection can be
// watched (elsewhere SDL's own wait, in whole milliseconds); without a sound device the
// program runs silently; without video nothing is shown and input never comes.
//
// This file: the clock and the one wait, installing, the hooks of sdl_host.h, shut-down.
// The others are listed in window_host.h.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "hosts/common/stop_signals.h"
#include "hosts/sdl/window_host.h"

namespace sdl_host {

uint64_t clock_us() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    static const uint64_t origin = SDL_GetPerformanceCounter();
    const uint64_t count = SDL_GetPerformanceCounter() - origin;
    return count / frequency * 1000000 + count % frequency * 1000000 / frequency;
}

WindowHost& the_host() {
    static WindowHost* const host = new WindowHost;
    return *host;
}

// Every wait of the machine on the program's thread comes here.
void WindowHost::sleep_until_us(uint64_t time_us) {
    sleep_or_wake(time_us);
    if (on_program_thread()) wake_.clear();  // what woke it has been seen
}

// Any thread: the program's thread sleeps on the wake signal, beside the X connection and
// the stop signal; where SDL waits for it instead, an event of SDL's ends that wait.
void WindowHost::wake() {
    wake_.raise();
    if (wake_through_sdl_.load()) {
        SDL_Event e{};
        e.type = SDL_USEREVENT;  // taken at the next pump like any other, and dropped
        SDL_PushEvent(&e);
    }
}

void WindowHost::sleep_or_wake(uint64_t time_us) {
    if (on_program_thread() && !shut_down_) {
        open_audio_if_wanted();
        // The device is opened from this thread: while a tone waits for it, sleeps stay
        // short. (A tone that a timer handler starts on the machine's timer thread ends the
        // sleep under way: the machine wakes the host after it.)
        if (!device_.load() && !audio_failed_.load() && sound_wanted_.load()) {
            time_us = std::min(time_us, clock_us() + kToneLookUs);
        }
        // An open device is closed after a quiet spell, at a pump: one wake for it.
        if (device_.load() && !speaker_on_.load()) {
            const uint64_t close_at = last_speaker_us_.load() + kQuietCloseUs + 1000;
            if (close_at > clock_us()) time_us = std::min(time_us, close_at);
        }
        // A longer sleep ends early when input arrives, so that a program that waits
        // calmly still answers a click at once. Not while input waits for the next pump:
        // that must not turn a pause into a busy loop.
        if (video_ok_ && !woke_for_input_ && time_us >= clock_us() + kWaitForInputUs &&
            wait_for_input(time_us)) {
            woke_for_input_ = true;
            return;
        }
    }
    for (;;) {
        const uint64_t now = clock_us();
        if (now >= time_us) return;
        if (!on_program_thread()) {
            std::this_thread::sleep_for(std::chrono::microseconds(time_us - now));
            continue;
        }
        // On the program's thread a request to end (a stop signal) ends the sleep, once; so
        // does a wake.
        if (!stop_seen_ && host_kit::stop_signal() != 0) {
            stop_seen_ = true;
            return;
        }
        pollfd p[2] = {{wake_.fd(), POLLIN, 0},
                       {stop_seen_ ? -1 : host_kit::stop_signal_fd(), POLLIN, 0}};
        const uint64_t left = time_us - now;
        const timespec t{static_cast<time_t>(left / 1000000),
                         static_cast<long>(left % 1000000 * 1000)};
        if (ppoll(p, 2, &t, nullptr) > 0 && (p[0].revents & POLLIN)) return;
    }
}

void WindowHost::console(const char* text, size_t length) {
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
}

void WindowHost::shutdown() {
    if (shut_down_) return;
    shut_down_ = true;
    wake_through_sdl_.store(false);
    close_audio();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    surface_ = nullptr;
    video_ok_ = false;
    SDL_Quit();
}

void install(const host::Program& program) {
    host::set_program(program);
    // The host catches the signals that ask for an end, not SDL (which knows two of them).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    host_kit::catch_stop_signals();
    host_kit::ignore_file_size_signal();
    host::install(the_host());
}
host::Host& window_host() {
    return the_host();
}
bool read_window(WindowPicture* out) {
    return the_host().read_window(out);
}
void resize_window(int width, int height) {
    the_host().resize_window(width, height);
}
bool audio_open() {
    return the_host().audio_open();
}
void close_audio() {
    the_host().close_audio();
}
void on_present(std::function<void(uint64_t)> observer) {
    the_host().set_present_observer(std::move(observer));
}

}  // namespace sdl_host
