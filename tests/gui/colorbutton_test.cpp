// Colour swatches and the close box: what they draw, where they answer the pointer, and the
// press-release contract of clicked:
//   button up at the call                 -> 0 at once, nothing waited for
//   down on the fill, released anywhere   -> 1 once the button is up
//   down off the fill, released anywhere  -> 0 once the button is up
#include <vector>

#include "gui_fixture.h"
#include "pc/dos.h"

namespace {

using gui_test::GuiTest;
using gui_test::visible_pixels;

// A background with detail, so that a pixel drawn where it should not be shows.
void paint_background() {
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) putpixel(x, y, 1 + (x / 3 + y / 5) % 6);
    }
}

TEST_F(GuiTest, SwatchDrawsItsFrameOnePixelOutsideTheFill) {
    paint_background();
    std::vector<uint8_t> before = visible_pixels();
    Colorbutton swatch;
    swatch.init(100, 50, 15, 15, LIGHTGRAY);
    EXPECT_EQ(swatch.getcolor(), LIGHTGRAY);
    EXPECT_EQ(visible_pixels(), before);  // init draws nothing
    swatch.show(BLACK);
    for (int y = 45; y <= 70; ++y) {
        for (int x = 95; x <= 120; ++x) {
            bool inside = x >= 99 && x <= 115 && y >= 49 && y <= 65;
            bool frame = inside && (x == 99 || x == 115 || y == 49 || y == 65);
            int want = frame ? int{BLACK} : inside ? int{LIGHTGRAY} : before[y * 640 + x];
            ASSERT_EQ(gui_test::visible_pixel(x, y), want) << x << "," << y;
        }
    }
}

TEST_F(GuiTest, SwatchHitCoversTheFillOnly) {
    Colorbutton swatch;
    swatch.init(100, 50, 15, 15, LIGHTGRAY);
    struct Probe {
        int x, y, hit;
    } probes[] = {
        {100, 50, 1},  {114, 64, 1}, {107, 57, 1},  // corners of the fill, middle
        {115, 64, 0},  {114, 65, 0},                // the frame on the right and below
        {99, 50, 0},   {100, 49, 0},                // the frame on the left and above
        {300, 300, 0},
    };
    for (Probe p : probes) {
        headless::move(p.x, p.y);
        EXPECT_EQ(swatch.hit(), p.hit) << p.x << "," << p.y;
    }
}

TEST_F(GuiTest, SwatchClickedFollowsWhereTheButtonWentDown) {
    Colorbutton swatch;
    swatch.init(100, 50, 15, 15, LIGHTGRAY);
    constexpr uint64_t hold_us = 200000;
    struct Case {
        const char* name;
        int down_x, down_y;
        int up_x, up_y;
        int result;
    } cases[] = {
        {"on the fill", 105, 55, 105, 55, 1},
        {"on the fill, released outside", 105, 55, 300, 300, 1},
        {"on the frame", 99, 55, 99, 55, 0},
        {"outside, released on the fill", 300, 300, 105, 55, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::move(c.down_x, c.down_y);
        headless::press(1);
        uint64_t pressed_at = headless::now_us();
        headless::after(hold_us / 2, [&c] { headless::move(c.up_x, c.up_y); });
        headless::after(hold_us / 2, [] { headless::release(1); });
        EXPECT_EQ(swatch.clicked(), c.result);
        EXPECT_GE(headless::now_us(), pressed_at + hold_us);
        EXPECT_EQ(the_mouse.LBP(), 0);
    }

    // With the button up it answers at once.
    headless::move(105, 55);
    uint64_t start = headless::now_us();
    EXPECT_EQ(swatch.clicked(), 0);
    EXPECT_LT(headless::now_us() - start, 1000u);
}

TEST_F(GuiTest, CloseBoxIsADottedFillInABlackFrameDrawnAtTheRetrace) {
    paint_background();
    std::vector<uint8_t> before = visible_pixels();
    const int x = 40;
    const int y = 30;
    Closebutton box;
    box.init(x + 4, y + 4, 15, 15, LIGHTGRAY);
    // Start away from a retrace, so that only a wait inside show can bring one.
    while (inportb(0x3DA) & 0x08) {
    }
    box.show();
    EXPECT_NE(inportb(0x3DA) & 0x08, 0);

    fillsettingstype fill{};
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, CLOSE_DOT_FILL);
    EXPECT_EQ(fill.color, LIGHTGRAY);

    // The closely spaced dots, anchored to the screen: row y % 8, bit 7 the leftmost column.
    const uint8_t dots[8] = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};
    for (int py = y + 2; py <= y + 20; ++py) {
        for (int px = x + 2; px <= x + 20; ++px) {
            bool inside = px >= x + 3 && px <= x + 19 && py >= y + 3 && py <= y + 19;
            bool frame = inside && (px == x + 3 || px == x + 19 || py == y + 3 || py == y + 19);
            bool dot = (dots[py % 8] >> (7 - px % 8)) & 1;
            int want = frame    ? int{BLACK}
                       : inside ? (dot ? int{LIGHTGRAY} : int{BLACK})
                                : before[py * 640 + px];
            ASSERT_EQ(gui_test::visible_pixel(px, py), want) << px << "," << py;
        }
    }
    // Both the dots and the gaps between them show inside the frame.
    int grey = 0;
    for (int py = y + 4; py <= y + 18; ++py) {
        for (int px = x + 4; px <= x + 18; ++px)
            grey += gui_test::visible_pixel(px, py) == LIGHTGRAY;
    }
    EXPECT_GT(grey, 0);
    EXPECT_LT(grey, 15 * 15);
}

}  // namespace
