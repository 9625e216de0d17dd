// Fill patterns, flood fill, circles, ellipses and polygons.
#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

#include "heap/alloc.h"
#include "screen_fixture.h"

using namespace bgi_test;

namespace {

using Fills = Screen16;

// Draws a circle of radius 20 at (360, 50) and fills it as the drill's counting circles do.
TEST_F(Fills, FloodFillOfACircleFillsExactlyItsInside) {
    // A grey ground, unlike both the outline and the black background, lets the test tell
    // untouched pixels from painted ones.
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(0, 0, 639, 479);
    setcolor(GREEN);
    circle(360, 50, 20);
    // The outline is round: the four extreme points lie 20 from the centre.
    for (auto [x, y] : {std::pair{380, 50}, {340, 50}, {360, 30}, {360, 70}})
        EXPECT_EQ(at(x, y), GREEN);
    setfillstyle(SOLID_FILL, GREEN);
    // The fill paints in the border colour itself, so the outline and the inside both count as
    // green below.
    floodfill(360, 50, GREEN);
    int inside = 0;
    for (int y = 25; y <= 75; ++y)
        for (int x = 335; x <= 385; ++x) {
            const int dx = x - 360, dy = y - 50;
            const int d2 = dx * dx + dy * dy;
            // Pixels up to 19 from the centre must be filled and those beyond 21 must not. The
            // ring between is left open, since it depends on how the outline rounds: (374, 64) has
            // a squared distance of 392 and is not judged.
            if (d2 <= 19 * 19) {
                EXPECT_EQ(at(x, y), GREEN) << x << "," << y;
            }
            if (d2 > 21 * 21) {
                EXPECT_EQ(at(x, y), LIGHTGRAY) << x << "," << y;
            }
            inside += at(x, y) == GREEN;
        }
    // The loops counted green only in the box around the circle, so an equal count for the whole
    // screen means that none lies outside the box.
    EXPECT_EQ(count_in(0, 0, 639, 479, GREEN), inside) << "nothing leaked out";
    EXPECT_EQ(count_in(0, 0, 639, 479, LIGHTGRAY), 640 * 480 - inside);
}

TEST_F(Fills, FloodFillOfARingLeavesTheHoleAndTheOutside) {
    setcolor(WHITE);
    circle(200, 200, 60);
    circle(200, 200, 30);
    setfillstyle(SOLID_FILL, RED);
    // The seed is 45 from the centre, between the radii 30 and 60. To reach the far side the fill
    // has to go round the hole.
    floodfill(200 + 45, 200, WHITE);
    EXPECT_EQ(at(200, 200), BLACK) << "the hole";
    EXPECT_EQ(at(10, 10), BLACK) << "the outside";
    EXPECT_EQ(at(200 - 45, 200), RED);
    EXPECT_EQ(at(200, 200 + 45), RED);
    EXPECT_EQ(at(200, 200 - 45), RED);
    // Seeds on the border or outside the viewport do nothing.
    floodfill(260, 200, WHITE);
    // Point (200, 200) lies beyond this viewport. If its fill ran all the same, the hole checked
    // below would turn red.
    setviewport(0, 0, 100, 100, 1);
    floodfill(200, 200, WHITE);
    setviewport(0, 0, 639, 479, 1);
    EXPECT_EQ(at(200, 200), BLACK);
}

// Patterns that paint the border colour, or leave the old colour, must not make the fill
// loop or spill: the region is decided before anything is painted.
TEST_F(Fills, PatternedFloodFillStopsWhereTheRegionEnds) {
    struct Case {
        int pattern, color;
    };
    // White dots match the border, while black hatching and the empty pattern leave the old black
    // in place. In both cases the painted pixels can't tell the fill where it has already been.
    // Red is the ordinary case.
    for (const Case& c : {Case{CLOSE_DOT_FILL, WHITE}, Case{HATCH_FILL, BLACK},
                          Case{EMPTY_FILL, WHITE}, Case{XHATCH_FILL, RED}}) {
        cleardevice();
        setcolor(WHITE);
        rectangle(100, 100, 200, 160);
        rectangle(103, 103, 197, 157);
        setfillstyle(c.pattern, c.color);
        // The seed sits in the band between the rectangles, which is two pixels wide, with 101 and
        // 102 as its left columns.
        floodfill(101, 101, WHITE);
        EXPECT_EQ(count_in(104, 104, 196, 156, WHITE), 0) << "inner area untouched";
        EXPECT_EQ(count_outside(100, 100, 200, 160), 0);
        // The band between the rectangles carries the pattern, aligned to the screen.
        if (c.pattern != EMPTY_FILL && c.color != BLACK) {
            EXPECT_GT(count_in(101, 101, 102, 159, c.color), 0) << c.pattern;
        }
    }
    // A full-screen fill in a pattern: every pixel decided by the pattern bit at (x, y).
    cleardevice();
    setfillstyle(LTSLASH_FILL, YELLOW);
    // No white is on the screen, so only its edges stop the fill.
    floodfill(320, 240, WHITE);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(at(x, y), ((x + y) % 8 == 7) ? YELLOW : BLACK) << x << "," << y;
}

TEST_F(Fills, EveryPatternTilesEightByEightAndEmptyIsBackground) {
    for (int pattern = EMPTY_FILL; pattern <= CLOSE_DOT_FILL; ++pattern) {
        // Green goes down first, so a pattern that skipped its unset pixels would leave green
        // showing. Both bars must paint every pixel, either red or background.
        setfillstyle(SOLID_FILL, GREEN);
        bar(0, 0, 63, 63);
        setfillstyle(pattern, RED);
        bar(0, 0, 63, 63);
        int red = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Comparing with (x % 8, y % 8) checks that the pattern repeats every eight pixels
                // from the screen's origin.
                ASSERT_EQ(at(x, y), at(x % 8, y % 8)) << "pattern " << pattern;
                ASSERT_TRUE(at(x, y) == RED || at(x, y) == BLACK);
                red += at(x, y) == RED;
            }
        if (pattern == EMPTY_FILL) {
            EXPECT_EQ(red, 0);
        }
        if (pattern == SOLID_FILL) {
            EXPECT_EQ(red, 64 * 64);
        }
        if (pattern > SOLID_FILL) {
            EXPECT_GT(red, 0) << pattern;
            EXPECT_LT(red, 64 * 64) << pattern;
        }
    }
    // Each byte is one row with its highest bit on the left: 0x81 lights columns 0 and 7 of row 0,
    // and 0xFF fills row 7. Point (7, 8) is row 0 of the next tile down.
    const char user[8] = {'\x81', 0, 0, 0, 0, 0, 0, '\xFF'};
    setfillpattern(user, MAGENTA);
    bar(0, 0, 15, 15);
    EXPECT_EQ(at(0, 0), MAGENTA);
    EXPECT_EQ(at(7, 8), MAGENTA);
    EXPECT_EQ(at(1, 0), BLACK);
    EXPECT_EQ(count_in(0, 7, 15, 7, MAGENTA), 16);
}

