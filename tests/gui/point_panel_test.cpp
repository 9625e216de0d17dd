// Point, the widget root, and the panels drawn from it.
#include "gui_fixture.h"

namespace {

using gui_test::GuiTest;

TEST_F(GuiTest, PointPlacesRelativeToTheViewportItWasMadeIn) {
    Point at_origin;
    at_origin.setloc(10, 20);
    EXPECT_EQ(at_origin.x, 10);
    EXPECT_EQ(at_origin.y, 20);

    // The viewport that counts is the one in force when the Point is made. It is switched to the
    // full screen before setloc, and the result is still 100 + 10 = 110 and 50 + 20 = 70.
    setviewport(100, 50, 300, 200, 1);
    Point in_window;
    setviewport(0, 0, 639, 479, 1);
    in_window.setloc(10, 20);
    EXPECT_EQ(in_window.x, 110);
    EXPECT_EQ(in_window.y, 70);
    EXPECT_EQ(in_window.Getx(), 110);
    EXPECT_EQ(in_window.Gety(), 70);

    // The Point kept the whole viewport, right and bottom edges and clip flag included, and can
    // make it current again.
    in_window.restoreviewport();
    viewporttype now{};
    getviewsettings(&now);
    EXPECT_EQ(now.left, 100);
    EXPECT_EQ(now.top, 50);
    EXPECT_EQ(now.right, 300);
    EXPECT_EQ(now.bottom, 200);
    EXPECT_EQ(now.clip, 1);
}

TEST_F(GuiTest, PointDrawsOnePixelAndMoveDrawsNothing) {
    Point p;
    p.create(5, 6, YELLOW);
    p.draw();
    EXPECT_EQ(getpixel(5, 6), YELLOW);
    EXPECT_EQ(getpixel(6, 6), BLACK);
    // move changes the stored position and touches no pixel. A caller who wants the dot to travel
    // must draw it again, and the old one at (5, 6) stays.
    std::vector<uint8_t> before = gui_test::visible_pixels();
    p.move(30, 40);
    EXPECT_EQ(gui_test::visible_pixels(), before);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    EXPECT_EQ(p.Getcolor(), YELLOW);
    p.Setcolor(RED);
    p.draw();
    EXPECT_EQ(getpixel(30, 40), RED);
    EXPECT_EQ(getpixel(5, 6), YELLOW);
}

// The colour every pixel of a panel's rectangle must have: the bottom-right band is drawn
// last, so it wins where the two bands meet.
int panel_colour(int x, int y, int w, int h, bool raised, bool thin, int px, int py) {
    // A sunk panel is a raised one with the two edge colours swapped.
    int light = raised ? WHITE : DARKGRAY;
    int dark = raised ? DARKGRAY : WHITE;
    // The far edges belong to the panel, so it is one pixel wider and higher than w and h: x 30
    // with w 300 covers 30 to 330.
    int r = x + w;
    int b = y + h;
    bool inner_row = px >= x + 1 && px <= r - 1;
    bool inner_column = py >= y + 1 && py <= b - 1;
    // The outer line runs the full length of the side. The second line, which thin panels lack,
    // lies one pixel in and is shorter by a pixel at each end.
    bool bottom_right = py == b || px == r || (!thin && py == b - 1 && inner_row) ||
                        (!thin && px == r - 1 && inner_column);
    // This test must come before the top-left one. With the panel at (30, 30), 300 wide, (329, 31)
    // lies on both second lines and has to be dark.
    if (bottom_right) return dark;
    bool top_left = py == y || px == x || (!thin && py == y + 1 && inner_row) ||
                    (!thin && px == x + 1 && inner_column);
    return top_left ? light : LIGHTGRAY;
}

TEST_F(GuiTest, PanelsFillAndEdgeTheirWholeRectangle) {
    struct Case {
        int x, y, w, h, raised, thin;
    } cases[] = {
        {30, 30, 300, 300, 1, 0},
        {30, 30, 300, 300, 0, 0},
        {400, 20, 50, 30, 0, 1},
        {400, 100, 50, 30, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.x << "," << c.y << " raised " << c.raised << " thin " << c.thin);
        // Wipes the previous case's panel, so that the pixels around this one are BLACK.
        cleardevice();
        Panel panel;
        panel.init(c.x, c.y, c.w, c.h, c.raised, c.thin);
        panel.show();
        // The scan goes one pixel beyond the panel on each side, to catch a line or fill that runs
        // over. The ASSERT inside stops at the first wrong pixel, where a check that went on could
        // report some 90000.
        for (int py = c.y - 1; py <= c.y + c.h + 1; ++py) {
            for (int px = c.x - 1; px <= c.x + c.w + 1; ++px) {
                bool inside = px >= c.x && px <= c.x + c.w && py >= c.y && py <= c.y + c.h;
                int expected =
                    inside ? panel_colour(c.x, c.y, c.w, c.h, c.raised, c.thin, px, py) : BLACK;
                ASSERT_EQ(static_cast<int>(getpixel(px, py)), expected) << px << "," << py;
            }
        }
        // The dark edges are drawn last, and show leaves their colour set.
        int dark = c.raised ? DARKGRAY : WHITE;
        EXPECT_EQ(getcolor(), dark);
    }
}

TEST_F(GuiTest, TwoPixelPanelCornersTakeTheBottomRightColour) {
    Panel panel;
    panel.init(30, 30, 300, 300, 1, 0);
    panel.show();
    for (auto [px, py] : {std::pair{330, 30}, {329, 31}, {30, 330}, {31, 329}}) {
        EXPECT_EQ(getpixel(px, py), static_cast<unsigned>(DARKGRAY)) << px << "," << py;
    }
    EXPECT_EQ(getpixel(30, 30), static_cast<unsigned>(WHITE));
    EXPECT_EQ(getpixel(31, 31), static_cast<unsigned>(WHITE));
    EXPECT_EQ(getpixel(330, 330), static_cast<unsigned>(DARKGRAY));
    EXPECT_EQ(getpixel(32, 32), static_cast<unsigned>(LIGHTGRAY));
    // show does not put the drawing state back: its fill style stays set, and the current position
    // is left at the bottom-right corner, 30 + 300 = 330.
    fillsettingstype fill{};
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, SOLID_FILL);
    EXPECT_EQ(fill.color, LIGHTGRAY);
    EXPECT_EQ(getx(), 330);
    EXPECT_EQ(gety(), 330);
}

