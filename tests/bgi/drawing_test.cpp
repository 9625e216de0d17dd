// Lines, rectangles, bars, pixels and clipping.
#include <climits>
#include <random>

#include "screen_fixture.h"

using namespace bgi_test;

namespace {

using Drawing = Screen16;

// Both corners belong to the bar and may come in either order, so (30, 40)-(10, 20) covers 21 by
// 21 pixels, 441 in all.
TEST_F(Drawing, BarCoversBothCornersAndNothingElse) {
    struct Case {
        int l, t, r, b;
    };
    // The cases include swapped corners, a single pixel, a full-width row and a bar that starts
    // off a multiple of eight and ends at the right edge.
    for (const Case& c : {Case{10, 20, 30, 40}, Case{30, 40, 10, 20}, Case{5, 5, 5, 5},
                          Case{0, 0, 639, 0}, Case{333, 30, 639, 350}}) {
        cleardevice();
        setfillstyle(SOLID_FILL, LIGHTGRAY);
        bar(c.l, c.t, c.r, c.b);
        const int l = std::min(c.l, c.r), r = std::max(c.l, c.r);
        const int t = std::min(c.t, c.b), b = std::max(c.t, c.b);
        EXPECT_EQ(count_in(l, t, r, b, LIGHTGRAY), (r - l + 1) * (b - t + 1));
        EXPECT_EQ(count_outside(l, t, r, b), 0);
    }
}

TEST_F(Drawing, RectangleIsFourLinesThroughItsCorners) {
    setcolor(WHITE);
    rectangle(100, 50, 200, 80);
    for (int x = 100; x <= 200; ++x) {
        EXPECT_EQ(at(x, 50), WHITE);
        EXPECT_EQ(at(x, 80), WHITE);
    }
    for (int y = 50; y <= 80; ++y) {
        EXPECT_EQ(at(100, y), WHITE);
        EXPECT_EQ(at(200, y), WHITE);
    }
    // The inside is checked apart from the sides, since a filled rectangle would pass both loops
    // above.
    EXPECT_EQ(count_in(101, 51, 199, 79, WHITE), 0);
    EXPECT_EQ(count_outside(100, 50, 200, 80), 0);
}

// A raised panel at (30, 30) with sides of 300 and edges two pixels wide, drawn the way the
// toolkit draws it: a bar and two closed outlines.
TEST_F(Drawing, TwoPixelPanelEdgesFromPolylines) {
    const int x = 30, y = 30, w = 300, h = 300;
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(x, y, x + w, y + h);
    // The light outline traces the outer top edge, steps in one pixel to come back along the inner
    // one, then does the same down and up the left side.
    setcolor(WHITE);
    moveto(x, y);
    lineto(x + w, y);
    lineto(x + w - 1, y + 1);
    lineto(x + 1, y + 1);
    lineto(x + 1, y + h - 1);
    lineto(x, y + h);
    lineto(x, y);
    // The dark outline covers the bottom and right edges. It has to come second, because it
    // overwrites the light pixels at the ends where the two paths meet.
    setcolor(DARKGRAY);
    moveto(x + w, y + h);
    lineto(x, y + h);
    lineto(x + 1, y + h - 1);
    lineto(x + w - 1, y + h - 1);
    lineto(x + w - 1, y + 1);
    lineto(x + w, y);
    lineto(x + w, y + h);
    // Each lineto leaves the current position at its end point, so the closed path finishes where
    // its moveto began.
    EXPECT_EQ(getx(), x + w);
    EXPECT_EQ(gety(), y + h);
    struct Probe {
        int px, py, color;
    };
    for (const Probe& p :
         {Probe{x, y, WHITE}, Probe{x + 150, y, WHITE}, Probe{x + 150, y + 1, WHITE},
          Probe{x, y + 150, WHITE}, Probe{x + 1, y + 150, WHITE}, Probe{x + 1, y + 1, WHITE},
          Probe{x + 150, y + h, DARKGRAY}, Probe{x + 150, y + h - 1, DARKGRAY},
          Probe{x + w, y + 150, DARKGRAY}, Probe{x + w - 1, y + 150, DARKGRAY},
          // The four pixels both outlines touch end up dark.
          Probe{x + w, y, DARKGRAY}, Probe{x + w - 1, y + 1, DARKGRAY}, Probe{x, y + h, DARKGRAY},
          Probe{x + 1, y + h - 1, DARKGRAY}, Probe{x + 2, y + 2, LIGHTGRAY},
          Probe{x + w - 2, y + h - 2, LIGHTGRAY}, Probe{x + 150, y + 150, LIGHTGRAY},
          Probe{x - 1, y, BLACK}, Probe{x + w + 1, y + h, BLACK}}) {
        EXPECT_EQ(at(p.px, p.py), p.color) << "(" << p.px << ", " << p.py << ")";
    }
    // The face runs from x + 2 to x + w - 2, both included, which is w - 3 = 297 pixels each way.
    EXPECT_EQ(count_in(x + 2, y + 2, x + w - 2, y + h - 2, LIGHTGRAY), (w - 3) * (h - 3));
}

TEST_F(Drawing, LinesAreContinuousAndReachBothEnds) {
    // The fixed seed repeats the same lines on each run with a given standard library. The
    // distribution's mapping may differ between libraries.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> px(0, 639), py(0, 479);
    for (int k = 0; k < 50; ++k) {
        cleardevice();
        const int x0 = px(rng), y0 = py(rng), x1 = px(rng), y1 = py(rng);
        setcolor(RED);
        line(x0, y0, x1, y1);
        EXPECT_EQ(at(x0, y0), RED);
        EXPECT_EQ(at(x1, y1), RED);
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
        EXPECT_EQ(count_in(0, 0, 639, 479, RED), n) << "one pixel per step of the long axis";
    }
}

// The pattern is read from its highest bit and starts at the line's first pixel, not at a screen
// column. That is why pixel 10 + i is compared with bit 15 - i % 16.
TEST_F(Drawing, LineStylesRepeatTheirSixteenBitPattern) {
    struct Case {
        int style;
        unsigned pattern;
        uint16_t bits;
    };
    // The pattern argument counts only for USERBIT_LINE, so the built-in styles pass 0. The user
    // pattern 0x8421 lights pixels 0, 5, 10 and 15 of each sixteen.
    for (const Case& c :
         {Case{SOLID_LINE, 0, 0xFFFF}, Case{DOTTED_LINE, 0, 0xCCCC}, Case{CENTER_LINE, 0, 0xF878},
          Case{DASHED_LINE, 0, 0xF8F8}, Case{USERBIT_LINE, 0x8421, 0x8421}}) {
        cleardevice();
        setlinestyle(c.style, c.pattern, NORM_WIDTH);
        setcolor(CYAN);
        // From 10 to 73 is 64 pixels, four whole repeats of the pattern.
        line(10, 10, 73, 10);
        for (int i = 0; i < 64; ++i) {
            const bool on = (c.bits >> (15 - (i % 16))) & 1;
            ASSERT_EQ(at(10 + i, 10), on ? CYAN : BLACK) << "style " << c.style << " pixel " << i;
        }
    }
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    cleardevice();
    line(10, 100, 100, 100);
    // A thick line adds one pixel on each side of its path: 91 columns by 3 rows here, and 41 rows
    // by 3 columns for the vertical line below.
    EXPECT_EQ(count_in(10, 99, 100, 101, CYAN), 3 * 91);
    line(200, 10, 200, 50);
    EXPECT_EQ(count_in(199, 10, 201, 50, CYAN), 3 * 41);
}

TEST_F(Drawing, XorLinesAndRectanglesUndoThemselves) {
    // The patterned ground mixes red and black, so the undo has to bring back different colours
    // under one line and not just a plain background.
    setfillstyle(CLOSE_DOT_FILL, RED);
    bar(0, 0, 639, 479);
    setcolor(WHITE);
    rectangle(300, 300, 320, 320);
    const auto before = visible_copy();
    setwritemode(XOR_PUT);
    for (int style : {SOLID_LINE, DOTTED_LINE}) {
        setlinestyle(style, 0, NORM_WIDTH);
        rectangle(100, 100, 250, 180);
        // This shows that the first rectangle drew something. Without it, calls that did nothing
        // would pass the undo check.
        EXPECT_NE(visible_copy(), before);
        rectangle(100, 100, 250, 180);
        EXPECT_EQ(visible_copy(), before) << "style " << style;
        line(5, 7, 600, 401);
        line(5, 7, 600, 401);
        EXPECT_EQ(visible_copy(), before);
        rectangle(50, 60, 50, 90);  // degenerate: a single line
        rectangle(50, 60, 50, 90);
        EXPECT_EQ(visible_copy(), before);
    }
    // Every corner of an XOR rectangle is inverted once, like the sides.
    cleardevice();
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    rectangle(10, 10, 20, 20);
    // White over black by XOR gives white, and a second pass gives black again. A corner drawn by
    // both of its sides would therefore show up black.
    for (int p : {at(10, 10), at(20, 10), at(10, 20), at(20, 20), at(15, 10)}) EXPECT_EQ(p, WHITE);
    setwritemode(COPY_PUT);
}

TEST_F(Drawing, ViewportMovesTheOriginAndClipsWhenAsked) {
    setviewport(100, 100, 199, 149, 1);
    setfillstyle(SOLID_FILL, GREEN);
    bar(-50, -50, 500, 500);
    setcolor(YELLOW);
    line(-1000, 25, 1000, 25);
    // The circle's radius of 80 exceeds the distance from its centre to any corner of the 100 by
    // 50 viewport, so its whole outline falls outside and must be clipped away.
    circle(50, 25, 80);
    outtextxy(-4, 0, "clipped");
    putpixel(-1, -1, YELLOW);
    putpixel(0, 0, YELLOW);
    // The full-screen viewport returns before the checks, which are written in screen coordinates.
    setviewport(0, 0, 639, 479, 1);
    EXPECT_EQ(count_outside(100, 100, 199, 149), 0);
    EXPECT_EQ(at(100, 100), YELLOW);
    // Viewport point (50, 25) on the yellow line is screen point (150, 125), since the origin lies
    // at (100, 100).
    EXPECT_EQ(at(150, 125), YELLOW);
    EXPECT_EQ(at(199, 149), GREEN);

    // Without clipping the viewport only moves the origin; the screen edge still holds.
    cleardevice();
    setviewport(600, 440, 639, 479, 0);
    bar(0, 0, 100, 100);
    line(0, 0, 1000, 0);
    setviewport(0, 0, 639, 479, 1);
    // The bar is cut by the screen to 40 by 40 pixels, and the yellow line then takes its top row,
    // leaving 1560 green.
    EXPECT_EQ(count_in(600, 440, 639, 479, GREEN), 40 * 40 - 40);
    EXPECT_EQ(count_in(600, 440, 639, 440, YELLOW), 40);
    EXPECT_EQ(at(599, 440), BLACK);
}

// Calls with wild arguments: nothing crashes, nothing lands outside the screen (ASan
// watches the page's bounds), and a clipped viewport keeps everything inside it.
TEST_F(Drawing, WildCoordinatesStayInsideTheClipRectangle) {
    // The values sit at the limits of int, on both sides of the 16-bit range and at the screen's
    // right edge. The loops below try every pair of them.
    const int wild[] = {INT_MIN, -40000, -32768, -1, 0, 320, 639, 640, 32767, 40000, INT_MAX};
    setviewport(200, 150, 439, 329, 1);
    setcolor(WHITE);
    setfillstyle(HATCH_FILL, WHITE);
    for (int a : wild)
        for (int b : wild) {
            line(a, b, b, a);
            line(a, 10, b, 20);
            line(10, a, 20, b);
            // Halving before negating keeps the argument within int, because -INT_MIN would
            // overflow while -(INT_MIN / 2) does not.
            rectangle(a, b, -(a / 2), b / 3);
            bar(a, b, 5, 5);
            putpixel(a, b, WHITE);
            moveto(a, b);
            lineto(b, a);
            linerel(a, b);
            outtextxy(a, b, "Wild");
            const int poly[] = {a, b, 10, 10, b, a, 0, 100};
            drawpoly(4, poly);
            fillpoly(4, poly);
            floodfill(a, b, WHITE);
            (void)getpixel(a, b);
        }
    for (int r : {-5, 0, 1, 30000, 40000, INT_MAX})
        for (int a : wild) {
            circle(a, 50, r);
            arc(50, a, 0, 270, r);
            ellipse(a, a, -90, 720, r, 3);
            fillellipse(100, a, r, r);
            pieslice(a, 100, 45, 10, r);
            sector(10, 10, a, 90, r, r / 2);
        }
    for (int w : {NORM_WIDTH, THICK_WIDTH}) {
        setlinestyle(SOLID_LINE, 0, w);
        // The distance between these ends is 2^32 - 1, more than an int can hold, so a plain int
        // difference would overflow.
        line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
        line(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
    }
    setviewport(0, 0, 639, 479, 1);
    EXPECT_EQ(count_outside(200, 150, 439, 329), 0);
    // Some white must have landed inside, or a library that drew nothing at all would pass the
    // check above.
    EXPECT_GT(count_in(200, 150, 439, 329, WHITE), 0);
}

// Clipping cuts a line without moving its pixels: the part inside a clipped viewport is
// exactly the part of the whole line that falls there.
TEST_F(Drawing, ClippedLinesKeepTheirPixels) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-3000, 3000);
    for (int k = 0; k < 200; ++k) {
        const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        // Odd lines are dashed and every third one is thick, so six lines in a row meet all four
        // combinations. Dashes also show whether the pattern keeps its phase when the start of a
        // line is cut off.
        const int style = k % 2 ? DASHED_LINE : SOLID_LINE;
        setlinestyle(style, 0, k % 3 ? NORM_WIDTH : THICK_WIDTH);
        cleardevice();
        setcolor(WHITE);
        // The whole line, clipped only by the screen.
        setviewport(0, 0, 639, 479, 1);
        line(x0, y0, x1, y1);
        const auto whole = visible_copy();
        cleardevice();
        setviewport(200, 100, 299, 179, 1);
        // Taking off the viewport's origin puts the line on the same screen pixels as the whole
        // one, so the two copies can be compared position by position.
        line(x0 - 200, y0 - 100, x1 - 200, y1 - 100);
        setviewport(0, 0, 639, 479, 1);
        const auto clipped = visible_copy();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool inside = x >= 200 && x <= 299 && y >= 100 && y <= 179;
                ASSERT_EQ(clipped[y * 640 + x], inside ? whole[y * 640 + x] : 0)
                    << "line " << k << " at " << x << "," << y;
            }
    }
}

