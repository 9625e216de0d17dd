// Text in the default font: glyph design rules, placement, sizes and directions.
#include <array>
#include <set>
#include <string>

#include "screen_fixture.h"
#include "snapshot/png_file.h"

using namespace bgi_test;

namespace {

using Text = Screen16;

// The 8 rows of one character as drawn at size 1, bit 7 the leftmost pixel.
std::array<uint8_t, 8> drawn_glyph(unsigned char code) {
    // Every setting the drawing depends on is set here, whatever the caller did before. Callers
    // are left with these settings and a page holding only this glyph.
    cleardevice();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    const char s[2] = {static_cast<char>(code), 0};
    outtextxy(0, 0, s);
    std::array<uint8_t, 8> rows{};
    // Packs each row from left to right: column 0 gives 0x80 and column 7 gives 0x01, so ink in
    // the first two columns alone reads 0xC0.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (at(x, y) == WHITE) rows[y] |= static_cast<uint8_t>(0x80 >> x);
    // Ink beyond the 8 x 8 cell would be missing from the returned rows, so it is checked here. As
    // an int, the code prints as a number, not a character.
    EXPECT_EQ(count_outside(0, 0, 7, 7), 0) << "code " << int{code};
    return rows;
}

TEST_F(Text, GlyphsKeepToTheirRows) {
    for (unsigned char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        const auto g = drawn_glyph(c);
        EXPECT_NE(g[0], 0) << c << " reaches row 0";
        EXPECT_NE(g[6], 0) << c << " stands on row 6";
        EXPECT_EQ(g[7], 0) << c << " leaves row 7 empty";
    }
    const auto underscore = drawn_glyph('_');
    for (int r = 0; r < 7; ++r) EXPECT_EQ(underscore[r], 0);
    EXPECT_EQ(underscore[7], 0xFF);
    for (unsigned char c : std::string("gjpqy")) EXPECT_NE(drawn_glyph(c)[7], 0) << c;
    // The OR is 0 only when all three rows are empty, which keeps these letters within rows 2 to
    // 6.
    for (unsigned char c : std::string("acemnorsuvwxz")) {
        const auto g = drawn_glyph(c);
        EXPECT_EQ(g[0] | g[1] | g[7], 0) << c << " sits on the x-height";
    }
}

TEST_F(Text, EveryPrintableCodeHasItsOwnGlyph) {
    std::set<std::array<uint8_t, 8>> seen;
    // Draws one code and demands ink and a new shape. The set holds glyphs as their 8 row bytes,
    // and second is false when an equal one is already there.
    auto real = [&](unsigned code) {
        const auto g = drawn_glyph(static_cast<unsigned char>(code));
        int bits = 0;
        for (uint8_t r : g) bits += __builtin_popcount(r);
        EXPECT_GT(bits, 0) << "code " << code;
        EXPECT_TRUE(seen.insert(g).second) << "code " << code << " repeats another glyph";
    };
    for (unsigned c = 0x21; c <= 0x7E; ++c) real(c);
    for (unsigned c = 0x80; c <= 0xA5; ++c) real(c);
    real(0xF6);
    // These codes must show some ink but stay out of the set, so two of them may look alike.
    for (unsigned c = 0xB0; c <= 0xDF; ++c) {
        const auto g = drawn_glyph(static_cast<unsigned char>(c));
        EXPECT_NE(g[0] | g[1] | g[2] | g[3] | g[4] | g[5] | g[6] | g[7], 0) << "code " << c;
    }
    const auto blank = drawn_glyph(' ');
    for (uint8_t r : blank) EXPECT_EQ(r, 0);
}

// all_placements() fills this by position and all fields are ints, so a changed field order would
// still compile and mix the values up.
struct Placement {
    int horiz, vert, direction, size;
};

void PrintTo(const Placement& p, std::ostream* os) {
    *os << "dir " << p.direction << " size " << p.size << " h " << p.horiz << " v " << p.vert;
}

// The full block (0xDB) fills its whole cell, so the drawn pixels are exactly the text box.
class TextPlacement : public Screen16, public ::testing::WithParamInterface<Placement> {};

TEST_P(TextPlacement, TheBoxLandsWhereTheJustificationSays) {
    const Placement& p = GetParam();
    settextstyle(DEFAULT_FONT, p.direction, p.size);
    settextjustify(p.horiz, p.vert);
    setcolor(YELLOW);
    const char* text = "\xDB\xDB\xDB";
    const int x = 320, y = 240;
    outtextxy(x, y, text);
    const int along = 8 * p.size * 3, across = 8 * p.size;
    const int w = p.direction == HORIZ_DIR ? along : across;
    const int h = p.direction == HORIZ_DIR ? across : along;
    // Width and height are measured along and across the text, not on the screen, so they are the
    // same for both directions.
    EXPECT_EQ(textwidth(text), along);
    EXPECT_EQ(textheight(text), across);
    int left = x, top = y;
    // With w = 24, centring gives columns 308 to 331 and right justification 297 to 320: the + 1
    // makes the given point the last column of the box. Rows work the same way with h.
    if (p.horiz == CENTER_TEXT) left = x - w / 2;
    if (p.horiz == RIGHT_TEXT) left = x - w + 1;
    if (p.vert == CENTER_TEXT) top = y - h / 2;
    if (p.vert == BOTTOM_TEXT) top = y - h + 1;
    // The first check alone would pass a box that is too large, the second one that is too small.
    EXPECT_EQ(count_in(left, top, left + w - 1, top + h - 1, YELLOW), w * h);
    EXPECT_EQ(count_outside(left, top, left + w - 1, top + h - 1), 0);
}

// Gives 2 x 4 x 3 x 3 = 72 cases. The longest text, 240 pixels at size 10, still fits when it runs
// down from y = 240: it ends on row 479, the last one.
std::vector<Placement> all_placements() {
    std::vector<Placement> out;
    for (int dir : {HORIZ_DIR, VERT_DIR})
        for (int size : {1, 2, 3, 10})
            for (int h : {LEFT_TEXT, CENTER_TEXT, RIGHT_TEXT})
                for (int v : {BOTTOM_TEXT, CENTER_TEXT, TOP_TEXT}) out.push_back({h, v, dir, size});
    return out;
}

INSTANTIATE_TEST_SUITE_P(NineJustificationsBySizeAndDirection, TextPlacement,
                         ::testing::ValuesIn(all_placements()), [](const auto& test_info) {
                             const Placement& p = test_info.param;
                             return std::string(p.direction ? "Vert" : "Horiz") + "Size" +
                                    std::to_string(p.size) + "H" + std::to_string(p.horiz) + "V" +
                                    std::to_string(p.vert);
                         });

TEST_F(Text, PlacementsTheScreensRelyOn) {
    // A centred title on a bottom line: its rows are 2 to 9.
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    // Black is also the colour of the empty screen, so the counts of black below stay within the
    // white bar's rows 0 to 20.
    setcolor(BLACK);
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 20);
    outtextxy(320, 9, "Sumbuddy");
    EXPECT_EQ(count_in(0, 0, 639, 1, BLACK), 0);
    EXPECT_GT(count_in(0, 2, 639, 2, BLACK), 0);
    EXPECT_GT(count_in(0, 9, 639, 9, BLACK), 0) << "the descender of y";
    EXPECT_EQ(count_in(0, 10, 639, 20, BLACK), 0);
    // Eight characters take 64 pixels, so centring on 320 covers columns 288 to 351 and must leave
    // both sides untouched.
    EXPECT_EQ(count_in(0, 0, 287, 20, BLACK), 0);
    EXPECT_EQ(count_in(352, 0, 639, 20, BLACK), 0);

