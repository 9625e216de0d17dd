#include "hosts/common/frame_tracker.h"

#include <algorithm>
#include <cstring>

namespace host_kit {

namespace {

bool same_cursor(const host::Cursor& a, const host::Cursor& b) {
    if (a.visible != b.visible) return false;
    if (!a.visible) return true;  // a hidden cursor looks the same wherever it is
    return a.x == b.x && a.y == b.y && a.hot_x == b.hot_x && a.hot_y == b.hot_y &&
           std::memcmp(a.screen_mask, b.screen_mask, sizeof a.screen_mask) == 0 &&
           std::memcmp(a.cursor_mask, b.cursor_mask, sizeof a.cursor_mask) == 0;
}

}  // namespace

bool FrameTracker::update(const host::Frame& frame) {
    const host::VideoView& video = frame.video;
    if (!video.pixels || video.width <= 0 || video.height <= 0) return false;
    const int width = video.width;
    const int height = video.height;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);

    bool all = !have_frame_ || composed_.size() != size;
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        all = true;
    }
    if (frame.palette &&
        std::memcmp(palette_.data(), frame.palette, sizeof(host::Rgb) * palette_.size()) != 0) {
        std::memcpy(palette_.data(), frame.palette, sizeof(host::Rgb) * palette_.size());
        ++palette_version_;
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
        mark(0, 0, width - 1, height - 1);
        return true;
    }
    // The rectangle that changed: rows first, then columns within them.
    auto row = [&](std::vector<uint8_t>& v, int y) { return &v[static_cast<size_t>(y) * width]; };
    int first = 0;
    while (first < height && std::memcmp(row(scratch_, first), row(composed_, first), width) == 0)
        ++first;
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
    mark(std::min(left, right), first, std::max(left, right), last);
    return true;
}

void FrameTracker::mark_all() {
    mark(0, 0, width_ - 1, height_ - 1);
}

void FrameTracker::mark(int x0, int y0, int x1, int y1) {
    if (dirty_.empty()) {
        dirty_ = {x0, y0, x1, y1};
        return;
    }
    dirty_ = {std::min(dirty_.x0, x0), std::min(dirty_.y0, y0), std::max(dirty_.x1, x1),
              std::max(dirty_.y1, y1)};
}

FrameTracker::Dirty FrameTracker::take_dirty() {
    const Dirty d = dirty_;
    dirty_ = {};
    return d;
}

}  // namespace host_kit
