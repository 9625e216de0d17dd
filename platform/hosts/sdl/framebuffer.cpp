// The picture in the window's surface: the composed frame scaled by nearest neighbour into
// the display area (host_kit::picture_rect), black bars around it, and only the output
// rectangle that shows changed frame pixels converted and sent to the display.
#include <algorithm>
#include <cstring>

#include "hosts/sdl/window_host.h"

namespace sdl_host {

namespace {

// Output columns (or rows) of the picture that show frame pixels lo..hi.
bool output_span(const std::vector<int32_t>& source, int lo, int hi, int* first, int* last) {
    *first = 0;
    while (*first < static_cast<int>(source.size()) && source[*first] < lo) ++*first;
    *last = static_cast<int>(source.size()) - 1;
    while (*last >= *first && source[*last] > hi) --*last;
    return *first <= *last;
}

}  // namespace

// Where the picture sits now, the frame pixel under each output column and row, and the
// palette in the surface's format; `full` is set when any of them changed.
void WindowHost::map_picture(SDL_Surface* surface, bool* full) {
    int win_w = 0;
    int win_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    pixels_per_point_x_ = win_w > 0 ? static_cast<double>(surface->w) / win_w : 1.0;
    pixels_per_point_y_ = win_h > 0 ? static_cast<double>(surface->h) / win_h : 1.0;
    picture_ = host_kit::picture_rect(surface->w, surface->h);
    const int fw = frames_.width();
    const int fh = frames_.height();
    if (picture_ != mapped_picture_ || fw != mapped_width_ || fh != mapped_height_) {
        mapped_picture_ = picture_;
        mapped_width_ = fw;
        mapped_height_ = fh;
        column_source_.resize(picture_.w);
        row_source_.resize(picture_.h);
        // The same mapping as the pointer's, so a click lands on the pixel it was aimed at.
        for (int x = 0; x < picture_.w; ++x)
            column_source_[x] = host_kit::frame_pixel(picture_, fw, fh, picture_.x + x + 0.5, 0).x;
        for (int y = 0; y < picture_.h; ++y)
            row_source_[y] = host_kit::frame_pixel(picture_, fw, fh, 0, picture_.y + y + 0.5).y;
        *full = true;
    }
    if (colours_palette_ != frames_.palette_version()) {
        for (size_t i = 0; i < frames_.palette().size(); ++i) {
            const host::Rgb& c = frames_.palette()[i];
            colours_[i] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
            argb_[i] = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
        }
        colours_palette_ = frames_.palette_version();
        *full = true;
    }
}

void WindowHost::draw(bool full) {
    // A window larger than every display (a window manager may ask for any size) would get a
    // surface of its size: it is turned back to the largest display's size first, and not
    // drawn until then, so memory stays bounded whatever size is asked for.
    int win_w = 0;
    int win_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    if (win_w > largest_window_.w || win_h > largest_window_.h) {
        if (win_w != oversize_w_ || win_h != oversize_h_) {
            oversize_w_ = win_w;
            oversize_h_ = win_h;
            SDL_SetWindowSize(window_, std::min(win_w, largest_window_.w),
                              std::min(win_h, largest_window_.h));
            x_unsynced_ = true;
        }
        redraw_ = false;  // the resize that follows asks again
        return;
    }
    oversize_w_ = oversize_h_ = 0;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one after a resize
    if (!surface || surface->w <= 0 || surface->h <= 0) return;
    if (surface != surface_ || surface->w != surface_width_ || surface->h != surface_height_ ||
        surface->format->format != surface_format_) {
        surface_ = surface;
        surface_width_ = surface->w;
        surface_height_ = surface->h;
        surface_format_ = surface->format->format;
        colours_palette_ = UINT32_MAX;
        full = true;
    }
    map_picture(surface, &full);
    if (full) frames_.mark_all();
    const host_kit::FrameTracker::Dirty dirty = frames_.take_dirty();
    if (dirty.empty() || !frames_.have_frame()) {
        redraw_ = false;
        return;
    }

    int ox0 = 0, ox1 = 0, oy0 = 0, oy1 = 0;
    const bool visible = output_span(column_source_, dirty.x0, dirty.x1, &ox0, &ox1) &&
                         output_span(row_source_, dirty.y0, dirty.y1, &oy0, &oy1);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (full) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (visible) {
        const int bytes = surface->format->BytesPerPixel;
        const int count = ox1 - ox0 + 1;
        if (bytes != 4) row_buffer_.resize(count);
        auto* base = static_cast<uint8_t*>(surface->pixels);
        const std::vector<uint8_t>& composed = frames_.composed();
        uint8_t* previous = nullptr;
        for (int oy = oy0; oy <= oy1; ++oy) {
            uint8_t* out = base + static_cast<size_t>(picture_.y + oy) * surface->pitch +
                           static_cast<size_t>(picture_.x + ox0) * bytes;
            if (previous && row_source_[oy] == row_source_[oy - 1]) {
                std::memcpy(out, previous, static_cast<size_t>(count) * bytes);
            } else {
                const uint8_t* in =
                    &composed[static_cast<size_t>(row_source_[oy]) * frames_.width()];
                if (bytes == 4) {
                    auto* pixels = reinterpret_cast<uint32_t*>(out);
                    for (int i = 0; i < count; ++i)
                        pixels[i] = colours_[in[column_source_[ox0 + i]]];
                } else {
                    for (int i = 0; i < count; ++i)
                        row_buffer_[i] = argb_[in[column_source_[ox0 + i]]];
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
        // A small change (the cursor moved, a button lit) goes with its pixels in the request;
        // SDL's own update waits for the server to have read shared memory.
        if (changed.w * changed.h > kSmallUpdatePixels ||
            !x11_send_rect(x_, surface, changed.x, changed.y, changed.w, changed.h)) {
            SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
        }
    }
    // SDL's update waited for the server (XSync), which flushed every request and may have
    // read input into Xlib's queue: only then must SDL's own pump run before a wait.
    x_unsynced_ = x_fd_ < 0 || x11_events_queued(x_) > 0;
    redraw_ = false;
    if (present_observer_) present_observer_(clock_us());
}

}  // namespace sdl_host
