// Modes, drivers, pages, the unset library and what hosts see.
#include <climits>

#include "bgi/graphics.h"
#include "bgi/video.h"
#include "screen_fixture.h"

using namespace bgi_test;

namespace {

// Registers the driver before installing it by name. The number returned is what initgraph takes
// as its driver, and installing the name again gives the same number.
int vga256_driver() {
    registerbgidriver(VGA256_driver);
    return installuserdriver("VGA256", nullptr);
}

// maxx, maxy and maxcolor are the largest valid values, so 639 stands for a width of 640 and 15
// for 16 colours. pages is a count, which makes pages - 1 the last page number.
struct ModeCase {
    const char* name;
    bool vga256;
    int mode;
    int maxx, maxy, maxcolor;
    uint8_t bios;
    int pages;
};

// googletest finds this by argument type and prints the case's name in messages instead of its raw
// bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class Modes : public ::testing::TestWithParam<ModeCase> {
  protected:
    // Runs even when an ASSERT leaves the test early, so the next case does not start in this
    // one's mode.
    void TearDown() override { closegraph(); }
};

TEST_P(Modes, EachModeHasItsSizeColoursBiosNumberAndPages) {
    const ModeCase& c = GetParam();
    // The VGA256 number is known only once the driver is installed, so the table holds a flag in
    // place of a driver number.
    int driver = c.vga256 ? vga256_driver() : VGA;
    if (!c.vga256) {
        EXPECT_EQ(registerbgidriver(EGAVGA_driver), VGA);
    }
    if (c.vga256) {
        ASSERT_GT(driver, PC3270);  // the built-in numbers are taken
    }
    int mode = c.mode;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    EXPECT_TRUE(bgi::graphics_active());
    EXPECT_EQ(getmaxx(), c.maxx);
    EXPECT_EQ(getmaxy(), c.maxy);
    EXPECT_EQ(getmaxcolor(), c.maxcolor);
    EXPECT_EQ(bgi::bios_video_mode(), c.bios);
    EXPECT_EQ(getgraphmode(), c.mode);
    const bgi::VideoView v = bgi::visible_page();
    EXPECT_EQ(v.width, c.maxx + 1);
    EXPECT_EQ(v.height, c.maxy + 1);
    EXPECT_EQ(v.colors, c.maxcolor + 1);
    viewporttype vp;
    getviewsettings(&vp);
    EXPECT_EQ(vp.right, c.maxx);
    EXPECT_EQ(vp.bottom, c.maxy);
    // A fresh mode draws in its highest colour: 15 in the VGA modes, 255 in the 256-colour one.
    EXPECT_EQ(getcolor(), c.maxcolor);

    // Every page beyond the first can be drawn on without touching the visible one.
    for (int page = 1; page < c.pages; ++page) {
        // Drawing moves to the hidden page first, and then the visible pixels and generation are
        // recorded. The bar may change neither, though getpixel reads the 5 back from the active
        // page.
        setactivepage(page);
        const auto before = visible_copy();
        const uint32_t generation = bgi::visible_page().generation;
        setfillstyle(SOLID_FILL, 5);
        bar(0, 0, getmaxx(), getmaxy());
        EXPECT_EQ(getpixel(3, 3), 5u);
        EXPECT_EQ(visible_copy(), before) << "page " << page;
        EXPECT_EQ(bgi::visible_page().generation, generation);
        setvisualpage(page);
        // Showing another page changes what is seen without drawing a pixel, so the generation
        // must move for a host that compares it to notice.
        EXPECT_NE(bgi::visible_page().generation, generation);
        EXPECT_EQ(bgi::visible_page().pixels[0], 5);
        // Page 0 has to be visible again before the next round, which compares it with the page
        // drawn on.
        setvisualpage(0);
        setactivepage(0);
    }
    // No page beyond the last: the request is ignored.
    setactivepage(c.pages);
    // The active page is still 0 after the ignored request, so this pixel must turn up on the
    // visible page. With one page the loop above does not run and the request for page 1 is the
    // one ignored.
    putpixel(0, 0, 1);
    setvisualpage(0);
    EXPECT_EQ(bgi::visible_page().pixels[0], 1);
}

