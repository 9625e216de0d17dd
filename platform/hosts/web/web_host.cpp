#include "hosts/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "host.h"
#include "hosts/common/frame_tracker.h"
#include "hosts/common/hot_keys.h"
#include "hosts/common/picture_layout.h"
#include "hosts/common/speaker_audio.h"
#include "hosts/web/dom_keys.h"

// The page side of the host (web_glue.js holds the objects these call).
// clang-format off
EM_JS(void, page_sleep, (double ms, int wake_on_input), {
    SumbuddyPage.sleep(ms, wake_on_input);
});
EM_JS(void, page_place_canvas, (double x, double y, double w, double h), {
    SumbuddyPage.placeCanvas(x, y, w, h);
});
EM_JS(void, page_size, (double* out), {
    HEAPF64[out >> 3] = window.innerWidth;
    HEAPF64[(out >> 3) + 1] = window.innerHeight;
    HEAPF64[(out >> 3) + 2] = window.devicePixelRatio || 1;
});
EM_JS(void, page_draw, (const uint8_t* rgba, int x, int y, int w, int h, int frame_w, int frame_h), {
    SumbuddyPage.draw(rgba, x, y, w, h, frame_w, frame_h);
});
EM_JS(void, page_input_arrived, (), {
    SumbuddyPage.inputArrived();
});
EM_JS(void, page_toggle_fullscreen, (), {
    SumbuddyPage.toggleFullscreen();
});
EM_JS(void, page_audio_start, (), {
    SumbuddyPage.audio.start();
});
EM_JS(double, page_audio_rate, (), {
    return SumbuddyPage.audio.rate();
});
EM_JS(void, page_audio_post, (const float* samples, int frames), {
    SumbuddyPage.audio.post(samples, frames);
});
EM_JS(void, page_audio_suspend, (), {
    SumbuddyPage.audio.suspend();
});
EM_JS(void, page_audio_resume, (), {
    SumbuddyPage.audio.resume();
});
EM_JS(void, page_console, (const char* text, int length), {
    SumbuddyPage.console(UTF8ToString(text, length));
});
EM_JS(void, page_save_picture, (const uint32_t* rgba, int w, int h), {
    SumbuddyPage.savePicture(rgba, w, h);
});
EM_JS(void, page_goodbye, (), {
    SumbuddyPage.goodbye();
});
EM_JS(void, page_name_program, (const char* name, const char* folder), {
    SumbuddyPage.nameProgram(UTF8ToString(name), UTF8ToString(folder));
});
// clang-format on

namespace web_host {

namespace {

using host_kit::Point;
using host_kit::Rect;
using host_kit::SpeakerAudio;

constexpr double kSampleRate = 48000.0;     // asked of the browser; it may choose another
constexpr uint64_t kLatencyUs = 30000;      // the speaker is heard this much late, as in the window
constexpr uint64_t kWaitForInputUs = 1500;  // sleeps this long or more wake for input
constexpr uint64_t kMaxBusyUs = 12000;      // the page gets a turn at least this often
constexpr uint64_t kAudioStepUs = 10000;    // while sound runs, sleeps end this often to feed it
constexpr uint64_t kQuietSuspendUs = 10000000;  // sound is suspended after this much silence
constexpr uint64_t kMaxFeedUs = 250000;  // after a longer gap (a hidden tab) sound starts afresh

const char* const kStage = "#stage";

uint64_t clock_us() {
    static const double origin = emscripten_get_now();
    return static_cast<uint64_t>((emscripten_get_now() - origin) * 1000.0);
}

class PageHost final : public host::Host {
  public:
    PageHost() : audio_(std::make_unique<SpeakerAudio>(kSampleRate, kLatencyUs)) {}

    // Time runs by itself; the page has one thread, so a program's timer handler runs from
    // its polls and waits. Every wake costs the browser a task and a timer, so a program
    // that waits wakes once a BIOS tick (input ends a sleep at once).
    host::Capabilities capabilities() const override {
        return {.real_time_clock = true, .threads = false};
    }
    uint64_t now_us() override { return clock_us(); }
    void sleep_until_us(uint64_t time_us) override;
    void poll() override;
    void pump(std::vector<host::InputEvent>& events) override;
    void present(const host::Frame& frame) override;
    void speaker(uint64_t time_us, uint32_t freq_hz) override;
    void console(const char* text, size_t length) override;

