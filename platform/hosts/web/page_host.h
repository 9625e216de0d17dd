// The browser host's class, shared by its files (not for programs):
//   web_host.cpp       installing, starting and stopping
//   page_bridge.h      the page's side (web_glue.js) as the host calls it, and the console
//   page_time.cpp      the clock, and the one wait that gives the page back to the browser
//   page_input.cpp     mouse, touch, keys and focus turned into the machine's input
//   page_picture.cpp   the canvas: where the picture sits, what changed, F12 pictures
//   page_sound.cpp     the speaker's changes handed to the page's audio worklet
#pragma once

#include <emscripten/html5.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host.h"
#include "hosts/common/frame_tracker.h"
#include "hosts/common/input_queue.h"
#include "hosts/common/picture_layout.h"
#include "hosts/web/dom_keys.h"

namespace web_host {

constexpr uint64_t kWaitForInputUs = 1500;  // sleeps this long or more wake for input
constexpr uint64_t kMaxBusyUs = 12000;      // the page gets a turn at least this often
// A wait that wakes this much late still sounds on time: the worklet plays the speaker
// further behind the page's clock than this (speaker-worklet.js, kLatency), so a change
// stamped that late still reaches it in time.
constexpr uint64_t kSpeakerLatencyUs = 60000;

// The page's clock (performance.now()) in microseconds from the host's start.
uint64_t clock_us();
// The page's clock in milliseconds at a time of the host clock.
double page_ms(uint64_t time_us);

class PageHost final : public host::Host {
  public:
    // Time runs by itself; the page has one thread, so a program's timer handler runs from
    // its polls and waits. A sleep ends at its time or at once when input arrives.
    host::Capabilities capabilities() const override {
        return {.real_time_clock = true, .threads = false, .speaker_latency_us = kSpeakerLatencyUs};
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
    // page_input.cpp
    static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL on_blur(int type, const EmscriptenFocusEvent* e, void* self);
    static EM_BOOL on_visibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL on_resize(int type, const EmscriptenUiEvent* e, void* self);
    static EM_BOOL on_fullscreen(int type, const EmscriptenFullscreenChangeEvent* e, void* self);
    void listen();
    uint64_t event_time(double timestamp_ms);
    void arrived();
    void pointer_at(double client_x, double client_y, uint64_t time_us);
    void touch_at(const EmscriptenTouchPoint& t, uint64_t time_us);
    void button(bool down, uint8_t button, uint64_t time_us);
    void focus_lost(uint64_t time_us);
    bool hotkey(const EmscriptenKeyboardEvent& e);

    // page_picture.cpp
    void layout();
    void draw();
    void save_picture();

    // page_sound.cpp
    void gesture();
    void set_muted(bool muted);

    bool started_ = false;
    bool stopped_ = false;

    // Input waiting for the next pump. Each arrival counts; a sleep ends early once for the
    // input that arrived since the last one that did (or since the last pump).
    host_kit::InputQueue input_;
    uint64_t arrivals_ = 0;
    uint64_t arrivals_seen_ = 0;
    uint64_t last_yield_us_ = 0;
    HeldModifiers held_;
    long touch_id_ = -1;  // the touch that acts as the left button, -1 for none

    // The picture: the frames presented, the palette as RGBA bytes, and where the picture
    // sits in the viewport (device pixels).
    host_kit::FrameTracker frames_;
    std::vector<uint8_t> rgba_;
    std::array<uint32_t, 256> colours_{};
    uint32_t colours_version_ = UINT32_MAX;
    host_kit::Rect picture_{0, 0, 640, 480};
    double pixel_ratio_ = 1.0;

    bool audio_asked_ = false;
};

PageHost& the_host();

}  // namespace web_host