TEST_F(GuiTest, BevelIsARaisedPanelWithASunkOneFourPixelsIn) {
    Bevel bevel;
    bevel.init(230, 40, 145, 70, 1);
    const Panel* panels[] = {&bevel.outer, &bevel.inner};
    // In the order x, y, width, height, raised, thin. The inner panel starts 4 further in and
    // loses 4 at both ends: 145 - 8 = 137 wide and 70 - 8 = 62 high.
    const int expected[2][6] = {{230, 40, 145, 70, 1, 1}, {234, 44, 137, 62, 0, 1}};
    for (int i = 0; i < 2; ++i) {
        const Panel& p = *panels[i];
        EXPECT_EQ(p.x, expected[i][0]);
        EXPECT_EQ(p.y, expected[i][1]);
        EXPECT_EQ(p.width, expected[i][2]);
        EXPECT_EQ(p.height, expected[i][3]);
        EXPECT_EQ(p.raised, expected[i][4]);
        EXPECT_EQ(p.thin, expected[i][5]);
    }
    // Drawn through the base's slot, as a caller holding a Point family pointer would.
    Bevel* through_slot = &bevel;
    through_slot->show();
    EXPECT_EQ(getpixel(230, 40), static_cast<unsigned>(WHITE));
    EXPECT_EQ(getpixel(375, 110), static_cast<unsigned>(DARKGRAY));
    EXPECT_EQ(getpixel(232, 42), static_cast<unsigned>(LIGHTGRAY));  // between the edges
    EXPECT_EQ(getpixel(234, 44), static_cast<unsigned>(DARKGRAY));   // inner, sunk
    EXPECT_EQ(getpixel(371, 106), static_cast<unsigned>(WHITE));
    EXPECT_EQ(getpixel(300, 80), static_cast<unsigned>(LIGHTGRAY));
}

}  // namespace