INSTANTIATE_TEST_SUITE_P(AllFour, Modes,
                         ::testing::Values(ModeCase{"VgaHi", false, VGAHI, 639, 479, 15, 0x12, 2},
                                           ModeCase{"VgaMed", false, VGAMED, 639, 349, 15, 0x10, 2},
                                           ModeCase{"VgaLo", false, VGALO, 639, 199, 15, 0x0E, 4},
                                           ModeCase{"Vga256", true, 0, 319, 199, 255, 0x13, 1}),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(Library, AnswersAndDrawsNothingOutsideGraphicsMode) {
    closegraph();
    // Run once before and once after a graphics session, so the answers must be the same for a
    // library not yet started and for one closed again.
    auto check_unset = [] {
        EXPECT_FALSE(bgi::graphics_active());
        EXPECT_EQ(getmaxx(), 639);
        EXPECT_EQ(getmaxy(), 479);
        EXPECT_EQ(bgi::bios_video_mode(), 3);
        viewporttype vp;
        getviewsettings(&vp);
        EXPECT_EQ(vp.left, 0);
        EXPECT_EQ(vp.right, 639);
        EXPECT_EQ(vp.bottom, 479);
        const bgi::VideoView v = bgi::visible_page();
        ASSERT_NE(v.pixels, nullptr);
        EXPECT_EQ(v.width, 640);
        EXPECT_EQ(v.height, 480);
        // Drawing of every kind is refused quietly.
        setfillstyle(SOLID_FILL, 15);
        bar(0, 0, 639, 479);
        line(0, 0, 639, 479);
        circle(100, 100, 50);
        floodfill(1, 1, 15);
        outtextxy(0, 0, "text");
        putpixel(5, 5, 15);
        cleardevice();
        // Zero header words describe a 1 x 1 planar block. The 4 x 4 capture below would need 4
        // header bytes and 4 rows of 4 bytes, so it would fit in 64 as well.
        unsigned char block[64] = {0, 0, 0, 0};
        putimage(0, 0, block, COPY_PUT);
        getimage(0, 0, 3, 3, block);
        // The first read reports the refusals above and clears the code, which is why the second
        // gives grOk.
        EXPECT_EQ(graphresult(), grNoInitGraph);
        EXPECT_EQ(graphresult(), grOk) << "graphresult resets";
        EXPECT_EQ(getpixel(5, 5), 0u);
        // v was taken before the drawing calls, so this looks at all 307200 pixels of the same
        // page they could have reached.
        for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(v.pixels[i], 0);
        // The size is still answered, by the planar rule: 32 rows of 16 bytes and 6 more make 518.
        EXPECT_EQ(imagesize(0, 0, 31, 31), 518);
    };
    check_unset();
    enter_mode(VGA, VGAHI);
    setcolor(3);
    closegraph();
    check_unset();
}

TEST(Library, RefusesUnknownDriversAndModes) {
    struct Case {
        int driver, mode, error;
    };
    // Installing a name with no registered driver behind it gives a number all the same. The
    // failure comes later, from initgraph, as grFileNotFound.
    const int unknown_user = installuserdriver("NOSUCH", nullptr);
    // The bad modes lie just outside each range: VGA has 0 to 2, so -1 and 3 fail, and VGA256 has
    // mode 0 alone, so 1 fails.
    for (const Case& c : {Case{VGA, 3, grInvalidMode}, Case{VGA, -1, grInvalidMode},
                          Case{CGA, 0, grNotDetected}, Case{unknown_user, 0, grFileNotFound},
                          Case{vga256_driver(), 1, grInvalidMode}, Case{99, 0, grNotDetected}}) {
        // initgraph takes pointers and can write through them, so it gets copies and the messages
        // below still show the values asked for.
        int d = c.driver, m = c.mode;
        initgraph(&d, &m, "");
        EXPECT_EQ(graphresult(), c.error) << c.driver << "/" << c.mode;
        EXPECT_FALSE(bgi::graphics_active());
    }
    EXPECT_EQ(installuserdriver("vga256", nullptr), vga256_driver()) << "names ignore case";
    EXPECT_LT(registerbgidriver(nullptr), 0);
    initgraph(nullptr, nullptr, "");
    EXPECT_EQ(graphresult(), grError);
}

// The mode passed in is 0, which is VGALO, yet VGAHI comes back: with DETECT both variables are
// outputs and the incoming mode does not count.
TEST(Library, DetectChoosesTheHighVgaMode) {
    int d = DETECT, m = 0;
    initgraph(&d, &m, "");
    EXPECT_EQ(d, VGA);
    EXPECT_EQ(m, VGAHI);
    EXPECT_EQ(getmaxy(), 479);
    closegraph();
}

TEST(Palette, StartsWithTheEgaColoursAndTheBackgroundIsEntryZero) {
    enter_mode(VGA, VGAHI);
    const bgi::Rgb* p = bgi::palette();
    EXPECT_EQ((p[7].r), 0xAA);
    EXPECT_EQ((p[14].r), 0xFF);
    EXPECT_EQ((p[14].g), 0xFF);
    EXPECT_EQ((p[14].b), 0x55);
    EXPECT_EQ((p[6].g), 0x55) << "brown";
    EXPECT_EQ((p[0].r | p[0].g | p[0].b), 0);
    // Changing a palette entry alters the picture although no pixel is written, so the generation
    // has to move here too.
    const uint32_t g = bgi::visible_page().generation;
    setbkcolor(BLUE);
    EXPECT_EQ(getbkcolor(), BLUE);
    EXPECT_EQ(bgi::palette()[0].b, 0xAA);
    EXPECT_NE(bgi::visible_page().generation, g);
    closegraph();
    // The 256-colour palette: grey ramp from 16, the hue rings from 32, black at the end.
    int d = vga256_driver(), m = 0;
    initgraph(&d, &m, "");
    // Fetched again after the mode change, because the pointer taken in the 16-colour mode need
    // not show the new colours.
    p = bgi::palette();
    EXPECT_EQ(p[15].r, 0xFF);
    EXPECT_EQ(p[16].r, 0);
    EXPECT_EQ(p[31].r, 0xFF);
    EXPECT_EQ(p[32].b, 0xFF);
    EXPECT_EQ(p[32].r, 0);
    EXPECT_EQ(p[40].r, 0xFF);
    EXPECT_EQ(p[40].b, 0);
    EXPECT_EQ(p[255].r | p[255].g | p[255].b, 0);
    closegraph();
}

TEST_F(Screen16, GenerationMovesOnlyWhenTheVisiblePageIsWritten) {
    uint32_t g = bgi::visible_page().generation;
    putpixel(1, 1, 2);
    EXPECT_NE(bgi::visible_page().generation, g);
    // Read again after the write, as the new starting point. Reading pixels, moving the position
    // and choosing a colour must then leave it alone, even when getimage is given no buffer.
    g = bgi::visible_page().generation;
    EXPECT_EQ(getpixel(1, 1), 2u);
    getimage(0, 0, 7, 7, nullptr);
    moveto(5, 5);
    setcolor(4);
    EXPECT_EQ(bgi::visible_page().generation, g);
}

TEST_F(Screen16, SettingsAreKeptAndReported) {
    setlinestyle(USERBIT_LINE, 0xF0F0, THICK_WIDTH);
    linesettingstype ls;
    getlinesettings(&ls);
    EXPECT_EQ(ls.linestyle, USERBIT_LINE);
    EXPECT_EQ(ls.upattern, 0xF0F0);
    EXPECT_EQ(ls.thickness, THICK_WIDTH);
    // A refused call must leave the earlier settings whole, so USERBIT_LINE is still reported
    // afterwards.
    setlinestyle(7, 0, NORM_WIDTH);  // unknown style: refused
    EXPECT_EQ(graphresult(), grError);
    getlinesettings(&ls);
    EXPECT_EQ(ls.linestyle, USERBIT_LINE);

    const char pattern[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Setting a pattern also selects USER_FILL, with no call to setfillstyle. The refused style 40
    // below must not undo that.
    setfillpattern(pattern, 9);
    fillsettingstype fs;
    getfillsettings(&fs);
    EXPECT_EQ(fs.pattern, USER_FILL);
    EXPECT_EQ(fs.color, 9);
    char back[8];
    getfillpattern(back);
    // The explicit length compares all eight bytes, with no need for a closing zero.
    EXPECT_EQ(std::string(back, 8), std::string(pattern, 8));
    setfillstyle(40, 3);
    EXPECT_EQ(graphresult(), grError);
    getfillsettings(&fs);
    EXPECT_EQ(fs.pattern, USER_FILL);

    setviewport(10, 20, 5, 30, 1);  // reversed: refused
    EXPECT_EQ(graphresult(), grError);
    setviewport(10, 20, 700, 30, 1);  // off the screen: refused
    EXPECT_EQ(graphresult(), grError);
    setviewport(10, 20, 100, 200, 0);
    viewporttype vp;
    getviewsettings(&vp);
    EXPECT_EQ(vp.left, 10);
    EXPECT_EQ(vp.top, 20);
    EXPECT_EQ(vp.clip, 0);
    moveto(3, 4);
    // x would be 3 + INT_MAX, beyond an int, while y goes from 4 to 5. The check on y shows the
    // move was still carried out.
    moverel(INT_MAX, 1);  // wraps, never traps
    EXPECT_EQ(gety(), 5);

    int ax = 0, ay = 0;
    getaspectratio(&ax, &ay);
    EXPECT_EQ(ax, ay) << "square pixels at 640 x 480";
}

}  // namespace
