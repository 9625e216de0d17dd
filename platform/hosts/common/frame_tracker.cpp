/*
 * Turns each presented frame into a composited picture and a bounding rectangle of what changed in
 * it. update() either finds nothing new, hands a pure cursor change to move_cursor(), which
 * patches the composed picture in place, or composes the whole frame into the scratch buffer,
 * compares it with the old picture and swaps the two. Every change goes through mark(), so the
 * rectangles of several updates add up until take_dirty() collects them.
 */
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

// A rectangle of frame pixels, both corners inclusive; empty when x1 < x0 or y1 < y0.
struct Span {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
    Span join(const Span& o) const {
        // An empty span must not take part in the min and max: the default {0, 0, -1, -1} joined
        // with {5, 5, 9, 9} would otherwise stretch to the corner at 0, 0.
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// The frame pixels a cursor covers, clipped to the frame.
Span cursor_span(const host::Cursor& c, int width, int height) {
    if (!c.visible) return {};
    // 64-bit, so that an extreme position less the hot spot, or plus 15 below, cannot overflow.
    const int64_t left = int64_t{c.x} - c.hot_x;
    const int64_t top = int64_t{c.y} - c.hot_y;
    Span s;
    // The start may reach width and the end -1, so a cursor wholly outside comes out empty: at
    // width 640, left 650 gives 640 to 639 and left -20 gives 0 to -1, while left -5 gives 0 to
    // 10.
    s.x0 = static_cast<int>(std::clamp<int64_t>(left, 0, width));
    s.x1 = static_cast<int>(std::clamp<int64_t>(left + 15, -1, width - 1));
    s.y0 = static_cast<int>(std::clamp<int64_t>(top, 0, height));
    s.y1 = static_cast<int>(std::clamp<int64_t>(top + 15, -1, height - 1));
    return s;
}

}  // namespace

bool FrameTracker::update(const host::Frame& frame) {
    const host::VideoView& video = frame.video;
    // A frame without pixels or size leaves all state alone, so the last picture stays.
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
    // A null palette keeps the one already held; otherwise it must have 256 entries.
    if (frame.palette &&
        std::memcmp(palette_.data(), frame.palette, sizeof(host::Rgb) * palette_.size()) != 0) {
        std::memcpy(palette_.data(), frame.palette, sizeof(host::Rgb) * palette_.size());
        ++palette_version_;
        all = true;
    }
    // An equal generation is taken to mean equal pixels, which spares copying and comparing them.
    const bool new_video = all || video.generation != generation_;
    if (!new_video && same_cursor(frame.cursor, cursor_)) return false;
    // Here a frame of this size has already been composed, so move_cursor() can index video_ and
    // composed_ without checking them.
    if (!new_video) return move_cursor(frame.cursor);

    if (new_video) video_.assign(video.pixels, video.pixels + size);
    generation_ = video.generation;
    cursor_ = frame.cursor;
    have_frame_ = true;

    scratch_.resize(size);
    host::compose(frame, scratch_.data());
    // The old picture may be missing or of another size, and under a new palette equal pixel
    // values can show other colours, so comparing would prove nothing.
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
    // New video memory can still give the same picture; composed_ is then already right and
    // nothing is marked.
    if (first == height) return false;
    // The upward search needs no lower bound, since row first is known to differ and stops it.
    int last = height - 1;
    while (std::memcmp(row(scratch_, last), row(composed_, last), width) == 0) --last;
    int left = width - 1;
    int right = 0;
    for (int y = first; y <= last; ++y) {
        const uint8_t* a = row(scratch_, y);
        const uint8_t* b = row(composed_, y);
        // Each row is searched only outside the columns already found: if one row differs at 100
        // to 120 and the next at 90, left goes from 100 to 90 and right stays 120.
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

// Only the cursor changed: the pixels under its old and new place are composed again from
// the video memory kept, and what changed among them is marked.
bool FrameTracker::move_cursor(const host::Cursor& cursor) {
    // Taken before cursor_ is overwritten, as the old place must be redrawn without the cursor.
    Span old_place = cursor_span(cursor_, width_, height_);
    const Span new_place = cursor_span(cursor, width_, height_);
    cursor_ = cursor;
    if (old_place.empty()) old_place = new_place;
    // One rectangle spans both places and whatever lies between: a move from left 100 to 104
    // covers columns 100 to 119.
    const Span both = new_place.empty() ? old_place : old_place.join(new_place);
    if (both.empty()) return false;
    // The rows and columns under both places, copied out, with the cursor drawn over them.
    const int w = both.x1 - both.x0 + 1;
    const int h = both.y1 - both.y0 + 1;
    scratch_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        std::memcpy(&scratch_[static_cast<size_t>(y) * w],
                    &video_[static_cast<size_t>(both.y0 + y) * width_ + both.x0],
                    static_cast<size_t>(w));
    }
    // The scratch buffer holds only the patch, so the cursor moves into the patch's own
    // coordinates.
    host::Cursor shifted = cursor;
    shifted.x -= both.x0;
    shifted.y -= both.y0;
    host::draw_cursor(shifted, scratch_.data(), w, h);
    Span changed;
    for (int y = 0; y < h; ++y) {
        uint8_t* shown = &composed_[static_cast<size_t>(both.y0 + y) * width_ + both.x0];
        const uint8_t* now = &scratch_[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            // Only pixels that really differ widen the rectangle, so a cursor shown over its own
            // colour costs the host no drawing.
            if (shown[x] == now[x]) continue;
            shown[x] = now[x];
            changed = changed.join(Span{both.x0 + x, both.y0 + y, both.x0 + x, both.y0 + y});
        }
    }
    if (changed.empty()) return false;
    mark(changed.x0, changed.y0, changed.x1, changed.y1);
    return true;
}

void FrameTracker::mark_all() {
    mark(0, 0, width_ - 1, height_ - 1);
}

void FrameTracker::mark(int x0, int y0, int x1, int y1) {
    // An empty rectangle is replaced, not widened, or its zero corner would be drawn in each time.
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
