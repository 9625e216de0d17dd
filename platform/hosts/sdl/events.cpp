// SDL's events as the machine's input, through the host kit's input queue, and the wait for
// input that ends a sleep early.
#if defined(__unix__)
#include <poll.h>
#endif

#include <algorithm>
#include <ctime>

#include "hosts/common/hot_keys.h"
#include "hosts/common/stop_signals.h"
#include "hosts/sdl/keyboard_map.h"
#include "hosts/sdl/window_host.h"

namespace sdl_host {

namespace {

// Waits up to timeout_us for the descriptor to become readable (0: just looks). A request
// to end (a stop signal) ends the wait too, and counts as input; a wake (wake_fd readable,
// -1: not watched) ends it without.
bool readable(int fd, uint64_t timeout_us, int wake_fd = -1) {
#if defined(__unix__)
    pollfd p[3] = {{fd, POLLIN, 0}, {host_kit::stop_signal_fd(), POLLIN, 0}, {wake_fd, POLLIN, 0}};
    const timespec t{static_cast<time_t>(timeout_us / 1000000),
                     static_cast<long>(timeout_us % 1000000 * 1000)};
    return (ppoll(p, 3, &t, nullptr) > 0 && (p[0].revents | p[1].revents) != 0) ||
           host_kit::stop_signal() != 0;
#else
    (void)fd, (void)timeout_us, (void)wake_fd;
    return false;
#endif
}

bool sdl_queue_empty() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0;
}

// Alt+F4 everywhere, Cmd+Q on macOS: the keys that close a program's window.
bool closes_window(const SDL_Keysym& k) {
    using Key = host_kit::KeyPress::Key;
    host_kit::KeyPress p;
    p.key = k.sym == SDLK_F4 ? Key::F4 : k.sym == SDLK_q ? Key::Q : Key::Other;
    p.alt = (k.mod & KMOD_ALT) != 0;
    p.command = (k.mod & KMOD_GUI) != 0;
    return host_kit::hot_key(p) == host_kit::HotKey::Close;
}

// Sleeps until time_us, a stop signal or a wake (wake_fd readable, -1: none), whichever comes
// first, without looking at input. False where it cannot sleep so (then it returns at once).
bool sleep_unwatched(uint64_t time_us, int wake_fd) {
#if defined(__unix__)
    for (;;) {
        const uint64_t now = clock_us();
        if (now >= time_us || host_kit::stop_signal() != 0) return true;
        pollfd p[2] = {{host_kit::stop_signal_fd(), POLLIN, 0}, {wake_fd, POLLIN, 0}};
        const uint64_t left = time_us - now;
        const timespec t{static_cast<time_t>(left / 1000000),
                         static_cast<long>(left % 1000000 * 1000)};
        if (ppoll(p, 2, &t, nullptr) > 0 && (p[1].revents & POLLIN)) return true;
    }
#else
    (void)time_us, (void)wake_fd;
    return false;
#endif
}

}  // namespace

bool WindowHost::wait_for_input(uint64_t time_us) {
    if (!sdl_queue_empty()) return false;
    // The pointer keeps moving: what comes next is taken a display frame after the last.
    if (move_hold_.until_us() > clock_us()) {
        if (sleep_unwatched(std::min(time_us, move_hold_.until_us()), wake_.fd())) {
            if (host_kit::stop_signal() != 0) return true;
            // A wake ends the sleep without input: the caller sees it and returns.
            if (clock_us() + kWaitMarginUs >= time_us || readable(wake_.fd(), 0)) return false;
        }
    }
    if (x_fd_ >= 0) {
        if (x_unsynced_) {
            full_pump(clock_us());
            if (!sdl_queue_empty()) return true;
        }
        const uint64_t now = clock_us();
        const bool input = now < time_us && readable(x_fd_, time_us - now, wake_.fd());
        x_quiet_ = !input;
        return input;
    }
    // Elsewhere SDL waits for us, in whole milliseconds ending short of the time, and in
    // steps short enough that a request to end (a stop signal) is seen soon.
    for (;;) {
        if (host_kit::stop_signal() != 0) return true;
        const uint64_t now = clock_us();
        if (now + kWaitMarginUs + 1000 > time_us) return false;
        const uint64_t wait_us = std::min(time_us - now - kWaitMarginUs, kStopLookUs);
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(wait_us / 1000)) == 1) return true;
    }
}

