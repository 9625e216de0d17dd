#include "hosts/sdl/sdl_host.h"

#include <SDL.h>

#if defined(__unix__)
#include <poll.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "host.h"
#include "hosts/sdl/keyboard_map.h"
#include "hosts/sdl/pictures_folder.h"
#include "hosts/sdl/speaker_audio.h"
#include "hosts/sdl/x11_connection.h"
#include "snapshot/png_file.h"

namespace sdl_host {

namespace {

constexpr int kSampleRate = 48000;
constexpr uint16_t kDeviceFrames = 512;       // asked of the device; it may choose another
constexpr uint64_t kMinLatencyUs = 30000;     // the speaker is heard this much late
constexpr uint64_t kLatencyMarginUs = 5000;   // over one device buffer, when that is longer
constexpr uint64_t kQuietCloseUs = 10000000;  // the device is closed after this much silence
constexpr uint64_t kWaitForInputUs = 1500;    // sleeps this long or more wake for input
constexpr uint64_t kWaitMarginUs = 500;
constexpr uint64_t kToneLookUs = 20000;  // without a sound device, sleeps end this soon
constexpr uint64_t kFullPumpUs = 50000;  // SDL's own pump runs at least this often
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 240;

uint64_t clock_us() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    static const uint64_t origin = SDL_GetPerformanceCounter();
    const uint64_t count = SDL_GetPerformanceCounter() - origin;
    return count / frequency * 1000000 + count % frequency * 1000000 / frequency;
}

bool same_cursor(const host::Cursor& a, const host::Cursor& b) {
    if (a.visible != b.visible) return false;
    if (!a.visible) return true;  // a hidden cursor looks the same wherever it is
    return a.x == b.x && a.y == b.y && a.hot_x == b.hot_x && a.hot_y == b.hot_y &&
           a.pixel_width == b.pixel_width &&
           std::memcmp(a.screen_mask, b.screen_mask, sizeof a.screen_mask) == 0 &&
           std::memcmp(a.cursor_mask, b.cursor_mask, sizeof a.cursor_mask) == 0;
}

// Waits up to timeout_us for the descriptor to become readable (0: just looks).
bool readable(int fd, uint64_t timeout_us) {
#if defined(__unix__)
    pollfd p{fd, POLLIN, 0};
    const timespec t{static_cast<time_t>(timeout_us / 1000000),
                     static_cast<long>(timeout_us % 1000000 * 1000)};
    return ppoll(&p, 1, &t, nullptr) > 0;
#else
    (void)fd, (void)timeout_us;
    return false;
#endif
}

bool sdl_queue_empty() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0;
}

class WindowHost final : public host::Host {
  public:
    uint64_t now_us() override { return clock_us(); }
    void sleep_until_us(uint64_t time_us) override;
    void pump(std::vector<host::InputEvent>& events) override;
    void present(const host::Frame& frame) override;
    void speaker(uint64_t time_us, uint32_t freq_hz) override;
    void console(const char* text, size_t length) override;
    void warp_pointer(int32_t x, int32_t y) override;
    host::Capabilities capabilities() const override { return {true, true}; }

    // Hooks of sdl_host.h.
    bool read_window(WindowPicture* out);
    void resize_window(int width, int height);
    bool audio_open() const { return device_.load() != 0; }
    void close_audio();
    void set_present_observer(std::function<void(uint64_t)> observer) {
        present_observer_ = std::move(observer);
    }

    // At exit: the sound device is closed (its thread stopped) and SDL shut down. The host
    // object itself is never destroyed, so a timer thread still calling in finds it whole.
    void shutdown();

  private:
    bool on_program_thread() const { return std::this_thread::get_id() == program_thread_; }
    bool ensure_video();
    void full_pump(uint64_t now);
    bool wait_for_input(uint64_t time_us);
    bool update_picture(const host::Frame& frame);
    void mark_dirty(int x0, int y0, int x1, int y1);
    void draw(bool full = false);
    void handle(const SDL_Event& event, uint64_t time_us, std::vector<host::InputEvent>& events);
    bool hotkey(const SDL_KeyboardEvent& key);
    void pointer_at(int window_x, int window_y, uint64_t time_us,
                    std::vector<host::InputEvent>& events);
    void report_shift_flags(uint16_t mod, uint64_t time_us, std::vector<host::InputEvent>& events);
    void save_snapshot();
    void open_audio_if_wanted();
    void open_audio();
    void close_audio_if_quiet();
    static void audio_callback(void* self, Uint8* stream, int length);

