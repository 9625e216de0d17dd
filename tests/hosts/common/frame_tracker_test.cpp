// The frames a real host keeps: after every update the composed picture is the frame with
// its cursor, and the changed rectangle covers every pixel that changed.
#include "hosts/common/frame_tracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a 16-row test cursor with the same bits in each row. The hot spot at (2, 3) means that a
// cursor at (0, 0) starts above and left of the frame, which gives the clipped case. With the
// screen mask all ones, cursor bits of 0 leave the picture as it is, while 0xFFFF shows a block.
host::Cursor block(int x, int y, bool visible = true, uint16_t cursor_bits = 0xFFFF) {
    host::Cursor c;
    c.visible = visible;
    c.x = x;
    c.y = y;
    c.hot_x = 2;
    c.hot_y = 3;
    for (int i = 0; i < 16; ++i) {
        c.screen_mask[i] = 0xFFFF;
        c.cursor_mask[i] = cursor_bits;
    }
    return c;
}

TEST(FrameTracker, CursorMovesComposeAndMarkWhatChanged) {
    std::vector<uint8_t> video(640 * 480);
    // 7 and 16 share no factor, so 16 pixels in a row take all the values 0 to 15 and side by side
    // pixels differ.
    for (size_t i = 0; i < video.size(); ++i) video[i] = static_cast<uint8_t>(i * 7 % 16);
    std::vector<host::Rgb> palette(256, host::Rgb{1, 2, 3});
    host::Frame frame;
    frame.video = {video.data(), 640, 480, 16, 1};
    frame.palette = palette.data();

    host_kit::FrameTracker tracker;
    // The first update reports a change; its rectangle is taken and dropped so that the first case
    // is measured on its own movement alone.
    ASSERT_TRUE(tracker.update(frame));
    (void)tracker.take_dirty();
    struct Case {
        const char* name;
        host::Cursor cursor;
        bool changes;
    };
    // The rows run in order on one tracker, so each is judged against the picture the row before
    // it left.
    const Case cases[] = {
        {"shown", block(100, 100), true},
        {"moved a little", block(104, 98), true},
        {"moved far", block(500, 400), true},
        {"half off the bottom right", block(636, 478), true},
        {"hidden: its place changes back", block(636, 478, false), true},
        {"shown at the top left, partly off", block(0, 0), true},
        {"a shape that changes no pixel: only the old place", block(300, 300, true, 0), true},
        {"that shape moved", block(310, 300, true, 0), false},
        {"a visible shape again", block(310, 300), true},
    };
    std::vector<uint8_t> before = tracker.composed();
    for (const Case& c : cases) {
        frame.cursor = c.cursor;
        const bool changed = tracker.update(frame);
        std::vector<uint8_t> want(video.size());
        // Composing the whole frame afresh gives the reference for the tracker's own picture.
        host::compose(frame, want.data());
        EXPECT_EQ(tracker.composed(), want) << c.name;
        const host_kit::FrameTracker::Dirty d = tracker.take_dirty();
        bool any = false;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const size_t i = static_cast<size_t>(y) * 640 + x;
                // Only changed pixels are checked, with both edges inclusive: a rectangle larger
                // than needed passes, one that misses a pixel fails.
                if (before[i] == want[i]) continue;
                any = true;
                EXPECT_TRUE(x >= d.x0 && x <= d.x1 && y >= d.y0 && y <= d.y1)
                    << c.name << ": (" << x << ", " << y << ") changed outside the rectangle";
            }
        }
        // This holds the table to the real pixel difference; the next check holds the tracker's
        // return value to the table.
        EXPECT_EQ(any, c.changes) << c.name;
        EXPECT_EQ(changed, c.changes) << c.name;
        before = want;
    }
}

}  // namespace
