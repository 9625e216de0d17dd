// What a real host keeps of the frames the machine presents: the video memory of the last
// one (for snapshots), its palette, the picture with the cursor composited (what the screen
// shows), and the rectangle of frame pixels that changed since the host last drew.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host.h"

namespace host_kit {

class FrameTracker {
  public:
    struct Dirty {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // frame pixels, inclusive; empty when x1 < x0
        bool empty() const { return x1 < x0; }
    };

    // Takes a presented frame; true when what it shows differs from the last one. A new
    // size or palette marks the whole frame changed.
    bool update(const host::Frame& frame);
    // Marks the whole frame changed (the host must draw everything again).
    void mark_all();
    // The changed rectangle since the last take, which empties it.
    Dirty take_dirty();

    bool have_frame() const { return have_frame_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& composed() const { return composed_; }
    const std::vector<uint8_t>& video() const { return video_; }
    const std::array<host::Rgb, 256>& palette() const { return palette_; }
    // Bumped whenever the palette changed.
    uint32_t palette_version() const { return palette_version_; }

  private:
    bool move_cursor(const host::Cursor& cursor);
    void mark(int x0, int y0, int x1, int y1);

    int width_ = 640;
    int height_ = 480;
    bool have_frame_ = false;
    uint32_t generation_ = 0;
    host::Cursor cursor_;
    std::vector<uint8_t> video_;
    std::vector<uint8_t> composed_;
    std::vector<uint8_t> scratch_;
    std::array<host::Rgb, 256> palette_{};
    uint32_t palette_version_ = 0;
    Dirty dirty_;
};

}  // namespace host_kit