    std::thread::id program_thread_;
    bool video_tried_ = false;
    bool video_ok_ = false;
    bool shut_down_ = false;

    SDL_Window* window_ = nullptr;
    bool fullscreen_ = false;
    bool redraw_ = false;
    bool pointer_hidden_ = false;

    // Waiting on the X connection: its descriptor (-1 elsewhere), whether SDL's own pump
    // must run before the connection can be trusted (requests to flush, or replies read
    // with events queued behind them), and whether a sleep ended for input not yet pumped.
    int x_fd_ = -1;
    bool x_unsynced_ = true;
    bool woke_for_input_ = false;
    bool x_quiet_ = false;  // a sleep just found the connection silent to its end
    uint64_t last_full_pump_us_ = 0;

    // The picture: its size, the last presented video memory (for snapshots), the palette
    // and the composed picture (with cursor) that the texture holds.
    int frame_width_ = 640;
    int frame_height_ = 480;
    bool have_frame_ = false;
    uint32_t generation_ = 0;
    host::Cursor cursor_;
    std::vector<uint8_t> video_;
    std::vector<uint8_t> composed_;
    std::vector<uint8_t> scratch_;
    std::array<bgi::Rgb, 256> palette_{};

    // Drawing straight into the window's surface: only the rectangle that changed is
    // scaled and sent. The maps give the frame column and row under each output column and
    // row of the picture; `colours_` holds the palette in the surface's pixel format.
    SDL_Surface* surface_ = nullptr;
    uint32_t surface_format_ = 0;
    int surface_width_ = 0;
    int surface_height_ = 0;
    Rect mapped_picture_;
    int mapped_width_ = 0;
    int mapped_height_ = 0;
    std::vector<int32_t> column_source_;
    std::vector<int32_t> row_source_;
    std::array<uint32_t, 256> colours_{};
    std::array<uint32_t, 256> argb_{};
    bool colours_valid_ = false;
    std::vector<uint32_t> row_buffer_;
    struct {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // frame pixels, inclusive; empty when x1 < x0
    } dirty_;

    // Where the picture is drawn (output pixels) and output pixels per window coordinate.
    Rect picture_{0, 0, 640, 480};
    double pixels_per_point_x_ = 1.0;
    double pixels_per_point_y_ = 1.0;

    uint64_t last_event_us_ = 0;
    uint8_t shift_flags_ = 0;
    uint8_t text_scan_ = 0;  // scan code of the key whose text is expected next

    SpeakerAudio audio_{kSampleRate, kMinLatencyUs};
    // The device opens on a thread of its own (a sound server may take a while to answer;
    // the program does not wait for it: what it played meanwhile is played from its start).
    std::mutex audio_mutex_;  // opening and closing
    std::thread audio_opener_;
    std::atomic<bool> audio_opening_{false};
    std::atomic<SDL_AudioDeviceID> device_{0};
    std::atomic<bool> audio_failed_{false};
    std::atomic<bool> sound_wanted_{false};
    std::atomic<bool> speaker_on_{false};
    std::atomic<uint64_t> last_speaker_us_{0};

    std::function<void(uint64_t)> present_observer_;
};

WindowHost& the_host() {
    static WindowHost* const host = new WindowHost;
    return *host;
}

void shutdown_at_exit() {
    the_host().shutdown();
}

// ---- Time -------------------------------------------------------------------------------

