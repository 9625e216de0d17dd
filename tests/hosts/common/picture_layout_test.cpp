// Where the picture sits in the window and which frame pixel a window position is on.
#include "hosts/common/picture_layout.h"

#include <gtest/gtest.h>

namespace {

using host_kit::frame_pixel;
using host_kit::output_position;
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

TEST(PictureLayout, EveryFramePixelMapsBackToItselfInEveryMode) {
    const int modes[][2] = {{640, 480}, {640, 350}, {640, 200}, {320, 200}};
    const Rect pictures[] = {{0, 0, 640, 480}, {320, 60, 1280, 960}, {0, 50, 400, 300}};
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