    // A size-10 digit standing on y = 335 fills rows 256 to 325 and leaves 326 to 335 free.
    cleardevice();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 10);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    setcolor(WHITE);
    outtextxy(45, 335, "7");
    EXPECT_GT(count_in(45, 256, 124, 256, WHITE), 0);
    EXPECT_GT(count_in(45, 325, 124, 325, WHITE), 0);
    EXPECT_EQ(count_in(0, 326, 639, 335, WHITE), 0);
    EXPECT_EQ(count_outside(45, 256, 124, 325), 0);
    // Each glyph pixel is a 10 x 10 square: the top bar of the 7 spans whole squares.
    EXPECT_EQ(count_in(45, 256, 114, 265, WHITE), 700);
}

// Glyph column c and row r land at x + r, y + 7 - c when the point is the top left corner of an 8
// x 8 cell.
TEST_F(Text, VerticalTextTurnsCounterClockwise) {
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    outtextxy(100, 100, "L");
    // The stem of the L (glyph columns 0-1) becomes the bottom two rows, its foot
    // (glyph row 6) the column at x + 6.
    for (int r = 0; r <= 6; ++r) EXPECT_EQ(at(100 + r, 107), WHITE) << r;
    for (int k = 0; k <= 6; ++k) EXPECT_EQ(at(106, 107 - k), WHITE) << k;
    EXPECT_EQ(at(100, 100), BLACK);
    EXPECT_EQ(at(107, 107), BLACK);
    // Two characters: the first at the bottom, reading upwards.
    cleardevice();
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    // The hex escape ends at the underscore because that is not a hex digit; a letter from A to F
    // there would become part of it.
    outtextxy(100, 200, "\xDB_");
    EXPECT_EQ(count_in(100, 193, 107, 200, WHITE), 64);
    EXPECT_EQ(count_in(100, 185, 107, 192, WHITE), 8) << "the underscore, turned";
    EXPECT_EQ(count_in(107, 185, 107, 192, WHITE), 8);
}