void WindowHost::sleep_until_us(uint64_t time_us) {
    if (on_program_thread() && !shut_down_) {
        open_audio_if_wanted();
        // The device is opened only on this thread; a tone that a timer handler starts on
        // the machine's timer thread during a long sleep must not wait for the sleep's end.
        if (!device_.load() && !audio_failed_.load()) {
            time_us = std::min(time_us, clock_us() + kToneLookUs);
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
        std::this_thread::sleep_for(std::chrono::microseconds(time_us - now));
    }
}

bool WindowHost::wait_for_input(uint64_t time_us) {
    if (!sdl_queue_empty()) return false;
    if (x_fd_ >= 0) {
        if (x_unsynced_) {
            full_pump(clock_us());
            if (!sdl_queue_empty()) return true;
        }
        const uint64_t now = clock_us();
        const bool input = now < time_us && readable(x_fd_, time_us - now);
        x_quiet_ = !input;
        return input;
    }
    // Elsewhere SDL waits for us, in whole milliseconds ending short of the time.
    const uint64_t now = clock_us();
    const auto wait_ms = static_cast<int>((time_us - now - kWaitMarginUs) / 1000);
    return SDL_WaitEventTimeout(nullptr, wait_ms) == 1;
}

// ---- The window -------------------------------------------------------------------------

bool WindowHost::ensure_video() {
    if (video_tried_) return video_ok_;
    video_tried_ = true;
    program_thread_ = std::this_thread::get_id();

    // The window's plain surface, in memory shared with the X server, keeps the process small
    // (no GL driver with its threads and buffers); the picture needs nothing more.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Sumbuddy");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Sumbuddy");

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Sumbuddy: no window (%s)\n", SDL_GetError());
        return false;
    }
    std::atexit(shutdown_at_exit);

    SDL_Rect usable{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int scale = std::max(1, whole_scale(usable.w * 9 / 10, usable.h * 9 / 10));
    window_ = SDL_CreateWindow("Sumbuddy", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kBaseWidth * scale, kBaseHeight * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_ || !SDL_GetWindowSurface(window_)) {
        std::fprintf(stderr, "Sumbuddy: no window (%s)\n", SDL_GetError());
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    SDL_StartTextInput();
    x_fd_ = x11_connection_fd(window_);
    video_ok_ = true;
    redraw_ = true;
    return true;
}

bool WindowHost::update_picture(const host::Frame& frame) {
    const bgi::VideoView& video = frame.video;
    if (!video.pixels || video.width <= 0 || video.height <= 0) return false;
    const int width = video.width;
    const int height = video.height;
    const size_t size = static_cast<size_t>(width) * height;

    bool all = !have_frame_ || composed_.size() != size;
    if (width != frame_width_ || height != frame_height_) {
        frame_width_ = width;
        frame_height_ = height;
        all = true;
    }
    if (frame.palette &&
        std::memcmp(palette_.data(), frame.palette, sizeof(bgi::Rgb) * palette_.size()) != 0) {
        std::memcpy(palette_.data(), frame.palette, sizeof(bgi::Rgb) * palette_.size());
        colours_valid_ = false;
        all = true;
    }
    const bool new_video = all || video.generation != generation_;
    if (!new_video && same_cursor(frame.cursor, cursor_)) return false;

    if (new_video) video_.assign(video.pixels, video.pixels + size);
    generation_ = video.generation;
    cursor_ = frame.cursor;
    have_frame_ = true;

    scratch_.resize(size);
    host::compose(frame, scratch_.data());
    if (all) {
        composed_.swap(scratch_);
        mark_dirty(0, 0, width - 1, height - 1);
        return true;
    }
    // The rectangle that changed: rows first, then columns within them.
    auto row = [&](std::vector<uint8_t>& v, int y) { return &v[static_cast<size_t>(y) * width]; };
    int first = 0;
    while (first < height && std::memcmp(row(scratch_, first), row(composed_, first), width) == 0) {
        ++first;
    }
    if (first == height) return false;
    int last = height - 1;
    while (std::memcmp(row(scratch_, last), row(composed_, last), width) == 0) --last;
    int left = width - 1;
    int right = 0;
    for (int y = first; y <= last; ++y) {
        const uint8_t* a = row(scratch_, y);
        const uint8_t* b = row(composed_, y);
        for (int x = 0; x < left; ++x) {
            if (a[x] != b[x]) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (a[x] != b[x]) {
                right = x;
                break;
            }
        }
    }
    composed_.swap(scratch_);
    mark_dirty(std::min(left, right), first, std::max(left, right), last);
    return true;
}

void WindowHost::mark_dirty(int x0, int y0, int x1, int y1) {
    if (dirty_.x1 < dirty_.x0) {
        dirty_ = {x0, y0, x1, y1};
        return;
    }
    dirty_ = {std::min(dirty_.x0, x0), std::min(dirty_.y0, y0), std::max(dirty_.x1, x1),
              std::max(dirty_.y1, y1)};
}

void WindowHost::draw(bool full) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one after a resize
    if (!surface || surface->w <= 0 || surface->h <= 0) return;
    if (surface != surface_ || surface->w != surface_width_ || surface->h != surface_height_ ||
        surface->format->format != surface_format_) {
        surface_ = surface;
        surface_width_ = surface->w;
        surface_height_ = surface->h;
        surface_format_ = surface->format->format;
        colours_valid_ = false;
        full = true;
    }
    int win_w = 0;
    int win_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    pixels_per_point_x_ = win_w > 0 ? static_cast<double>(surface->w) / win_w : 1.0;
    pixels_per_point_y_ = win_h > 0 ? static_cast<double>(surface->h) / win_h : 1.0;
    picture_ = picture_rect(surface->w, surface->h);
    if (picture_ != mapped_picture_ || frame_width_ != mapped_width_ ||
        frame_height_ != mapped_height_) {
        mapped_picture_ = picture_;
        mapped_width_ = frame_width_;
        mapped_height_ = frame_height_;
        column_source_.resize(picture_.w);
        row_source_.resize(picture_.h);
        // The same mapping as the pointer's, so a click lands on the pixel it was aimed at.
        for (int x = 0; x < picture_.w; ++x) {
            column_source_[x] =
                frame_pixel(picture_, frame_width_, frame_height_, picture_.x + x + 0.5, 0).x;
        }
        for (int y = 0; y < picture_.h; ++y) {
            row_source_[y] =
                frame_pixel(picture_, frame_width_, frame_height_, 0, picture_.y + y + 0.5).y;
        }
        full = true;
    }
    if (!colours_valid_) {
        for (size_t i = 0; i < palette_.size(); ++i) {
            const bgi::Rgb& c = palette_[i];
            colours_[i] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
            argb_[i] = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
        }
        colours_valid_ = true;
        full = true;
    }
    if (full) mark_dirty(0, 0, frame_width_ - 1, frame_height_ - 1);
    if (dirty_.x1 < dirty_.x0 || !have_frame_) {
        redraw_ = false;
        return;
    }

    // Output columns and rows of the picture that show the changed frame pixels.
    auto span = [](const std::vector<int32_t>& source, int lo, int hi, int* first, int* last) {
        *first = 0;
        while (*first < static_cast<int>(source.size()) && source[*first] < lo) ++*first;
        *last = static_cast<int>(source.size()) - 1;
        while (*last >= *first && source[*last] > hi) --*last;
        return *first <= *last;
    };
    int ox0 = 0, ox1 = 0, oy0 = 0, oy1 = 0;
    const bool visible = span(column_source_, dirty_.x0, dirty_.x1, &ox0, &ox1) &&
                         span(row_source_, dirty_.y0, dirty_.y1, &oy0, &oy1);
    dirty_ = {};
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (full) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (visible) {
        const int bytes = surface->format->BytesPerPixel;
        const int count = ox1 - ox0 + 1;
        if (bytes != 4) row_buffer_.resize(count);
        auto* base = static_cast<uint8_t*>(surface->pixels);
        uint8_t* previous = nullptr;
        for (int oy = oy0; oy <= oy1; ++oy) {
            uint8_t* out = base + static_cast<size_t>(picture_.y + oy) * surface->pitch +
                           static_cast<size_t>(picture_.x + ox0) * bytes;
            if (previous && row_source_[oy] == row_source_[oy - 1]) {
                std::memcpy(out, previous, static_cast<size_t>(count) * bytes);
            } else {
                const uint8_t* in = &composed_[static_cast<size_t>(row_source_[oy]) * frame_width_];
                if (bytes == 4) {
                    auto* pixels = reinterpret_cast<uint32_t*>(out);
                    for (int i = 0; i < count; ++i)
                        pixels[i] = colours_[in[column_source_[ox0 + i]]];
                } else {
                    for (int i = 0; i < count; ++i) {
                        row_buffer_[i] = argb_[in[column_source_[ox0 + i]]];
                    }
                    SDL_ConvertPixels(count, 1, SDL_PIXELFORMAT_ARGB8888, row_buffer_.data(),
                                      count * 4, surface->format->format, out, surface->pitch);
                }
            }
            previous = out;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (full) {
        SDL_UpdateWindowSurface(window_);
    } else if (visible) {
        const SDL_Rect changed{picture_.x + ox0, picture_.y + oy0, ox1 - ox0 + 1, oy1 - oy0 + 1};
        SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    }
    x_unsynced_ = true;
    redraw_ = false;
    if (present_observer_) present_observer_(clock_us());
}

void WindowHost::present(const host::Frame& frame) {
    if (shut_down_ || !ensure_video()) return;
    const bool changed = update_picture(frame);
    if (changed || redraw_) draw(redraw_);
    open_audio_if_wanted();
}

void WindowHost::save_snapshot() {
    if (!have_frame_) return;
    const std::string path = new_snapshot_path(pictures_folder(), std::time(nullptr));
    if (snapshot::write_png(path, video_.data(), frame_width_, frame_height_, palette_.data())) {
        std::fprintf(stderr, "Sumbuddy: picture saved as %s\n", path.c_str());
    } else {
        std::fprintf(stderr, "Sumbuddy: could not save the picture as %s\n", path.c_str());
    }
}

// ---- Input ------------------------------------------------------------------------------

void WindowHost::pump(std::vector<host::InputEvent>& events) {
    if (shut_down_) return;
    if (video_ok_) {
        uint64_t now = clock_us();
        // SDL's pump costs several calls to the X server; when the connection has nothing
        // to read and nothing to flush, looking at it once is enough.
        if (x_fd_ < 0 || x_unsynced_ || now - last_full_pump_us_ >= kFullPumpUs ||
            (!x_quiet_ && readable(x_fd_, 0))) {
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
                // SDL stamps events in milliseconds; they are moved onto the host clock, in
                // order, never later than now.
                const uint64_t age_us = uint64_t{ticks - batch[i].common.timestamp} * 1000;
                uint64_t time = now > age_us ? now - age_us : 0;
                time = std::clamp(time, std::min(last_event_us_, now), now);
                last_event_us_ = time;
                handle(batch[i], time, events);
            }
        }
        woke_for_input_ = false;  // what woke a sleep has been taken
        if (redraw_) draw(true);
    }
    open_audio_if_wanted();
    close_audio_if_quiet();
}

void WindowHost::full_pump(uint64_t now) {
    SDL_PumpEvents();
    last_full_pump_us_ = now;
    x_unsynced_ = false;
    woke_for_input_ = false;
}

void WindowHost::pointer_at(int window_x, int window_y, uint64_t time_us,
                            std::vector<host::InputEvent>& events) {
    bool inside = false;
    const Point p =
        frame_pixel(picture_, frame_width_, frame_height_, (window_x + 0.5) * pixels_per_point_x_,
                    (window_y + 0.5) * pixels_per_point_y_, &inside);
    if (inside != pointer_hidden_) {
        SDL_ShowCursor(inside ? SDL_DISABLE : SDL_ENABLE);
        pointer_hidden_ = inside;
        x_unsynced_ = true;
    }
    host::InputEvent e{.type = host::InputEvent::Type::PointerMove, .time_us = time_us};
    e.x = p.x;
    e.y = p.y;
    if (!events.empty() && events.back().type == host::InputEvent::Type::PointerMove) {
        events.back() = e;  // only the latest position matters
    } else {
        events.push_back(e);
    }
}

void WindowHost::report_shift_flags(uint16_t mod, uint64_t time_us,
                                    std::vector<host::InputEvent>& events) {
    const uint8_t flags = shift_flags(mod);
    if (flags == shift_flags_) return;
    shift_flags_ = flags;
    host::InputEvent e{.type = host::InputEvent::Type::ShiftFlags, .time_us = time_us};
    e.shift_flags = flags;
    events.push_back(e);
}

// Alt+F4 everywhere, Cmd+Q on macOS: the keys that close a program's window.
static bool closes_window(const SDL_Keysym& k) {
    if (k.sym == SDLK_F4 && (k.mod & KMOD_ALT) != 0) return true;
#ifdef __APPLE__
    if (k.sym == SDLK_q && (k.mod & KMOD_GUI) != 0) return true;
#endif
    return false;
}

bool WindowHost::hotkey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const uint16_t mod = key.keysym.mod;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt) {
        if (!key.repeat) {
            fullscreen_ = !fullscreen_;
            SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            redraw_ = true;
            x_unsynced_ = true;
        }
        return true;
    }
    if (sym == SDLK_F12) {
        if (!key.repeat) save_snapshot();
        return true;
    }
    if (sym == SDLK_F8 && ctrl) {
        if (!key.repeat) {
            const bool muted = !audio_.muted();
            audio_.set_muted(muted);
            std::fprintf(stderr, "Sumbuddy: sound %s\n", muted ? "off" : "on");
        }
        return true;
    }
    return false;
}