    void start();
    void stop();

  private:
    // Input, as the page's event handlers deliver it.
    static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL on_blur(int type, const EmscriptenFocusEvent* e, void* self);
    static EM_BOOL on_visibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL on_resize(int type, const EmscriptenUiEvent* e, void* self);
    static EM_BOOL on_fullscreen(int type, const EmscriptenFullscreenChangeEvent* e, void* self);

    uint64_t event_time(double timestamp_ms);
    void add(host::InputEvent e);
    void pointer_at(double client_x, double client_y, uint64_t time_us);
    void button(bool down, uint8_t button, uint64_t time_us);
    void focus_lost(uint64_t time_us);
    void report_shift_flags(uint64_t time_us);
    bool hotkey(const EmscriptenKeyboardEvent& e);
    void save_picture();
    void gesture();
    void layout();

    void draw();

    void feed_audio(uint64_t now);

    bool started_ = false;
    bool stopped_ = false;

    // Input waiting for the next pump, and whether a sleep already ended for it.
    std::vector<host::InputEvent> queue_;
    bool woke_for_input_ = false;
    uint64_t last_event_us_ = 0;
    uint64_t last_yield_us_ = 0;
    HeldModifiers held_;
    uint8_t shift_flags_ = 0;
    long touch_id_ = -1;  // the touch that acts as the left button, -1 for none

    // The picture: the frames presented, the palette as RGBA bytes, and where the picture
    // sits in the viewport (device pixels).
    host_kit::FrameTracker frames_;
    std::vector<uint8_t> rgba_;
    std::array<uint32_t, 256> colours_{};
    uint32_t colours_version_ = UINT32_MAX;
    Rect picture_{0, 0, 640, 480};
    double pixel_ratio_ = 1.0;

