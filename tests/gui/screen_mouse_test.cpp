// Graphics modes, the whole-screen fill and the mouse cursor, on the headless machine.
#include <cstdint>

#include "gui_fixture.h"
#include "pc/dos.h"

namespace {

using gui_test::cursor_on_screen;
using gui_test::GuiTest;

struct ModeCase {
    const char* name;
    int (Screen::*enter)();
    int max_x;
    int max_y;
    int max_color;
};

TEST(ScreenModes, EachModeEntersGraphicsAndLeavesTheMouseDisarmed) {
    const ModeCase cases[] = {
        {"640x480x16", &Screen::VGA_480_16, 639, 479, 15},
        {"640x350x16", &Screen::VGA_350_16, 639, 349, 15},
        {"640x200x16", &Screen::VGA_200_16, 639, 199, 15},
        {"320x200x256", &Screen::VGA_200_256, 319, 199, 255},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        reset_toolkit_state();
        Screen screen_object;
        EXPECT_EQ((screen_object.*c.enter)(), 1);
        EXPECT_EQ(graphics_initialized, 1);
        EXPECT_EQ(getmaxx(), c.max_x);
        EXPECT_EQ(getmaxy(), c.max_y);
        EXPECT_EQ(getmaxcolor(), c.max_color);
        EXPECT_EQ(the_mouse.disarmed, 1);
        EXPECT_EQ(the_mouse.shown, 0);
        the_mouse.show();
        EXPECT_FALSE(cursor_on_screen());
    }
}

TEST(ScreenModes, MouseXIsHalvedOnlyInTheNarrowMode) {
    headless::reset();
    reset_toolkit_state();
    Screen screen_object;
    screen_object.VGA_480_16();
    headless::move(639, 100);
    EXPECT_EQ(the_mouse.mousex(), 639);
    EXPECT_EQ(the_mouse.mousey(), 100);

    screen_object.VGA_200_256();
    headless::move(639, 100);
    EXPECT_EQ(the_mouse.mousex(), 319);
    EXPECT_EQ(the_mouse.mx(), 319);
    EXPECT_EQ(the_mouse.my(), 100);
    // Positions and bounds go to the driver in its own, doubled, units.
    the_mouse.position(100, 50);
    EXPECT_EQ(the_mouse.mousex(), 50);
    EXPECT_EQ(the_mouse.mousey(), 50);

    // While no mode operation has run (the flag still 0), x is passed on as it comes.
    graphics_initialized = 0;
    headless::move(639, 100);
    EXPECT_EQ(the_mouse.mousex(), 639);
}

TEST_F(GuiTest, FillPaintsEveryPixelAndLeavesTheCursorAsArmingSays) {
    Screen screen_object;
    screen_object.fill(LIGHTGRAY);
    for (uint8_t p : gui_test::visible_pixels()) ASSERT_EQ(p, LIGHTGRAY);
    // Disarmed (as after the mode change): stays hidden.
    EXPECT_EQ(the_mouse.shown, 0);
    EXPECT_FALSE(cursor_on_screen());

    // Merely hidden by the caller: shown afterwards, because showing is not counted.
    the_mouse.arm();
    the_mouse.hide();
    screen_object.fill(YELLOW);
    EXPECT_EQ(gui_test::visible_pixel(0, 0), YELLOW);
    EXPECT_EQ(gui_test::visible_pixel(639, 479), YELLOW);
    EXPECT_EQ(the_mouse.shown, 1);
    EXPECT_TRUE(cursor_on_screen());
}

TEST_F(GuiTest, ShowAndHideAreNotCountedAndDisarmingRefusesShow) {
    headless::move(320, 240);
    the_mouse.changeto(1);
    the_mouse.arm();
    EXPECT_TRUE(cursor_on_screen());

    the_mouse.hide();
    the_mouse.hide();
    EXPECT_FALSE(cursor_on_screen());
    the_mouse.show();
    EXPECT_EQ(the_mouse.shown, 1);
    EXPECT_TRUE(cursor_on_screen());

    the_mouse.unarm();
    EXPECT_FALSE(cursor_on_screen());
    the_mouse.show();
    EXPECT_EQ(the_mouse.shown, 0);
    EXPECT_FALSE(cursor_on_screen());
    the_mouse.arm();
    EXPECT_EQ(the_mouse.shown, 1);
    EXPECT_TRUE(cursor_on_screen());
}

TEST_F(GuiTest, ConditionalOffHidesBehindTheObjectsBack) {
    headless::move(100, 100);
    the_mouse.changeto(1);
    the_mouse.arm();
    ASSERT_TRUE(cursor_on_screen());
    the_mouse.conditional_off(50, 50, 150, 150);
    EXPECT_FALSE(cursor_on_screen());
    EXPECT_EQ(the_mouse.shown, 1);
    the_mouse.show();  // already "shown": nothing happens
    EXPECT_FALSE(cursor_on_screen());
    the_mouse.hide();
    the_mouse.show();
    EXPECT_TRUE(cursor_on_screen());
}

// The composited cursor of every shape matches its masks and hot spot: the driver got the
// right words in the right registers.
TEST_F(GuiTest, EveryShapeReachesTheDriverWithItsHotSpot) {
    const int px = 200;
    const int py = 150;
    Screen().fill(LIGHTGRAY);
    headless::move(px, py);
    the_mouse.arm();
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        the_mouse.changeto(n);
        EXPECT_EQ(the_mouse.getcurrent(), n);
        const uint16_t* shape = cursor_shapes[n - 1];
        int left = px - shape[32];
        int top = py - shape[33];
        int w = 0;
        int h = 0;
        std::vector<uint8_t> frame = headless::composited_frame(&w, &h);
        for (int row = 0; row < 16; ++row) {
            for (int col = 0; col < 16; ++col) {
                int screen_bit = (shape[row] >> (15 - col)) & 1;
                int cursor_bit = (shape[16 + row] >> (15 - col)) & 1;
                int expected = (screen_bit ? LIGHTGRAY : 0) ^ (cursor_bit ? 15 : 0);
                ASSERT_EQ(frame[(top + row) * w + left + col], expected)
                    << "row " << row << " column " << col;
            }
        }
    }
}