void WindowHost::handle(const SDL_Event& event, uint64_t time_us,
                        std::vector<host::InputEvent>& events) {
    using Type = host::InputEvent::Type;
    switch (event.type) {
        case SDL_QUIT:
            events.push_back({.type = Type::Quit, .time_us = time_us});
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    // SDL_QUIT follows for the last window; a second Quit is harmless.
                    events.push_back({.type = Type::Quit, .time_us = time_us});
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    events.push_back({.type = Type::FocusLost, .time_us = time_us});
                    report_shift_flags(0, time_us, events);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    report_shift_flags(static_cast<uint16_t>(SDL_GetModState()), time_us, events);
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
            pointer_at(event.motion.x, event.motion.y, time_us, events);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            uint8_t button = 0;
            if (event.button.button == SDL_BUTTON_LEFT) button = 1;
            if (event.button.button == SDL_BUTTON_RIGHT) button = 2;
            if (event.button.button == SDL_BUTTON_MIDDLE) button = 3;
            if (button == 0) break;
            pointer_at(event.button.x, event.button.y, time_us, events);
            host::InputEvent e{
                .type = event.type == SDL_MOUSEBUTTONDOWN ? Type::ButtonDown : Type::ButtonUp,
                .time_us = time_us};
            e.button = button;
            events.push_back(e);
            break;
        }
        case SDL_KEYDOWN: {
            report_shift_flags(event.key.keysym.mod, time_us, events);
            text_scan_ = 0;
            if (closes_window(event.key.keysym)) {
                // Where no window manager turns it into a close request, the host does.
                events.push_back({.type = Type::Quit, .time_us = time_us});
                break;
            }
            if (hotkey(event.key)) break;
            const SDL_Keysym& k = event.key.keysym;
            if (const auto key = pc_key(k.sym, k.scancode, k.mod)) {
                host::InputEvent e{.type = Type::Key, .time_us = time_us};
                e.code = key->code;
                e.scan = key->scan;
                events.push_back(e);
            } else {
                text_scan_ = pc_scan_code(k.scancode);  // its text follows
            }
            break;
        }
        case SDL_KEYUP:
            report_shift_flags(event.key.keysym.mod, time_us, events);
            break;
        case SDL_TEXTINPUT:
            for (const uint8_t code : cp437_from_utf8(event.text.text)) {
                host::InputEvent e{.type = Type::Key, .time_us = time_us};
                e.code = code;
                e.scan = text_scan_;
                text_scan_ = 0;
                events.push_back(e);
            }
            break;
        default:
            break;
    }
}