    // Sound: the timeline renderer, and how far it has been fed to the page.
    std::unique_ptr<SpeakerAudio> audio_;
    double audio_rate_ = 0.0;  // 0 until the page's sound runs
    bool audio_asked_ = false;
    bool audio_suspended_ = false;
    bool speaker_on_ = false;
    uint64_t last_speaker_us_ = 0;
    uint64_t fed_us_ = 0;
    double frame_rest_ = 0.0;
    std::vector<float> samples_;
};

PageHost& the_host() {
    static PageHost* const host = new PageHost;
    return *host;
}

// ---- Time -------------------------------------------------------------------------------

void PageHost::sleep_until_us(uint64_t time_us) {
    start();
    for (;;) {
        uint64_t now = clock_us();
        feed_audio(now);
        if (now >= time_us) break;
        // The machine may sleep until input (UINT64_MAX): the page's timer takes at most a
        // minute at a time.
        uint64_t until = std::min(time_us, now + 60000000);
        if (audio_rate_ > 0.0 && !audio_suspended_) until = std::min(until, now + kAudioStepUs);
        // A longer sleep ends early when input arrives, so that a program that waits calmly
        // still answers a click at once; not while that input waits for the next pump, which
        // must not turn a pause into a busy loop.
        const bool wake = !stopped_ && !woke_for_input_ && until >= now + kWaitForInputUs;
        if (wake && !queue_.empty()) {
            woke_for_input_ = true;
            break;
        }
        page_sleep(static_cast<double>(until - now) / 1000.0, wake ? 1 : 0);
        last_yield_us_ = clock_us();
        if (wake && !queue_.empty()) {
            woke_for_input_ = true;
            break;
        }
        if (until == time_us) break;
    }
    last_yield_us_ = clock_us();
}

void PageHost::poll() {
    // A program that never waits (it draws all the time) still lets the page run.
    const uint64_t now = clock_us();
    if (started_ && now - last_yield_us_ >= kMaxBusyUs) {
        feed_audio(now);
        page_sleep(0.0, 0);
        last_yield_us_ = clock_us();
    }
}

// ---- Input ------------------------------------------------------------------------------

void PageHost::start() {
    if (started_) return;
    started_ = true;
    last_yield_us_ = clock_us();
    emscripten_set_mousedown_callback(kStage, this, true, &PageHost::on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                    &PageHost::on_mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                      &PageHost::on_mouse);
    emscripten_set_touchstart_callback(kStage, this, true, &PageHost::on_touch);
    emscripten_set_touchmove_callback(kStage, this, true, &PageHost::on_touch);
    emscripten_set_touchend_callback(kStage, this, true, &PageHost::on_touch);
    emscripten_set_touchcancel_callback(kStage, this, true, &PageHost::on_touch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &PageHost::on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &PageHost::on_key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &PageHost::on_blur);
    emscripten_set_visibilitychange_callback(this, true, &PageHost::on_visibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                   &PageHost::on_resize);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true,
                                             &PageHost::on_fullscreen);
    layout();
}

void PageHost::stop() {
    if (stopped_) return;
    stopped_ = true;
    emscripten_html5_remove_all_event_listeners();
    queue_.clear();
    page_goodbye();
}

void PageHost::pump(std::vector<host::InputEvent>& events) {
    start();
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    woke_for_input_ = false;
    feed_audio(clock_us());
}

// Events are stamped with the page's own time for them (the same clock), kept in order and
// never later than now.
uint64_t PageHost::event_time(double timestamp_ms) {
    const uint64_t now = clock_us();
    static const double origin_ms = emscripten_get_now() - static_cast<double>(now) / 1000.0;
    uint64_t time = now;
    const double t = (timestamp_ms - origin_ms) * 1000.0;
    if (timestamp_ms > 0.0 && t >= 0.0 && t < static_cast<double>(now)) {
        time = static_cast<uint64_t>(t);
    }
    time = std::clamp(time, std::min(last_event_us_, now), now);
    last_event_us_ = time;
    return time;
}

void PageHost::add(host::InputEvent e) {
    if (stopped_) return;
    using Type = host::InputEvent::Type;
    if (e.type == Type::PointerMove && !queue_.empty() && queue_.back().type == Type::PointerMove) {
        queue_.back() = e;  // only the latest position matters
    } else {
        queue_.push_back(e);
    }
    page_input_arrived();
}

void PageHost::pointer_at(double client_x, double client_y, uint64_t time_us) {
    const Point p =
        host_kit::frame_pixel(picture_, frames_.width(), frames_.height(),
                              (client_x + 0.5) * pixel_ratio_, (client_y + 0.5) * pixel_ratio_);
    host::InputEvent e{.type = host::InputEvent::Type::PointerMove, .time_us = time_us};
    e.x = p.x;
    e.y = p.y;
    add(e);
}

void PageHost::button(bool down, uint8_t which, uint64_t time_us) {
    host::InputEvent e{
        .type = down ? host::InputEvent::Type::ButtonDown : host::InputEvent::Type::ButtonUp,
        .time_us = time_us};
    e.button = which;
    add(e);
}

void PageHost::focus_lost(uint64_t time_us) {
    add({.type = host::InputEvent::Type::FocusLost, .time_us = time_us});
    held_ = {};
    touch_id_ = -1;
    report_shift_flags(time_us);
}

void PageHost::report_shift_flags(uint64_t time_us) {
    const uint8_t flags = shift_flags(held_);
    if (flags == shift_flags_) return;
    shift_flags_ = flags;
    host::InputEvent e{.type = host::InputEvent::Type::ShiftFlags, .time_us = time_us};
    e.shift_flags = flags;
    add(e);
}

void PageHost::gesture() {
    // Browsers let a page make sound only from a user's press or key.
    if (!audio_asked_) {
        audio_asked_ = true;
        page_audio_start();
    }
}

EM_BOOL PageHost::on_mouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* h = static_cast<PageHost*>(self);
    const uint64_t time = h->event_time(e->timestamp);
    h->pointer_at(static_cast<double>(e->clientX), static_cast<double>(e->clientY), time);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    uint8_t which = 0;
    if (e->button == 0) which = 1;
    if (e->button == 2) which = 2;
    if (e->button == 1) which = 3;
    if (which == 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) h->gesture();
    h->button(type == EMSCRIPTEN_EVENT_MOUSEDOWN, which, time);
    // A press on the stage is the program's alone (no text selection, no focus change).
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL PageHost::on_touch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* h = static_cast<PageHost*>(self);
    const uint64_t time = h->event_time(e->timestamp);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (h->touch_id_ != -1) continue;  // one finger is the mouse; others are ignored
            h->touch_id_ = t.identifier;
            h->pointer_at(static_cast<double>(t.clientX), static_cast<double>(t.clientY), time);
            h->button(true, 1, time);
        } else if (t.identifier == h->touch_id_) {
            h->pointer_at(static_cast<double>(t.clientX), static_cast<double>(t.clientY), time);
            if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) {
                h->button(false, 1, time);
                h->touch_id_ = -1;
                if (type == EMSCRIPTEN_EVENT_TOUCHEND) h->gesture();
            }
        }
    }
    // The stage neither scrolls nor zooms, and no mouse events are made up from touches.
    return EM_TRUE;
}

