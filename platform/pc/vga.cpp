/*
 * Holds the display's memory, palette and mode, and works out the retrace from a microsecond clock
 * alone. set_mode takes the geometry from a table, and the page offset in visible follows from it.
 * A change of mode, page or colour raises generation_, which goes out with the view. The timing
 * functions keep no state.
 */
#include "pc/vga.h"

#include <cstring>

namespace pc {

namespace {

struct ModeGeometry {
    VideoMode mode;
    int16_t width, height, colors;
    int pages;
};

// A pixel takes one byte, so width * height * pages must fit in kMemoryBytes; 640 * 480 * 2 fills
// it exactly.
constexpr ModeGeometry kModes[] = {
    {VideoMode::Text80x25, 640, 480, 16, 1},
    {VideoMode::Graphics640x200x16, 640, 200, 16, 4},
    {VideoMode::Graphics640x350x16, 640, 350, 16, 2},
    {VideoMode::Graphics640x480x16, 640, 480, 16, 2},
    {VideoMode::Graphics320x200x256, 320, 200, 256, 1},
};

// The display's frame is exactly 1000000 units of 1/kRefreshHz microseconds; its last
// kRetraceUs are the vertical retrace.
constexpr uint64_t kFrameScaled = 1000000;
constexpr uint64_t kRetraceScaled = Vga::kRetraceUs * Vga::kRefreshHz;

}  // namespace

Vga::Vga() : memory_(new uint8_t[kMemoryBytes]()) {
    set_mode(VideoMode::Text80x25);
}

void Vga::set_mode(VideoMode mode) {
    const ModeGeometry* g = &kModes[0];
    for (const ModeGeometry& m : kModes)
        if (m.mode == mode) g = &m;
    mode_ = g->mode;
    width_ = g->width;
    height_ = g->height;
    colors_ = g->colors;
    pages_ = g->pages;
    shown_ = 0;
    std::memset(memory_.get(), 0, kMemoryBytes);
    std::memcpy(palette_, default_palette(), sizeof palette_);
    ++generation_;
}

void Vga::show_page(int n) {
    if (n < 0 || n >= pages_) return;
    shown_ = n;
    ++generation_;
}

void Vga::set_color(int index, host::Rgb rgb) {
    if (index < 0 || index > 255) return;
    palette_[index] = rgb;
    ++generation_;
}

host::VideoView Vga::visible() const {
    return host::VideoView{memory_.get() + static_cast<size_t>(shown_) * page_bytes(), width_,
                           height_, colors_, generation_};
}

bool Vga::in_retrace(uint64_t now) {
    return now * kRefreshHz % kFrameScaled >= kFrameScaled - kRetraceScaled;
}

uint64_t Vga::next_retrace_us(uint64_t now) {
    if (in_retrace(now)) return now;
    const uint64_t frame_start = now * kRefreshHz / kFrameScaled * kFrameScaled;
    // Rounds up so that the result lies inside the retrace: in the first frame 930000 / 70 gives
    // 13286, as 13285 is still before it.
    return (frame_start + kFrameScaled - kRetraceScaled + kRefreshHz - 1) / kRefreshHz;
}

uint64_t Vga::retrace_end_us(uint64_t now) {
    if (!in_retrace(now)) return now;
    const uint64_t frame_end = (now * kRefreshHz / kFrameScaled + 1) * kFrameScaled;
    // Rounds up past the frame's end: 1000000 / 70 gives 14286, the first whole microsecond of the
    // next frame.
    return (frame_end + kRefreshHz - 1) / kRefreshHz;
}

Vga* detail::the_vga = nullptr;

Vga& detail::make_vga() {
    if (!the_vga) the_vga = new Vga;  // never destroyed: static destructors may still draw
    return *the_vga;
}

}  // namespace pc