void WindowHost::warp_pointer(int32_t x, int32_t y) {
    if (!video_ok_ || shut_down_ || SDL_GetMouseFocus() != window_) return;
    double out_x = 0;
    double out_y = 0;
    output_position(picture_, frame_width_, frame_height_, x, y, &out_x, &out_y);
    SDL_WarpMouseInWindow(window_, static_cast<int>(out_x / pixels_per_point_x_),
                          static_cast<int>(out_y / pixels_per_point_y_));
    x_unsynced_ = true;
}

// ---- Sound ------------------------------------------------------------------------------

void WindowHost::speaker(uint64_t time_us, uint32_t freq_hz) {
    if (audio_failed_.load()) return;
    audio_.change(time_us, freq_hz);
    speaker_on_.store(freq_hz != 0);
    last_speaker_us_.store(time_us);
    if (freq_hz != 0) sound_wanted_.store(true);
}

void WindowHost::audio_callback(void* self, Uint8* stream, int length) {
    auto* host = static_cast<WindowHost*>(self);
    host->audio_.fill(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)),
                      clock_us());
}

void WindowHost::open_audio_if_wanted() {
    if (device_.load() || audio_opening_.load() || audio_failed_.load() || shut_down_ ||
        !sound_wanted_.load()) {
        return;
    }
    if (audio_opener_.joinable()) audio_opener_.join();
    audio_opening_.store(true);
    audio_opener_ = std::thread([this] {
        open_audio();
        audio_opening_.store(false);
    });
}