bool PageHost::hotkey(const EmscriptenKeyboardEvent& e) {
    using Key = host_kit::KeyPress::Key;
    const std::string_view code = e.code;
    host_kit::KeyPress press;
    if (code == "Enter" || code == "NumpadEnter") press.key = Key::Enter;
    if (code == "F8") press.key = Key::F8;
    if (code == "F12") press.key = Key::F12;
    press.alt = e.altKey != 0;
    press.ctrl = e.ctrlKey != 0;
    switch (host_kit::hot_key(press)) {
        case host_kit::HotKey::FullScreen:
            if (!e.repeat) page_toggle_fullscreen();
            return true;
        case host_kit::HotKey::Mute:
            if (!e.repeat) {
                const bool muted = !audio_->muted();
                audio_->set_muted(muted);
                std::fprintf(stderr, "%s: sound %s\n", host::program().name, muted ? "off" : "on");
            }
            return true;
        case host_kit::HotKey::Snapshot:
            if (!e.repeat) save_picture();
            return true;
        default:
            return false;  // closing is the browser's
    }
}

EM_BOOL PageHost::on_key(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto* h = static_cast<PageHost*>(self);
    const uint64_t time = h->event_time(e->timestamp);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const Modifiers mods{e->shiftKey != 0, e->ctrlKey != 0, e->altKey != 0};
    track_modifiers(h->held_, e->code, down, mods);
    h->report_shift_flags(time);
    if (!down) return EM_FALSE;
    if (std::string_view(e->key) != "Escape") h->gesture();
    if (h->hotkey(*e)) return EM_TRUE;
    if (e->metaKey) return EM_FALSE;  // the system's and the browser's own keys
    const auto key = pc_key(e->key, e->code, mods);
    if (!key) return EM_FALSE;
    host::InputEvent k{.type = host::InputEvent::Type::Key, .time_us = time};
    k.code = key->code;
    k.scan = key->scan;
    h->add(k);
    // Keys that would scroll, move the focus or go back are the program's alone; function
    // keys and Ctrl or Alt combinations stay the browser's too (reload, close, ...).
    const bool function_key = e->code[0] == 'F' && e->code[1] >= '1' && e->code[1] <= '9';
    return !function_key && !mods.ctrl && !mods.alt;
}

EM_BOOL PageHost::on_blur(int, const EmscriptenFocusEvent*, void* self) {
    auto* h = static_cast<PageHost*>(self);
    h->focus_lost(h->event_time(0.0));
    return EM_FALSE;
}

EM_BOOL PageHost::on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* h = static_cast<PageHost*>(self);
    if (e->hidden) h->focus_lost(h->event_time(0.0));
    return EM_FALSE;
}

EM_BOOL PageHost::on_resize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<PageHost*>(self)->layout();
    return EM_FALSE;
}

EM_BOOL PageHost::on_fullscreen(int, const EmscriptenFullscreenChangeEvent*, void* self) {
    static_cast<PageHost*>(self)->layout();
    return EM_FALSE;
}

// ---- The picture ------------------------------------------------------------------------

// The display area in device pixels of the viewport; the canvas is placed there in CSS
// pixels, so that each frame pixel covers whole device pixels.
void PageHost::layout() {
    double size[3] = {640, 480, 1};
    page_size(size);
    pixel_ratio_ = size[2] > 0.0 ? size[2] : 1.0;
    const int width = static_cast<int>(std::lround(size[0] * pixel_ratio_));
    const int height = static_cast<int>(std::lround(size[1] * pixel_ratio_));
    picture_ = host_kit::picture_rect(width, height);
    if (picture_.w <= 0 || picture_.h <= 0) picture_ = {0, 0, 640, 480};
    page_place_canvas(picture_.x / pixel_ratio_, picture_.y / pixel_ratio_,
                      picture_.w / pixel_ratio_, picture_.h / pixel_ratio_);
}