TEST_F(GuiTest, ChangingToTheCurrentShapeIssuesNoDriverCall) {
    Screen().fill(LIGHTGRAY);
    headless::move(300, 200);
    the_mouse.arm();
    the_mouse.changeto(4);
    int w = 0;
    int h = 0;
    std::vector<uint8_t> with_plus = headless::composited_frame(&w, &h);

    // Change the driver's shape behind the object's back (function 9 with shape 10).
    REGS r{};
    SREGS s{};
    r.x.ax = 9;
    r.x.bx = cursor_shapes[9][32];
    r.x.cx = cursor_shapes[9][33];
    s.es = FP_SEG(cursor_shapes[9]);
    r.x.dx = FP_OFF(cursor_shapes[9]);
    int86x(0x33, &r, &r, &s);
    std::vector<uint8_t> with_beam = headless::composited_frame(&w, &h);
    ASSERT_NE(with_beam, with_plus);

    the_mouse.changeto(4);  // already current: the driver keeps the I-beam
    EXPECT_EQ(headless::composited_frame(&w, &h), with_beam);
    the_mouse.changeto(5);
    the_mouse.changeto(4);
    EXPECT_EQ(headless::composited_frame(&w, &h), with_plus);

    // A number that names no shape changes nothing.
    the_mouse.changeto(17);
    the_mouse.changeto(0);
    EXPECT_EQ(the_mouse.getcurrent(), 4);
    EXPECT_EQ(headless::composited_frame(&w, &h), with_plus);
}

// The reset depends on the DOS version and on whether a driver answers. The driver's
// position, moved away from the centre beforehand, tells whether the reset reached it.
TEST_F(GuiTest, InitResetsTheDriverOnlyWhereDosAndTheDriverAllowIt) {
    struct Case {
        uint8_t dos_major;
        bool driver;
        int result;
        bool driver_reset;
        bool fields_set;  // shown, click_count, disarmed as after a reset
    };
    const Case cases[] = {
        {1, true, 0, false, false},  // before DOS 2: nothing at all
        {2, false, 0, false, true},  // DOS 2, empty vector: no call
        {2, true, -1, true, true},  {3, true, -1, true, true},
        {6, false, 0, false, true},  // a later DOS calls blindly; the registers come back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DOS " << int(c.dos_major)
                                        << (c.driver ? " with" : " without") << " a driver");
        headless::reset();
        reset_toolkit_state();
        Screen().VGA_480_16();
        the_mouse.position(100, 100);
        the_mouse.click_count = 5;
        the_mouse.disarmed = 0;
        headless::set_dos_version(c.dos_major, 0);
        headless::set_mouse_driver(c.driver);

        EXPECT_EQ(the_mouse.init(), c.result);
        EXPECT_EQ(the_mouse.click_count, c.fields_set ? 0 : 5);
        EXPECT_EQ(the_mouse.disarmed, c.fields_set ? 1 : 0);

        headless::set_mouse_driver(true);
        the_mouse.get_status();
        EXPECT_EQ(the_mouse.x != 100 || the_mouse.y != 100, c.driver_reset);
    }
}

