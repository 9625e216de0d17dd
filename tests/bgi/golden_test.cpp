// One picture that uses every primitive, compared with the expected PNG in golden/.
//
// On a difference the comparison writes test_picture.actual.png and test_picture.diff.png beside
// the expected picture and prints the command that accepts a deliberate change.
#include <vector>

#include "screen_fixture.h"
#include "support/golden.h"

using namespace bgi_test;

namespace {

void draw_test_picture() {
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(0, 0, 639, 479);

    // A title bar with centred text.
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 19);
    setcolor(BLACK);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    outtextxy(320, 13, "Sumbuddy test picture");

    // A raised panel with two-pixel edges.
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(10, 30, 210, 150);
    setcolor(WHITE);
    moveto(10, 30);
    lineto(210, 30);
    lineto(209, 31);
    lineto(11, 31);
    lineto(11, 149);
    lineto(10, 150);
    lineto(10, 30);
    setcolor(DARKGRAY);
    moveto(210, 150);
    lineto(10, 150);
    lineto(11, 149);
    lineto(209, 149);
    lineto(209, 31);
    lineto(210, 30);
    lineto(210, 150);

    // A yellow card with large digits.
    setfillstyle(SOLID_FILL, YELLOW);
    bar(20, 40, 200, 140);
    setcolor(BLUE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 5);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(30, 50, "7+5");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    outtextxy(30, 100, "=12 \xF6");

    // Counting circles, filled by flood fill.
    for (int k = 0; k < 6; ++k) {
        setcolor(k < 3 ? GREEN : RED);
        setfillstyle(SOLID_FILL, k < 3 ? GREEN : RED);
        circle(260 + 50 * k, 60, 20);
        floodfill(260 + 50 * k, 60, k < 3 ? GREEN : RED);
    }

    // All the fill patterns.
    for (int p = EMPTY_FILL; p <= CLOSE_DOT_FILL; ++p) {
        setfillstyle(p, 1 + p % 15);
        bar(10 + 52 * p, 100 + 60, 58 + 52 * p, 200);
    }
    const char user[8] = {'\x18', '\x3C', '\x7E', '\xFF', '\x18', '\x18', '\x18', 0};
    setfillpattern(user, BROWN);
    bar(10, 210, 100, 250);

    // Line styles and widths.
    setcolor(BLACK);
    for (int s = SOLID_LINE; s <= USERBIT_LINE; ++s) {
        setlinestyle(s, 0xE4E4, NORM_WIDTH);
        line(120, 215 + 8 * s, 300, 215 + 8 * s);
        setlinestyle(s, 0xE4E4, THICK_WIDTH);
        line(320 + 12 * s, 210, 360 + 12 * s, 260);
    }
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);

    // Shapes.
    setcolor(MAGENTA);
    rectangle(420, 210, 500, 260);
    setfillstyle(HATCH_FILL, CYAN);
    bar3d(520, 220, 580, 260, 12, 1);
    setcolor(BLUE);
    arc(60, 320, 30, 300, 40);
    ellipse(170, 320, 0, 360, 60, 25);
    setfillstyle(SOLID_FILL, LIGHTGREEN);
    fillellipse(290, 320, 40, 30);
    setfillstyle(SLASH_FILL, RED);
    pieslice(400, 320, 45, 315, 40);
    setfillstyle(XHATCH_FILL, BLUE);
    sector(510, 320, 200, 340, 60, 35);
    const int star[] = {590, 280, 602, 315, 635, 315, 608, 335, 620, 370,
                        590, 348, 560, 370, 572, 335, 545, 315, 578, 315};
    setfillstyle(SOLID_FILL, YELLOW);
    setcolor(BROWN);
    fillpoly(10, star);
    const int zigzag[] = {10, 380, 40, 420, 70, 380, 100, 420, 130, 380};
    drawpoly(5, zigzag);
    for (int i = 0; i < 16; ++i) putpixel(150 + 2 * i, 400, i);

    // Text in every direction and several sizes.
    setcolor(BLACK);
    settextstyle(DEFAULT_FONT, VERT_DIR, 2);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    outtextxy(200, 470, "Up!");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(230, 440, "The quick brown fox jumps over the lazy dog ___");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    outtextxy(630, 458, "RIGHT!");

    // An image block put back with XOR and NOT.
    std::vector<uint8_t> block(imagesize(20, 40, 100, 90));
    getimage(20, 40, 100, 90, block.data());
    putimage(400, 380, block.data(), NOT_PUT);
    putimage(500, 380, block.data(), XOR_PUT);

    // A clipped viewport.
    setviewport(560, 200, 630, 210, 1);
    setcolor(RED);
    line(-100, -100, 200, 200);
    setviewport(0, 0, 639, 479, 1);
}

using Golden = Screen16;

TEST_F(Golden, TestPictureMatchesTheExpectedPng) {
    draw_test_picture();
    EXPECT_TRUE(golden::matches(golden::path("test_picture"), golden::visible_page()));
}

}  // namespace
