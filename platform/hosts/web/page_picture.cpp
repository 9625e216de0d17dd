// The picture on the page's canvas: where it sits in the viewport, only the rectangle that
// changed sent to the canvas (the browser scales it), and the picture as a PNG for F12.
#include <cmath>
#include <cstring>

#include "hosts/web/page_bridge.h"
#include "hosts/web/page_host.h"

namespace web_host {

namespace {

// The palette as RGBA bytes in memory order, for the canvas.
void rgba_colours(const std::array<host::Rgb, 256>& palette, std::array<uint32_t, 256>& out) {
    for (size_t i = 0; i < palette.size(); ++i) {
        const uint8_t bytes[4] = {palette[i].r, palette[i].g, palette[i].b, 255};
        std::memcpy(&out[i], bytes, 4);
    }
}

}  // namespace

// The display area in device pixels of the viewport; the canvas is placed there in CSS
// pixels, so that each frame pixel covers whole device pixels; on a dense screen the picture
// fills the viewport where whole pixels would leave much of it empty, and in full screen on
// its side it takes the whole height.
void PageHost::layout() {
    double size[4] = {640, 480, 1, 0};
    page_size(size);
    pixel_ratio_ = size[2] > 0.0 ? size[2] : 1.0;
    const int width = static_cast<int>(std::lround(size[0] * pixel_ratio_));
    const int height = static_cast<int>(std::lround(size[1] * pixel_ratio_));
    const bool full_screen_sideways = size[3] != 0.0 && width > height;
    picture_ = host_kit::page_picture_rect(width, height, pixel_ratio_, full_screen_sideways);
    if (picture_.w <= 0 || picture_.h <= 0) picture_ = {0, 0, 640, 480};
    page_place_canvas(picture_.x / pixel_ratio_, picture_.y / pixel_ratio_,
                      picture_.w / pixel_ratio_, picture_.h / pixel_ratio_);
}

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

}  // namespace web_host