TEST_F(Text, TextSetsOnlyGlyphPixelsAndOuttextMovesOn) {
    setfillstyle(SOLID_FILL, GREEN);
    bar(0, 0, 100, 20);
    setcolor(RED);
    outtextxy(0, 0, "A");
    // The sum of 64 shows that no pixel of the cell took a third colour, and the green left over
    // shows that the gaps were not painted.
    EXPECT_EQ(count_in(0, 0, 7, 7, RED) + count_in(0, 0, 7, 7, GREEN), 64);
    EXPECT_GT(count_in(0, 0, 7, 7, GREEN), 0);

    moveto(10, 30);
    outtext("abc");
    EXPECT_EQ(getx(), 34);
    EXPECT_EQ(gety(), 30);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtext("abc");
    EXPECT_EQ(getx(), 34) << "only left-justified text moves the position";
    settextjustify(LEFT_TEXT, TOP_TEXT);
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    outtext("abc");
    EXPECT_EQ(getx(), 34);
    outtextxy(0, 0, "");
    outtextxy(0, 0, nullptr);
    EXPECT_EQ(textwidth(nullptr), 0);
}

TEST_F(Text, OddFontsAndSizesFallBackSafely) {
    struct Case {
        int font, size;
        int want_font, want_size, error;
    };
    // Sizes are held to 1 to 10. An unknown font is replaced by the default one and reported, but
    // the size asked for with it still takes effect, as 17 with size 3 shows.
    for (const Case& c :
         {Case{DEFAULT_FONT, 0, DEFAULT_FONT, 1, grOk},
          Case{DEFAULT_FONT, -4, DEFAULT_FONT, 1, grOk},
          Case{DEFAULT_FONT, 11, DEFAULT_FONT, 10, grOk},
          Case{TRIPLEX_FONT, 4, TRIPLEX_FONT, 4, grOk}, Case{GOTHIC_FONT, 2, GOTHIC_FONT, 2, grOk},
          Case{17, 3, DEFAULT_FONT, 3, grInvalidFontNum},
          Case{-1, 1, DEFAULT_FONT, 1, grInvalidFontNum}}) {
        settextstyle(c.font, HORIZ_DIR, c.size);
        EXPECT_EQ(graphresult(), c.error) << c.font << "/" << c.size;
        textsettingstype t;
        gettextsettings(&t);
        EXPECT_EQ(t.font, c.want_font);
        EXPECT_EQ(t.charsize, c.want_size);
        EXPECT_EQ(textheight("x"), 8 * c.want_size);
    }
    // Unlike a bad font, a bad direction or justification is refused, and the earlier value must
    // still stand below.
    settextstyle(DEFAULT_FONT, 5, 1);
    EXPECT_EQ(graphresult(), grError);
    settextjustify(7, 0);
    EXPECT_EQ(graphresult(), grError);
    textsettingstype t;
    gettextsettings(&t);
    EXPECT_EQ(t.direction, HORIZ_DIR);
    EXPECT_EQ(t.horiz, LEFT_TEXT);
}

// Writes every glyph at size 2 to font_sheet.png in the build directory, for people to look at.
TEST_F(Text, FontSheet) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    setcolor(BLACK);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    // Code 0 would end the string, so a space stands in for it. The grid is 16 by 16; code 255
    // lands at 572, 376 and ends on row 391, above the sample lines.
    for (int c = 0; c < 256; ++c) {
        const char s[2] = {static_cast<char>(c == 0 ? ' ' : c), 0};
        outtextxy(32 + (c % 16) * 36, 16 + (c / 16) * 24, s);
    }
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(32, 410, "The quick brown fox jumps over the lazy dog. 0123456789");
    outtextxy(32, 422, "Sumbuddy  Total Right: 12  RIGHT!  SORRY  7 X 8 = 56  12 \xF6 4 = 3");
    EXPECT_TRUE(snapshot::save_visible_page(std::string(SUMBUDDY_OUTPUT_DIR) + "/font_sheet.png"));
}

}  // namespace
