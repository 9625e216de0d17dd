// Where the picture sits in the window and which frame pixel a window position is on.
#include "hosts/common/picture_layout.h"

#include <gtest/gtest.h>

namespace {

using host_kit::frame_pixel;
using host_kit::output_position;
using host_kit::page_picture_rect;
using host_kit::picture_rect;
using host_kit::Rect;

TEST(PictureLayout, LargestWholeScaleCentredWithBars) {
    struct Case {
        int width, height;
        Rect expected;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1279, 959, {319, 239, 640, 480}},  // just short of scale 2
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {320, 60, 1280, 960}},  // wide: bars left and right
        {1300, 2000, {10, 520, 1280, 960}},  // tall: bars above and below
        {2560, 1440, {320, 0, 1920, 1440}},
        {400, 400, {0, 50, 400, 300}},  // smaller than 640 x 480: largest 4:3 that fits
        {600, 200, {167, 0, 266, 200}},
        {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(picture_rect(c.width, c.height), c.expected);
    }
}

// Viewports in device pixels. Whole pixels stay where they use three quarters of the side
// that limits the picture, and wherever the device scale is below 2.
TEST(PictureLayout, APageFillsADenseScreenWhereWholePixelsLeaveAQuarterEmpty) {
    struct Case {
        int width, height;
        double device_scale;
        bool fill;
        Rect expected;
    };
    const Case cases[] = {
        // A phone held upright (390 x 844 at 3): whole pixels would use 640 of 1170.
        {1170, 2532, 3.0, false, {0, 827, 1170, 877}},
        // On its side (844 x 390 at 3): scale 2 uses 960 of 1170 rows, more than three
        // quarters; in full screen the picture takes the whole height.
        {2532, 1170, 3.0, false, {626, 105, 1280, 960}},
        {2532, 1170, 3.0, true, {486, 0, 1560, 1170}},
        // A tablet (820 x 1180 and 1180 x 820 at 2): whole pixels use 78 % and 88 %.
        {1640, 2360, 2.0, false, {180, 700, 1280, 960}},
        {2360, 1640, 2.0, false, {220, 100, 1920, 1440}},
        // A laptop (1366 x 768 at 1), and a page at 1 that whole pixels leave half empty.
        {1366, 768, 1.0, false, {363, 144, 640, 480}},
        {1366, 768, 1.0, true, {363, 144, 640, 480}},
        {1200, 900, 1.0, false, {280, 210, 640, 480}},
        {1200, 900, 1.5, false, {280, 210, 640, 480}},
        // Exactly three quarters used stays whole, even at the edge of filling: one row more
        // fills. Full screen on its side fills all the same.
        {1707, 1280, 2.0, false, {213, 160, 1280, 960}},
        {1710, 1281, 2.0, false, {1, 0, 1708, 1281}},
        {1707, 1280, 2.0, true, {0, 0, 1706, 1280}},
        // Smaller than 640 x 480, as in the window.
        {600, 900, 3.0, false, {0, 225, 600, 450}},
        {0, 900, 3.0, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.device_scale
                                        << (c.fill ? ", full screen" : ""));
        EXPECT_EQ(page_picture_rect(c.width, c.height, c.device_scale, c.fill), c.expected);
    }
}

TEST(PictureLayout, EveryFramePixelMapsBackToItselfInEveryMode) {
    const int modes[][2] = {{640, 480}, {640, 350}, {640, 200}, {320, 200}};
    const Rect pictures[] = {
        {0, 0, 640, 480}, {320, 60, 1280, 960}, {0, 50, 400, 300}, {0, 827, 1170, 877}};
    for (const auto& mode : modes) {
        for (const Rect& pic : pictures) {
            SCOPED_TRACE(testing::Message()
                         << mode[0] << "x" << mode[1] << " in " << pic.w << "x" << pic.h);
            for (int32_t y = 0; y < mode[1]; ++y) {
                for (int32_t x = 0; x < mode[0]; x += 7) {
                    double ox = 0;
                    double oy = 0;
                    output_position(pic, mode[0], mode[1], x, y, &ox, &oy);
                    bool inside = false;
                    const auto p = frame_pixel(pic, mode[0], mode[1], ox, oy, &inside);
                    ASSERT_TRUE(inside);
                    ASSERT_EQ(p.x, x);
                    ASSERT_EQ(p.y, y);
                }
            }
        }
    }
}

TEST(PictureLayout, PositionsOnTheBarsClampToTheEdge) {
    const Rect pic{320, 60, 1280, 960};  // scale 2 in 1920 x 1080
    struct Case {
        double x, y;
        int32_t fx, fy;
        bool inside;
    };
    const Case cases[] = {
        {320.0, 60.0, 0, 0, true},         // first output pixel of the picture
        {1599.5, 1019.5, 639, 479, true},  // last one
        {1600.0, 500.0, 639, 220, false},  // right bar
        {10.0, 10.0, 0, 0, false},         // top left corner of the window
        {-50.0, 2000.0, 0, 479, false},    // outside the window (a held button drags on)
        {1000.0, 59.9, 340, 0, false},     // top bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        bool inside = true;
        const auto p = frame_pixel(pic, 640, 480, c.x, c.y, &inside);
        EXPECT_EQ(p.x, c.fx);
        EXPECT_EQ(p.y, c.fy);
        EXPECT_EQ(inside, c.inside);
    }
}

}  // namespace