TEST_F(Fills, FilledShapesKeepInsideTheirOutlines) {
    setcolor(BLACK);
    setfillstyle(SOLID_FILL, DARKGRAY);
    fillellipse(105, 105, 3, 3);
    EXPECT_EQ(at(105, 105), DARKGRAY);
    EXPECT_EQ(at(108, 105), BLACK);
    EXPECT_EQ(at(102, 105), BLACK);
    EXPECT_EQ(at(105, 102), BLACK);
    EXPECT_EQ(at(105, 108), BLACK);
    EXPECT_EQ(count_in(101, 101, 109, 109, DARKGRAY) + count_in(101, 101, 109, 109, BLACK), 81);

    cleardevice();
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, BLUE);
    fillellipse(300, 200, 50, 20);
    // The outline is drawn in the current colour at the full radii, 50 across and 20 down, and the
    // fill colour stays within it.
    EXPECT_EQ(at(300, 200), BLUE);
    EXPECT_EQ(at(350, 200), WHITE);
    EXPECT_EQ(at(300, 180), WHITE);
    EXPECT_EQ(at(351, 200), BLACK);
    EXPECT_EQ(count_outside(250, 180, 350, 220), 0);

    cleardevice();
    // Angles run anticlockwise from three o'clock while y grows downwards, so 0 to 90 covers
    // larger x and smaller y.
    pieslice(300, 200, 0, 90, 40);  // the upper right quarter
    EXPECT_EQ(at(315, 185), BLUE);
    EXPECT_EQ(at(285, 185), BLACK);
    EXPECT_EQ(at(315, 215), BLACK);
    EXPECT_EQ(at(340, 200), WHITE);
    EXPECT_EQ(at(300, 160), WHITE);
    arccoordstype ac;
    getarccoords(&ac);
    // The arc starts at 0 degrees, (300 + 40, 200), and ends at 90 degrees, (300, 200 - 40).
    EXPECT_EQ(ac.xstart, 340);
    EXPECT_EQ(ac.ystart, 200);
    EXPECT_EQ(ac.xend, 300);
    EXPECT_EQ(ac.yend, 160);

    cleardevice();
    // The first point is not repeated at the end, so fillpoly closes the triangle itself.
    const int triangle[] = {100, 100, 200, 100, 150, 150};
    fillpoly(3, triangle);
    EXPECT_EQ(at(150, 120), BLUE);
    EXPECT_EQ(at(100, 100), WHITE);
    EXPECT_EQ(at(150, 150), WHITE);
    EXPECT_EQ(count_outside(100, 100, 200, 150), 0);
}