TEST_F(Drawing, ScreenEdgesHoldWithoutClippingAndPageOneStaysBlank) {
    const int wild[] = {INT_MIN, -40000, -1, 0, 639, 640, 40000, INT_MAX};
    // The last argument 0 turns viewport clipping off, so the screen edges alone must hold the
    // drawing.
    setviewport(0, 0, 639, 479, 0);
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, WHITE);
    for (int w : {NORM_WIDTH, THICK_WIDTH}) {
        setlinestyle(SOLID_LINE, 0, w);
        for (int a : wild)
            for (int b : wild) {
                line(a, b, b, a);
                // Row 480 is the first one below the screen, so these lines cross the bottom edge,
                // as the next ones cross the right edge at column 640.
                line(a, 479, b, 480);
                line(639, a, 640, b);
                bar(a, b, 0, 479);
                circle(a, b, 700);
                fillellipse(320, 479, 100, 50);
                outtextxy(a, b, "\xDB\xDB");
                outtextxy(600, 470, "\xDB\xDB");
                putpixel(a, b, WHITE);
            }
    }
    // The count now reads page 1, where writes running past the end of page 0 would show. Page 0
    // becomes active again afterwards.
    setactivepage(1);
    EXPECT_EQ(count_in(0, 0, 639, 479, 0), 640 * 480) << "nothing spilled past page 0";
    setactivepage(0);
}

