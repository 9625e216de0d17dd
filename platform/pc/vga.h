// The VGA: video memory, the page on display, the colour table (DAC), the mode number and
// the display's timing (input status register 1, port 0x3DA). The graphics library draws
// into its memory; the machine shows the page on display to its host.
//
// The memory is one fixed block big enough for every mode's pages, so a page pointer stays
// valid for the life of the process. Not thread-safe: only the program's thread uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "host.h"

namespace pc {

// BIOS video mode numbers (int 0x10 function 0, 0040:0049).
enum class VideoMode : uint8_t {
    Text80x25 = 0x03,
    Graphics640x200x16 = 0x0E,
    Graphics640x350x16 = 0x10,
    Graphics640x480x16 = 0x12,
    Graphics320x200x256 = 0x13,
};

class Vga {
  public:
    static constexpr uint32_t kRefreshHz = 70;    // the display's frames a second
    static constexpr uint64_t kRetraceUs = 1000;  // vertical retrace at the end of each frame
    static constexpr size_t kMemoryBytes = 640 * 480 * 2;
    static constexpr uint16_t kStatusPort = 0x3DA;

    Vga();

    // Sets a mode: memory cleared, the standard colours loaded, page 0 on display. An
    // unknown mode number sets the text mode. In the text mode the display shows a blank
    // 640 x 480 page.
    void set_mode(VideoMode mode);
    VideoMode mode() const { return mode_; }
    bool graphics() const { return mode_ != VideoMode::Text80x25; }
    int16_t width() const { return width_; }
    int16_t height() const { return height_; }
    int16_t colors() const { return colors_; }
    int pages() const { return pages_; }

    // The memory of page n, width * height bytes; nullptr when the mode has no such page.
    uint8_t* page(int n) {
        return n >= 0 && n < pages_ ? memory_.get() + static_cast<size_t>(n) * page_bytes()
                                    : nullptr;
    }
    // The page on display (CRT start address).
    void show_page(int n);
    int shown_page() const { return shown_; }

    const host::Rgb* palette() const { return palette_; }
    void set_color(int index, host::Rgb rgb);

    // The picture on display may have changed (a write to the page on display).
    void changed() { ++generation_; }
    uint32_t generation() const { return generation_; }
    host::VideoView visible() const;

    // Input status register 1 at a time: bit 3 vertical retrace, bit 0 display disabled.
    static uint8_t status(uint64_t now_us) { return in_retrace(now_us) ? 0x09 : 0x00; }
    static bool in_retrace(uint64_t now_us);
    // The first moment at or after now_us inside a vertical retrace.
    static uint64_t next_retrace_us(uint64_t now_us);
    // The first moment after now_us outside the vertical retrace (now_us itself if outside).
    static uint64_t retrace_end_us(uint64_t now_us);

    // The colours loaded at every mode set.
    static const host::Rgb* default_palette();

  private:
    size_t page_bytes() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

    std::unique_ptr<uint8_t[]> memory_;
    VideoMode mode_ = VideoMode::Text80x25;
    int16_t width_ = 640;
    int16_t height_ = 480;
    int16_t colors_ = 16;
    int pages_ = 1;
    int shown_ = 0;
    host::Rgb palette_[256] = {};
    uint32_t generation_ = 0;
};

namespace detail {
extern Vga* the_vga;  // made at the first call of vga()
Vga& make_vga();
}  // namespace detail

// The one VGA of the machine (the program's thread only).
inline Vga& vga() {
    Vga* const v = detail::the_vga;
    return v ? *v : detail::make_vga();
}

}  // namespace pc