void WindowHost::open_audio() {
    std::lock_guard lock(audio_mutex_);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "Sumbuddy: no sound (%s)\n", SDL_GetError());
        audio_failed_.store(true);
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kDeviceFrames;
    want.callback = &WindowHost::audio_callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Rate, format and channels stay ours (SDL converts where the device differs); only the
    // buffer size may be the device's.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        std::fprintf(stderr, "Sumbuddy: no sound (%s)\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_failed_.store(true);
        return;
    }
    const uint64_t buffer_us = uint64_t{have.samples} * 1000000 / kSampleRate;
    audio_.set_latency_us(std::max(kMinLatencyUs, buffer_us + kLatencyMarginUs));
    SDL_PauseAudioDevice(device, 0);
    device_.store(device);
}

void WindowHost::close_audio() {
    if (audio_opener_.joinable()) audio_opener_.join();
    std::lock_guard lock(audio_mutex_);
    const SDL_AudioDeviceID device = device_.exchange(0);
    if (!device) return;
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sound_wanted_.store(speaker_on_.load());
}

void WindowHost::close_audio_if_quiet() {
    if (!device_.load() || speaker_on_.load()) return;
    const uint64_t last = last_speaker_us_.load();
    if (clock_us() > last + kQuietCloseUs) close_audio();
}