TEST_F(Drawing, ClearingFillsWithTheBackgroundAndHomesThePosition) {
    setfillstyle(SOLID_FILL, RED);
    bar(0, 0, 639, 479);
    setviewport(10, 10, 19, 19, 1);
    // The position moves away from the origin first, so that reading 0 after the clear proves that
    // clearviewport sent it home. It is read before setviewport, which homes it as well.
    moveto(5, 5);
    clearviewport();
    EXPECT_EQ(getx(), 0);
    setviewport(0, 0, 639, 479, 1);
    EXPECT_EQ(count_in(10, 10, 19, 19, BLACK), 100);
    // The pixels just left and right of the viewport keep their red, so only its 10 by 10 area was
    // cleared.
    EXPECT_EQ(at(9, 10), RED);
    EXPECT_EQ(at(20, 19), RED);
    moveto(7, 7);
    cleardevice();
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(count_in(0, 0, 639, 479, BLACK), 640 * 480);
}

TEST_F(Drawing, Bar3dOutlinesItsFrontAndDepth) {
    setfillstyle(SOLID_FILL, BLUE);
    setcolor(WHITE);
    // The back face lies 10 to the right and 10 up, so the front corner (150, 150) leads to (160,
    // 140). The last argument asks for the top, whose rear edge passes through (130, 90).
    bar3d(100, 100, 150, 150, 10, 1);
    EXPECT_EQ(at(100, 100), WHITE);
    EXPECT_EQ(at(150, 150), WHITE);
    EXPECT_EQ(at(125, 125), BLUE);
    EXPECT_EQ(at(160, 90), WHITE);
    EXPECT_EQ(at(160, 140), WHITE);
    EXPECT_EQ(at(130, 90), WHITE);
}

}  // namespace