// A point count beyond the list behind the pointer, or beyond what (x, y) pairs of 16-bit
// coordinates fill in one 64 KB segment, is refused before anything is read or allocated.
TEST_F(Fills, PolygonsWithMorePointsThanAnyListAreRefused) {
    // A triangle in a far-heap block of exactly three points, and a long list on the C++ heap.
    auto* heap_triangle = static_cast<int*>(farmalloc(6 * sizeof(int)));
    ASSERT_NE(heap_triangle, nullptr);
    const int triangle[] = {100, 100, 200, 100, 150, 150};
    std::copy(std::begin(triangle), std::end(triangle), heap_triangle);
    // The list really holds 20000 points, so 16385 is refused for the segment limit and not for
    // running past the data. At four bytes a point, 16384 points fill exactly 65536 bytes.
    std::vector<int> long_list(2 * 20000);
    for (size_t i = 0; i < long_list.size(); i += 2) {
        // The index steps by two, so the points cycle through (100, 100), (200, 150) and (150,
        // 100).
        long_list[i] = 100 + static_cast<int>(i % 3) * 50;
        long_list[i + 1] = i % 3 == 2 ? 150 : 100;
    }

    struct Case {
        const char* what;
        const int* points;
        int count;
        bool drawn;
    };
    const Case cases[] = {
        {"the whole heap block", heap_triangle, 3, true},
        {"past the heap block", heap_triangle, 4, false},
        {"far past the heap block", heap_triangle, 1000000, false},
        {"one segment of points", long_list.data(), 16384, true},
        {"more than a segment", long_list.data(), 16385, false},
        {"a count that needs gigabytes", long_list.data(), INT_MAX, false},
    };
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, BLUE);
    for (const Case& c : cases) {
        for (int filled = 0; filled < 2; ++filled) {
            cleardevice();
            // Reading the result also resets it, so an error left by the previous case can't be
            // taken for one from this call.
            graphresult();
            if (filled)
                fillpoly(c.count, c.points);
            else
                drawpoly(c.count, c.points);
            const int error = graphresult();
            const int painted = 640 * 480 - count_in(0, 0, 639, 479, BLACK);
            if (c.drawn) {
                EXPECT_EQ(error, grOk) << c.what << (filled ? " fillpoly" : " drawpoly");
                EXPECT_GT(painted, 0) << c.what;
            } else {
                // The two calls report a refusal differently: fillpoly gives grNoScanMem and
                // drawpoly gives grError.
                EXPECT_EQ(error, filled ? grNoScanMem : grError)
                    << c.what << (filled ? " fillpoly" : " drawpoly");
                EXPECT_EQ(painted, 0) << c.what;
            }
        }
    }
    farfree(heap_triangle);
}

TEST_F(Fills, ArcsDrawOnlyTheirSweep) {
    setcolor(WHITE);
    arc(200, 200, 0, 90, 50);
    EXPECT_EQ(at(250, 200), WHITE);
    EXPECT_EQ(at(200, 150), WHITE);
    EXPECT_EQ(count_in(140, 201, 260, 260, WHITE), 0);
    EXPECT_EQ(count_in(140, 140, 199, 199, WHITE), 0);
    cleardevice();
    // A start angle above the end angle makes the sweep pass through 0, so this arc is the right
    // half, from six o'clock up to twelve.
    arc(200, 200, 270, 90, 50);  // through three o'clock
    EXPECT_EQ(at(250, 200), WHITE);
    EXPECT_EQ(at(200, 250), WHITE);
    EXPECT_EQ(count_in(140, 140, 199, 260, WHITE), 0) << "nothing of the left half";
    cleardevice();
    ellipse(200, 200, 0, 360, 60, 10);
    EXPECT_EQ(at(260, 200), WHITE);
    EXPECT_EQ(at(140, 200), WHITE);
    EXPECT_EQ(at(200, 190), WHITE);
    EXPECT_EQ(at(200, 210), WHITE);
    // The radii 60 and 10 bound the full ellipse to 140..260 by 190..210, and nothing may fall
    // outside that box.
    EXPECT_EQ(count_outside(140, 190, 260, 210), 0);
}

}  // namespace