void WindowHost::pump(std::vector<host::InputEvent>& events) {
    if (shut_down_) return;
    // SIGTERM, SIGINT or SIGHUP: the end the program makes when its window is closed.
    if (host_kit::stop_signal() != 0) input_.stop(input_.event_time(clock_us()));
    if (video_ok_) {
        uint64_t now = clock_us();
        // SDL's pump costs several calls to the X server; when the connection has nothing
        // to read and nothing to flush, looking at it once is enough.
        // A sleep that ended for input has just seen the connection readable.
        if (x_fd_ < 0 || x_unsynced_ || now - last_full_pump_us_ >= kFullPumpUs ||
            (!x_quiet_ && (woke_for_input_ || readable(x_fd_, 0)))) {
            full_pump(now);
            now = clock_us();
        }
        x_quiet_ = false;
        const uint32_t ticks = SDL_GetTicks();
        SDL_Event batch[32];
        int count = 0;
        while ((count = SDL_PeepEvents(batch, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) >
               0) {
            for (int i = 0; i < count; ++i) {
                // SDL stamps events in milliseconds; they are moved onto the host clock.
                const uint64_t age_us = uint64_t{ticks - batch[i].common.timestamp} * 1000;
                handle(batch[i], input_.event_time(now, now > age_us ? now - age_us : 0));
            }
        }
        woke_for_input_ = false;  // what woke a sleep has been taken
        move_hold_.pumped(now, pumped_move_, pumped_other_);
        pumped_move_ = pumped_other_ = false;
        if (redraw_) draw(true);
    }
    input_.take(events);
    open_audio_if_wanted();
    close_audio_if_quiet();
}

void WindowHost::full_pump(uint64_t now) {
    SDL_PumpEvents();
    last_full_pump_us_ = now;
    x_unsynced_ = false;
    woke_for_input_ = false;
}

void WindowHost::pointer_at(int window_x, int window_y, uint64_t time_us) {
    bool inside = false;
    const host_kit::Point p = host_kit::frame_pixel(
        picture_, frames_.width(), frames_.height(), (window_x + 0.5) * pixels_per_point_x_,
        (window_y + 0.5) * pixels_per_point_y_, &inside);
    if (inside != pointer_hidden_) {
        SDL_ShowCursor(inside ? SDL_DISABLE : SDL_ENABLE);
        pointer_hidden_ = inside;
        x_unsynced_ = true;
    }
    input_.pointer(p.x, p.y, time_us);
}

void WindowHost::handle(const SDL_Event& event, uint64_t time_us) {
    if (event.type == SDL_MOUSEMOTION) {
        pumped_move_ = true;
    } else {
        pumped_other_ = true;
    }
    switch (event.type) {
        case SDL_QUIT:
            input_.quit(time_us);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    // SDL_QUIT follows for the last window; a second Quit is harmless.
                    input_.quit(time_us);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input_.focus_lost(time_us);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    input_.shift_flags(shift_flags(static_cast<uint16_t>(SDL_GetModState())),
                                       time_us);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    if (pointer_hidden_) SDL_ShowCursor(SDL_ENABLE);
                    pointer_hidden_ = false;
                    x_unsynced_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    redraw_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            pointer_at(event.motion.x, event.motion.y, time_us);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            uint8_t button = 0;
            if (event.button.button == SDL_BUTTON_LEFT) button = 1;
            if (event.button.button == SDL_BUTTON_RIGHT) button = 2;
            if (event.button.button == SDL_BUTTON_MIDDLE) button = 3;
            if (button == 0) break;
            pointer_at(event.button.x, event.button.y, time_us);
            input_.button(event.type == SDL_MOUSEBUTTONDOWN, button, time_us);
            break;
        }
        case SDL_KEYDOWN: {
            input_.shift_flags(shift_flags(event.key.keysym.mod), time_us);
            text_scan_ = 0;
            if (closes_window(event.key.keysym)) {
                // Where no window manager turns it into a close request, the host does.
                input_.quit(time_us);
                break;
            }
            if (hotkey(event.key)) break;
            const SDL_Keysym& k = event.key.keysym;
            if (const auto key = pc_key(k.sym, k.scancode, k.mod)) {
                input_.key(key->code, key->scan, time_us);
            } else {
                text_scan_ = pc_scan_code(k.scancode);  // its text follows
            }
            break;
        }
        case SDL_KEYUP:
            input_.shift_flags(shift_flags(event.key.keysym.mod), time_us);
            break;
        case SDL_TEXTINPUT:
            for (const uint8_t code : host_kit::pc_codes_from_utf8(event.text.text)) {
                input_.key(code, text_scan_, time_us);
                text_scan_ = 0;
            }
            break;
        default:
            break;
    }
}

}  // namespace sdl_host
