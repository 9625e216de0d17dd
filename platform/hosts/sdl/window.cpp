// The window: created at the first present, sized to about 90% of the usable desktop; full
// screen, the hot keys, snapshots, pointer warps and what tests read back.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "hosts/common/hot_keys.h"
#include "hosts/common/pictures_folder.h"
#include "hosts/sdl/window_host.h"
#include "hosts/sdl/x11_connection.h"

namespace sdl_host {

namespace {

void shutdown_at_exit() {
    the_host().shutdown();
}

host_kit::KeyPress key_press(const SDL_Keysym& k) {
    using Key = host_kit::KeyPress::Key;
    host_kit::KeyPress p;
    switch (k.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            p.key = Key::Enter;
            break;
        case SDLK_F4:
            p.key = Key::F4;
            break;
        case SDLK_F8:
            p.key = Key::F8;
            break;
        case SDLK_F12:
            p.key = Key::F12;
            break;
        case SDLK_q:
            p.key = Key::Q;
            break;
        default:
            break;
    }
    p.alt = (k.mod & KMOD_ALT) != 0;
    p.ctrl = (k.mod & KMOD_CTRL) != 0;
    p.command = (k.mod & KMOD_GUI) != 0;
    return p;
}

}  // namespace

// The size of the largest display (each side on its own), where windows can be seen. A video
// driver that shows nothing has no real display: its windows get the fallback limit.
SDL_Rect largest_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0) {
        return {0, 0, kFallbackLargestSide, kFallbackLargestSide};
    }
    SDL_Rect largest{0, 0, 0, 0};
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        largest.w = std::max(largest.w, bounds.w);
        largest.h = std::max(largest.h, bounds.h);
    }
    if (largest.w <= 0 || largest.h <= 0)
        largest = {0, 0, kFallbackLargestSide, kFallbackLargestSide};
    largest.w = std::max(largest.w, kMinWindowWidth);
    largest.h = std::max(largest.h, kMinWindowHeight);
    return largest;
}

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
    const char* const name = host::program().name;
    SDL_SetHint(SDL_HINT_APP_NAME, name);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, name);

    // Where no window can be opened the program cannot be used or ended: it says so and
    // ends, rather than wait invisibly for clicks that cannot come.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, host::tr("%s: no display found, no window can be opened (%s)\n"), name,
                     SDL_GetError());
        std::exit(1);
    }
    // Without a display SDL falls back on a video driver that shows nothing; one that the
    // user chose on purpose (SDL_VIDEODRIVER, for scripts) stays allowed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if ((chosen == nullptr || *chosen == '\0') && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0)) {
        std::fprintf(stderr,
                     host::tr("%s: no display found (DISPLAY or WAYLAND_DISPLAY names none); "
                              "SDL_VIDEODRIVER=offscreen runs it without one\n"),
                     name);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::exit(1);
    }
    std::atexit(shutdown_at_exit);

    SDL_Rect usable{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int scale = std::max(1, host_kit::whole_scale(usable.w * 9 / 10, usable.h * 9 / 10));
    window_ = SDL_CreateWindow(host::window_title(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               host_kit::kBaseWidth * scale, host_kit::kBaseHeight * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_ || !SDL_GetWindowSurface(window_)) {
        std::fprintf(stderr, host::tr("%s: no window can be opened (%s)\n"), name, SDL_GetError());
        std::exit(1);
    }
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    // A window larger than every display only costs memory: the window manager is asked to
    // keep it smaller, and a larger size is turned back before it is drawn (framebuffer.cpp).
    largest_window_ = largest_display();
    SDL_SetWindowMaximumSize(window_, largest_window_.w, largest_window_.h);
    x11_on_display_lost([] {
        std::fprintf(stderr, host::tr("%s: the display went away (the X server ended); ending\n"),
                     host::program().name);
    });
    SDL_StartTextInput();
    x_ = x11_connection(window_);
    x_fd_ = x_.fd;
    wake_through_sdl_.store(x_fd_ < 0);
    video_ok_ = true;
    redraw_ = true;
    return true;
}

void WindowHost::present(const host::Frame& frame) {
    if (shut_down_ || !ensure_video()) return;
    const bool changed = frames_.update(frame);
    if (changed || redraw_) draw(redraw_);
    open_audio_if_wanted();
}

void WindowHost::save_snapshot() {
    if (!frames_.have_frame()) return;
    host_kit::save_snapshot(frames_.video().data(), frames_.width(), frames_.height(),
                            frames_.palette().data(), std::time(nullptr));
}

// A key the host keeps: true when it was one (it does not reach the program).
bool WindowHost::hotkey(const SDL_KeyboardEvent& key) {
    switch (input_.hot_key(key_press(key.keysym), key.repeat != 0)) {
        case host_kit::HotKey::FullScreen:
            if (!key.repeat) {
                fullscreen_ = !fullscreen_;
                SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                redraw_ = true;
                x_unsynced_ = true;
            }
            return true;
        case host_kit::HotKey::Snapshot:
            if (!key.repeat) save_snapshot();
            return true;
        case host_kit::HotKey::Mute:
            audio_.set_muted(input_.muted());
            return true;
        case host_kit::HotKey::Close:  // handled with the events: it ends the program
        case host_kit::HotKey::None:
            return false;
    }
    return false;
}

void WindowHost::warp_pointer(int32_t x, int32_t y) {
    if (!video_ok_ || shut_down_ || SDL_GetMouseFocus() != window_) return;
    double out_x = 0;
    double out_y = 0;
    host_kit::output_position(picture_, frames_.width(), frames_.height(), x, y, &out_x, &out_y);
    SDL_WarpMouseInWindow(window_, static_cast<int>(out_x / pixels_per_point_x_),
                          static_cast<int>(out_y / pixels_per_point_y_));
    x_unsynced_ = true;
}

bool WindowHost::read_window(WindowPicture* out) {
    if (!video_ok_ || shut_down_ || !frames_.have_frame() || !surface_) return false;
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

}  // namespace sdl_host