// The palette as RGBA bytes in memory order, for the canvas.
static void rgba_colours(const std::array<host::Rgb, 256>& palette,
                         std::array<uint32_t, 256>& out) {
    for (size_t i = 0; i < palette.size(); ++i) {
        const uint8_t bytes[4] = {palette[i].r, palette[i].g, palette[i].b, 255};
        std::memcpy(&out[i], bytes, 4);
    }
}

// Only the rectangle that changed goes to the canvas; the browser scales it.
void PageHost::draw() {
    if (colours_version_ != frames_.palette_version()) {
        rgba_colours(frames_.palette(), colours_);
        colours_version_ = frames_.palette_version();
        frames_.mark_all();
    }
    const host_kit::FrameTracker::Dirty d = frames_.take_dirty();
    if (d.empty() || !frames_.have_frame()) return;
    const int w = d.x1 - d.x0 + 1;
    const int h = d.y1 - d.y0 + 1;
    rgba_.resize(static_cast<size_t>(w) * h * 4);
    auto* out = reinterpret_cast<uint32_t*>(rgba_.data());
    const std::vector<uint8_t>& composed = frames_.composed();
    for (int y = d.y0; y <= d.y1; ++y) {
        const uint8_t* in = &composed[static_cast<size_t>(y) * frames_.width() + d.x0];
        for (int x = 0; x < w; ++x) *out++ = colours_[in[x]];
    }
    page_draw(rgba_.data(), d.x0, d.y0, w, h, frames_.width(), frames_.height());
}

void PageHost::present(const host::Frame& frame) {
    if (stopped_) return;
    start();
    if (frames_.update(frame)) draw();
}

// The picture without the pointer, as in the window: here it is downloaded as a PNG.
void PageHost::save_picture() {
    if (!frames_.have_frame()) return;
    std::array<uint32_t, 256> colours{};
    rgba_colours(frames_.palette(), colours);
    const std::vector<uint8_t>& video = frames_.video();
    std::vector<uint32_t> rgba(video.size());
    for (size_t i = 0; i < video.size(); ++i) rgba[i] = colours[video[i]];
    page_save_picture(rgba.data(), frames_.width(), frames_.height());
}

// ---- Sound ------------------------------------------------------------------------------

void PageHost::speaker(uint64_t time_us, uint32_t freq_hz) {
    audio_->change(time_us, freq_hz);
    speaker_on_ = freq_hz != 0;
    last_speaker_us_ = time_us;
    if (freq_hz != 0 && audio_suspended_) {
        audio_suspended_ = false;
        page_audio_resume();
    }
}

// Hands the page the samples of the timeline up to now (less the latency). The page plays
// them as they come; while nothing runs, nothing is rendered.
void PageHost::feed_audio(uint64_t now) {
    if (stopped_) return;
    if (audio_rate_ <= 0.0) {
        if (!audio_asked_) return;
        const double rate = page_audio_rate();
        if (rate <= 0.0) return;
        if (rate != kSampleRate) audio_ = std::make_unique<SpeakerAudio>(rate, kLatencyUs);
        audio_rate_ = rate;
        fed_us_ = now;
        frame_rest_ = 0.0;
        return;
    }
    if (audio_suspended_) {
        fed_us_ = now;
        return;
    }
    if (!speaker_on_ && now > last_speaker_us_ + kQuietSuspendUs) {
        audio_suspended_ = true;
        page_audio_suspend();
        return;
    }
    if (now <= fed_us_) return;
    if (now - fed_us_ > kMaxFeedUs) {
        fed_us_ = now - kAudioStepUs;  // what a frozen tab missed is not played late
        frame_rest_ = 0.0;
    }
    const double due = static_cast<double>(now - fed_us_) * audio_rate_ / 1e6 + frame_rest_;
    const int frames = static_cast<int>(due);
    if (frames <= 0) return;
    frame_rest_ = due - frames;
    fed_us_ = now;
    samples_.resize(static_cast<size_t>(frames));
    audio_->fill(samples_.data(), frames, now);
    page_audio_post(samples_.data(), frames);
}

// ---- The rest ---------------------------------------------------------------------------

void PageHost::console(const char* text, size_t length) {
    page_console(text, static_cast<int>(length));
}

}  // namespace

void install(const host::Program& program) {
    host::set_program(program);
    page_name_program(program.name, program.folder);
    host::install(the_host());
}

void goodbye() {
    the_host().stop();
}

}  // namespace web_host
