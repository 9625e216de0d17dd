// The window host's class, shared by its files (not for programs):
//   sdl_host.cpp      time and the one wait, installing, the hooks of sdl_host.h, shut-down
//   window.cpp        the window itself, full screen, hot keys, snapshots, pointer warps
//   framebuffer.cpp   the picture scaled into the window's surface, only what changed
//   events.cpp        SDL events turned into the machine's input, waiting for input
//   audio_device.cpp  the sound device that plays the speaker
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "host.h"
#include "hosts/common/frame_tracker.h"
#include "hosts/common/input_queue.h"
#include "hosts/common/move_hold.h"
#include "hosts/common/picture_layout.h"
#include "hosts/common/speaker_audio.h"
#include "hosts/common/wake_signal.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/x11_connection.h"

namespace sdl_host {

constexpr int kSampleRate = 48000;
constexpr uint16_t kDeviceFrames = 512;       // asked of the device; it may choose another
constexpr uint64_t kMinLatencyUs = 30000;     // the speaker is heard this much late
constexpr uint64_t kLatencyMarginUs = 5000;   // over one device buffer, when that is longer
constexpr uint64_t kQuietCloseUs = 10000000;  // the device is closed after this much silence
constexpr uint64_t kWaitForInputUs = 1500;    // sleeps this long or more wake for input
constexpr uint64_t kWaitMarginUs = 500;
constexpr uint64_t kToneLookUs = 20000;   // without a sound device, sleeps end this soon
constexpr uint64_t kFullPumpUs = 50000;   // SDL's own pump runs at least this often
constexpr uint64_t kStopLookUs = 100000;  // waits without the X connection look this often
// Rectangles of at most this many pixels are sent to the X server with the pixels in the
// request, which needs no wait for the server; larger ones go through SDL (shared memory,
// and a round trip).
constexpr int kSmallUpdatePixels = 128 * 128;
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 240;
constexpr int kFallbackLargestSide = 4096;  // where no real display tells its size

// The size of the largest display (each side on its own): no window is drawn larger.
SDL_Rect largest_display();

// The host clock: SDL's performance counter from the first call, in microseconds.
uint64_t clock_us();

class WindowHost final : public host::Host {
  public:
    host::Capabilities capabilities() const override { return {true, true, kMinLatencyUs}; }
    uint64_t now_us() override { return clock_us(); }
    void sleep_until_us(uint64_t time_us) override;
    void wake() override;
    void pump(std::vector<host::InputEvent>& events) override;
    void present(const host::Frame& frame) override;
    void speaker(uint64_t time_us, uint32_t freq_hz) override;
    void console(const char* text, size_t length) override;
    void warp_pointer(int32_t x, int32_t y) override;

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
    // sdl_host.cpp
    void sleep_or_wake(uint64_t time_us);
    // window.cpp
    bool ensure_video();
    bool hotkey(const SDL_KeyboardEvent& key);
    void save_snapshot();
    // framebuffer.cpp
    void draw(bool full = false);
    void map_picture(SDL_Surface* surface, bool* full);
    // events.cpp
    void full_pump(uint64_t now);
    bool wait_for_input(uint64_t time_us);
    void handle(const SDL_Event& event, uint64_t time_us);
    void pointer_at(int window_x, int window_y, uint64_t time_us);
    // audio_device.cpp
    void open_audio_if_wanted();
    void open_audio();
    void close_audio_if_quiet();
    static void audio_callback(void* self, Uint8* stream, int length);

    std::thread::id program_thread_;
    bool video_tried_ = false;
    bool video_ok_ = false;
    bool shut_down_ = false;
    bool stop_seen_ = false;  // a sleep has ended early for a stop signal

    SDL_Window* window_ = nullptr;
    SDL_Rect largest_window_{0, 0, kFallbackLargestSide, kFallbackLargestSide};
    int oversize_w_ = 0;  // a size too large that the window was last asked to leave
    int oversize_h_ = 0;
    bool fullscreen_ = false;
    bool redraw_ = false;
    bool pointer_hidden_ = false;

    // Waiting on the X connection: its descriptor (-1 elsewhere), whether SDL's own pump
    // must run before the connection can be trusted (requests to flush, or replies read
    // with events queued behind them), and whether a sleep ended for input not yet pumped.
    X11Connection x_;
    int x_fd_ = -1;
    bool x_unsynced_ = true;
    bool woke_for_input_ = false;
    bool x_quiet_ = false;  // a sleep just found the connection silent to its end
    uint64_t last_full_pump_us_ = 0;
    // Ends a sleep of the program's thread early (wake): watched by its every wait, and
    // where SDL does the waiting (no X connection), an event pushed to SDL as well.
    host_kit::WakeSignal wake_;
    std::atomic<bool> wake_through_sdl_{false};
    // A pointer moving faster than a frame is taken once a frame (move_hold.h): what this
    // pump took decides it.
    host_kit::MoveHold move_hold_;
    bool pumped_move_ = false;
    bool pumped_other_ = false;

    // The presented frames: video memory, palette, the composed picture and what changed.
    host_kit::FrameTracker frames_;

    // Drawing straight into the window's surface: only the rectangle that changed is
    // scaled and sent. The maps give the frame column and row under each output column and
    // row of the picture; `colours_` holds the palette in the surface's pixel format.
    SDL_Surface* surface_ = nullptr;
    uint32_t surface_format_ = 0;
    int surface_width_ = 0;
    int surface_height_ = 0;
    host_kit::Rect mapped_picture_;
    int mapped_width_ = 0;
    int mapped_height_ = 0;
    std::vector<int32_t> column_source_;
    std::vector<int32_t> row_source_;
    std::array<uint32_t, 256> colours_{};
    std::array<uint32_t, 256> argb_{};
    uint32_t colours_palette_ = UINT32_MAX;  // palette version the colours were made from
    std::vector<uint32_t> row_buffer_;

    // Where the picture is drawn (output pixels) and output pixels per window coordinate.
    host_kit::Rect picture_{0, 0, 640, 480};
    double pixels_per_point_x_ = 1.0;
    double pixels_per_point_y_ = 1.0;

    host_kit::InputQueue input_;
    uint8_t text_scan_ = 0;  // scan code of the key whose text is expected next

    host_kit::SpeakerAudio audio_{kSampleRate, kMinLatencyUs};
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

WindowHost& the_host();

}  // namespace sdl_host