TEST_F(GuiTest, ButtonQueriesWantExactlyOneButton) {
    struct Case {
        int press_mask;
        int lbp;
        int rbp;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press_mask);
        headless::release(1);
        headless::release(2);
        if (c.press_mask & 1) headless::press(1);
        if (c.press_mask & 2) headless::press(2);
        // The driver hands over one button change per status read, and the release of a
        // press that came a moment before once the program waits for it.
        do {
            the_mouse.get_status();
        } while (the_mouse.buttons != c.press_mask);
        EXPECT_EQ(the_mouse.LBP(), c.lbp);
        EXPECT_EQ(the_mouse.RBP(), c.rbp);
        EXPECT_EQ(the_mouse.buttons, c.press_mask);
    }
}

// Each step: advance the tick count, then LBP with the left button down (or LBDCLK).
TEST_F(GuiTest, ClickSeriesCountsPressesWithinTenTicks) {
    struct Step {
        int ticks_before;  // dlay before the call
        bool ask_double;   // LBDCLK instead of LBP
        int expect_result;
        int expect_count;
    };
    struct Series {
        const char* name;
        std::vector<Step> steps;
    } series[] = {
        {"two presses close together", {{20, false, 1, 1}, {5, false, 1, 2}, {0, true, 1, 0}}},
        {"double click answered once",
         {{20, false, 1, 1}, {3, false, 1, 2}, {0, true, 1, 0}, {0, true, 0, 0}}},
        {"third press spoils it",
         {{20, false, 1, 1}, {2, false, 1, 2}, {2, false, 1, 3}, {0, true, 0, 3}}},
        {"too far apart", {{20, false, 1, 1}, {11, false, 1, 1}, {0, true, 0, 1}}},
        {"nine ticks is still close", {{20, false, 1, 1}, {9, false, 1, 2}}},
        {"ten ticks is still close", {{20, false, 1, 1}, {10, false, 1, 2}}},
    };
    headless::press(1);
    for (const Series& s : series) {
        SCOPED_TRACE(s.name);
        for (const Step& step : s.steps) {
            dlay(step.ticks_before);
            int result = step.ask_double ? the_mouse.LBDCLK() : the_mouse.LBP();
            EXPECT_EQ(result, step.expect_result);
            EXPECT_EQ(the_mouse.click_count, step.expect_count);
        }
    }
}

TEST_F(GuiTest, ButtonUpLeavesTheClickSeriesAlone) {
    headless::press(1);
    dlay(20);
    ASSERT_EQ(the_mouse.LBP(), 1);
    headless::release(1);
    EXPECT_EQ(the_mouse.LBP(), 0);
    EXPECT_EQ(the_mouse.click_count, 1);
    headless::press(1);
    dlay(2);
    EXPECT_EQ(the_mouse.LBP(), 1);
    EXPECT_EQ(the_mouse.click_count, 2);
    EXPECT_EQ(the_mouse.LBDCLK(), 1);
}

TEST_F(GuiTest, ClickSeriesStartingJustBeforeMidnightEndsNormally) {
    headless::set_idle_limit_us(uint64_t{200000} * 1000000);
    // Run the clock to three ticks before midnight.
    while (getticks() < ticks_per_day - 400) delay(10000);
    while (getticks() < ticks_per_day - 3) delay(10);
    headless::press(1);
    ASSERT_EQ(the_mouse.LBP(), 1);
    ASSERT_EQ(the_mouse.click_count, 1);
    uint32_t series_start = the_mouse.click_time;
    dlay(6);  // across midnight
    ASSERT_LT(getticks(), series_start);
    EXPECT_EQ(the_mouse.LBP(), 1);
    EXPECT_EQ(the_mouse.click_count, 2);
    EXPECT_EQ(the_mouse.LBDCLK(), 1);
    // And a press long after midnight starts a new series.
    dlay(30);
    EXPECT_EQ(the_mouse.LBP(), 1);
    EXPECT_EQ(the_mouse.click_count, 1);
}

}  // namespace