// ---- The rest ---------------------------------------------------------------------------

void WindowHost::console(const char* text, size_t length) {
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
}

bool WindowHost::read_window(WindowPicture* out) {
    if (!video_ok_ || shut_down_ || !have_frame_ || !surface_) return false;
    SDL_Surface* surface = surface_;
    out->width = surface->w;
    out->height = surface->h;
    out->picture = picture_;
    out->rgb.assign(static_cast<size_t>(surface->w) * surface->h * 3, 0);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const int bytes = surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        const uint8_t* row =
            static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + static_cast<size_t>(x) * bytes, bytes);
            uint8_t* rgb = &out->rgb[(static_cast<size_t>(y) * surface->w + x) * 3];
            SDL_GetRGB(pixel, surface->format, &rgb[0], &rgb[1], &rgb[2]);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

void WindowHost::resize_window(int width, int height) {
    if (!video_ok_ || shut_down_) return;
    SDL_SetWindowSize(window_, width, height);
    draw(true);
}

void WindowHost::shutdown() {
    if (shut_down_) return;
    shut_down_ = true;
    close_audio();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    surface_ = nullptr;
    video_ok_ = false;
    SDL_Quit();
}

}  // namespace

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

host::Host& window_host() {
    return the_host();
}

void install() {
    host::install(the_host());
}

}  // namespace sdl_host
