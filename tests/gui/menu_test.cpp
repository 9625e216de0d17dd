// Pull-down menus and their menu-bar buttons, driven press-drag-release by a script.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gui_fixture.h"

namespace {

using gui_test::GuiTest;
using gui_test::visible_pixels;

// Drives a six-row menu with scripted mouse input and checks its return value, its pixels and its
// memory. The fixture paints a detailed background and fills the menu; drag() queues a press, a
// path and a release, then calls show(), which follows the pointer until the button is up. The
// list stays on screen after show() returns, so highlights are inspected before hide() puts the
// background back. A result of 11 means that nothing was chosen, while rows count from 1. The last
// tests cover the menu-bar button and the cutting of long texts.
constexpr int mx0 = 10;  // the File menu's list box
constexpr int my0 = 11;

class MenuTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A background with detail, so that a wrong restore shows.
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) putpixel(x, y, (x / 3 + y / 5) % 16);
        }
        static const char texts[7][10] = {"",       "Add",       "Subtract", "Multiply",
                                          "Divide", "_________", "Exit"};
        // Copies rows 1 to 6 in one go: 70 bytes less the 10 of row 0. Both arrays have rows of 10
        // characters, which the copy relies on.
        std::memcpy(items_[1], texts[1], sizeof texts - sizeof texts[0]);
        // Items count from 1. Row 0 gets a text so that the init test can tell that it is not
        // taken over.
        std::strcpy(items_[0], "ignored");
        menu_.init(mx0, my0, 6, items_);
        headless::move(30, 5);
    }

    // Presses on the button, moves through `path` and releases at its last point.
    int drag(const std::vector<std::pair<int, int>>& path) {
        // The pointer starts at (30, 5), above the list's top line at 11, so no row is touched
        // until the path leads there.
        headless::move(30, 5);
        headless::press(1);
        for (const auto& point : path)
            headless::after(30000, [point] { headless::move(point.first, point.second); });
        // The whole script is queued before show(), which would otherwise wait for a release that
        // nobody sends.
        headless::after(30000, [] { headless::release(1); });
        return menu_.show();
    }

    // Whether row k (1-based) shows the highlight: white turned black past its text.
    bool highlighted(int k) {
        // Rows are 15 apart and the bar is 14 high: row 2 starts at 11 + 15 + 1 = 27 and ends at
        // 40, leaving 41 as a boundary line. Column 109 is the last one inside the frame.
        int row_top = my0 + 15 * (k - 1) + 1;
        unsigned left = getpixel(mx0 + 99, row_top);
        unsigned right = getpixel(mx0 + 99, row_top + 13);
        // Comparing the bar's top and bottom lines catches a highlight that was only partly drawn
        // or removed.
        EXPECT_EQ(left, right) << "row " << k << " half highlighted";
        return left == BLACK;
    }

    char items_[80][10] = {};
    Gmenu menu_;
};

TEST_F(MenuTest, InitCopiesTheItemsAndSizesTheList) {
    EXPECT_EQ(menu_.x, 10);
    EXPECT_EQ(menu_.y, 11);
    EXPECT_EQ(menu_.width, 100);
    // Six rows of 15 pixels.
    EXPECT_EQ(menu_.height, 90);
    EXPECT_EQ(menu_.count, 6);
    EXPECT_EQ(menu_.choice, 11);
    EXPECT_EQ(menu_.isshown(), 0);
    EXPECT_STREQ(menu_.items[0], "");
    EXPECT_STREQ(menu_.items[1], "Add");
    EXPECT_STREQ(menu_.items[6], "Exit");
    EXPECT_EQ(menu_.saved_under, nullptr);
    EXPECT_EQ(menu_.highlight_bar, nullptr);
}

TEST_F(MenuTest, ShowWithTheButtonUpDrawsTheListAndReturnsAtOnce) {
    std::vector<uint8_t> before = visible_pixels();
    // Picture and free memory are noted before show(), so that hide() can be held to giving back
    // both.
    unsigned long free_before = farcoreleft();
    headless::move(50, 30);  // over row 2, but the button is up
    EXPECT_EQ(menu_.show(), 11);
    EXPECT_EQ(menu_.isshown(), 1);
    EXPECT_FALSE(highlighted(2));

    // The frame, the white inside, the shadow, and the first and last items.
    for (auto [x, y] : {std::pair{10, 11}, {110, 11}, {10, 101}, {110, 101}, {60, 11}, {10, 60}}) {
        EXPECT_EQ(getpixel(x, y), static_cast<unsigned>(BLACK)) << x << "," << y;
    }
    EXPECT_EQ(getpixel(11, 12), static_cast<unsigned>(WHITE));
    EXPECT_EQ(getpixel(109, 100), static_cast<unsigned>(WHITE));
    // The shadow is the list shifted by 10 both ways, seen from x 111 to 120 on the right and y
    // 102 to 111 below. The points checked after it lie just outside and must keep the background.
    for (auto [x, y] : {std::pair{111, 21}, {120, 111}, {20, 102}, {115, 60}}) {
        EXPECT_EQ(getpixel(x, y), static_cast<unsigned>(DARKGRAY)) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{111, 20}, {121, 60}, {19, 105}, {60, 112}, {60, 10}}) {
        EXPECT_EQ(getpixel(x, y), before[y * 640 + x]) << x << "," << y;
    }
    bool ink_item1 = false;
    bool ink_item6 = false;
    for (int dy = 0; dy < 8; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
            // Text begins 5 right of the frame and 4 below the row's upper line: 15 for row 1, and
            // 15 + 5 * 15 = 90 for row 6. One black pixel in the 8 x 8 cell is enough.
            ink_item1 |= getpixel(15 + dx, 15 + dy) == BLACK;
            ink_item6 |= getpixel(15 + dx, 90 + dy) == BLACK;
        }
    }
    EXPECT_TRUE(ink_item1);
    EXPECT_TRUE(ink_item6);

    menu_.hide();
    EXPECT_EQ(menu_.isshown(), 0);
    EXPECT_EQ(menu_.choice, 11);
    EXPECT_EQ(visible_pixels(), before);
    EXPECT_EQ(farcoreleft(), free_before);
    EXPECT_EQ(menu_.saved_under, nullptr);
    EXPECT_EQ(menu_.highlight_bar, nullptr);
}

// Press on the button, drag along the path, release at its end.
TEST_F(MenuTest, DragAndReleaseChoosesTheLastHighlightedRowInsideTheList) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> path;
        int result;
        // Kept apart from the result because the two can differ: after leaving the list from row 2
        // the bar stays on row 2 while show() gives 11. On the boundary line at y 41 the pointer
        // is still inside, so row 2 remains the choice; at y 26, with no row highlighted before,
        // there is none. The separator is returned like other rows, so a caller has to expect 5.
        int highlighted_row;  // 0: none
    } cases[] = {
        {"never entered", {{35, 6}}, 11, 0},
        {"third row", {{50, 42}, {50, 48}, {50, 55}}, 3, 3},
        {"second row then out to the right", {{50, 30}, {200, 30}}, 11, 2},
        {"released on the left frame", {{50, 30}, {10, 30}}, 11, 2},
        {"released on the right frame", {{50, 30}, {110, 30}}, 11, 2},
        {"released on the bottom frame", {{50, 95}, {50, 101}}, 11, 6},
        {"row boundary after row two", {{50, 30}, {50, 41}}, 2, 2},
        {"separator", {{50, 75}}, 5, 5},
        {"exit", {{50, 90}}, 6, 6},
        {"highlight follows the pointer", {{50, 15}, {50, 60}, {50, 30}}, 2, 2},
        {"only on a boundary", {{50, 26}}, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> before = visible_pixels();
        EXPECT_EQ(drag(c.path), c.result);
        // Has to come before hide(), which removes the list together with its highlight.
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(highlighted(k), k == c.highlighted_row) << k;
        menu_.hide();
        EXPECT_EQ(visible_pixels(), before);
        EXPECT_EQ(menu_.choice, 11);
    }
}

TEST_F(MenuTest, TheHighlightBarIsMadeOffScreen) {
    // Where the bar is made, (10, 10)-(108, 23), row 10 lies outside the list.
    std::vector<uint8_t> before = visible_pixels();
    the_mouse.changeto(1);
    the_mouse.arm();
    bool row_10_kept = true;
    bool watching = true;
    // Looks at the page at each poll, so a bar that is drawn and wiped again before show() returns
    // is still noticed. The callback holds references to locals of this test, which is why
    // `watching` is cleared once the drag is over.
    headless::on_poll([&] {
        bgi::VideoView view = bgi::visible_page();
        for (int x = 10; x <= 108; ++x)
            row_10_kept &= view.pixels[10 * 640 + x] == before[6400 + x];
        return watching;
    });
    EXPECT_EQ(drag({{50, 30}}), 2);
    watching = false;
    EXPECT_TRUE(row_10_kept);
    menu_.hide();
    EXPECT_EQ(visible_pixels(), before);
    // Drawing goes to the visible page again afterwards.
    putpixel(300, 300, YELLOW);
    EXPECT_EQ(gui_test::visible_pixel(300, 300), YELLOW);
}

TEST_F(MenuTest, InTheOnePageModeTheHighlightBarLeavesTheScreenAsItWas) {
    // 320 x 200 has no second page: the bar is made where it can be seen, and must not stay.
    Screen().VGA_200_256();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) putpixel(x, y, (x / 3 + y / 5) % 16);
    }
    // Set up again after the change of mode, because the fixture's init() ran in the 640-wide one.
    menu_.init(mx0, my0, 6, items_);
    std::vector<uint8_t> before = visible_pixels();
    bool row_10_kept = true;
    bool watching = true;
    headless::on_poll([&] {
        bgi::VideoView view = bgi::visible_page();
        for (int x = 10; x <= 108; ++x)
            row_10_kept &= view.pixels[10 * 320 + x] == before[10 * 320 + x];
        return watching;
    });
    // The driver counts 640 columns here.
    headless::move(60, 5);
    headless::press(1);
    // Driver column 100 is screen column 50, and y 30 falls in row 2, which covers 27 to 40.
    headless::after(30000, [] { headless::move(100, 30); });
    headless::after(30000, [] { headless::release(1); });
    EXPECT_EQ(menu_.show(), 2);
    watching = false;
    EXPECT_TRUE(row_10_kept);
    EXPECT_TRUE(highlighted(2));
    EXPECT_FALSE(highlighted(1));
    menu_.hide();
    EXPECT_EQ(visible_pixels(), before);
}

TEST_F(MenuTest, WithoutMemoryShowLeavesTheScreenAloneAndHideRestoresNothing) {
    // The highlight bar needs 734 bytes, the saved rectangle 5662.
    struct Case {
        const char* name;
        // Both sizes follow from four planes of whole bytes plus 6 bytes of BGI overhead. The bar
        // is 99 x 14: 13 * 4 * 14 + 6 = 734. List and shadow cover 111 x 101: 14 * 4 * 101 + 6 =
        // 5662. So 300 is too little for either and 2000 is enough for the bar alone.
        unsigned long leave_free;
    } cases[] = {{"no room for the bar", 300}, {"room for the bar only", 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heap::reset_accounting();
        // Takes the heap down to about leave_free bytes; the check after it makes sure that the
        // saved rectangle cannot fit.
        void* hog = farmalloc(farcoreleft() - c.leave_free);
        ASSERT_NE(hog, nullptr);
        ASSERT_LT(farcoreleft(), 5662u);
        unsigned long free_before = farcoreleft();
        std::vector<uint8_t> before = visible_pixels();
        EXPECT_EQ(drag({{50, 30}}), 11);
        // Even without a list, show() must not return before the scripted release has happened.
        EXPECT_EQ(the_mouse.LBP(), 0);
        EXPECT_EQ(visible_pixels(), before);
        // In the second case the bar fits and the rectangle does not, so the bar's memory has to
        // be given back on the way out.
        EXPECT_EQ(farcoreleft(), free_before);
        menu_.hide();
        EXPECT_EQ(menu_.isshown(), 0);
        EXPECT_EQ(visible_pixels(), before);
        farfree(hog);
    }
}

TEST_F(GuiTest, MenuButtonCoversItsLabelAndShowsBothStates) {
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(0, 0, 639, 479);
    // At this size a character is 8 x 8, so "File" is 32 wide. With 4 pixels on either side the
    // button spans x 10 to 50, both ends included.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    Gmenubutton button;
    button.init(10, 0, BLUE, WHITE, WHITE, BLUE, "File");
    EXPECT_EQ(button.up, 1);
    EXPECT_STREQ(button.label, "File");
    // The button is on screen straight after init(), without a call to show().
    EXPECT_EQ(getpixel(10, 0), static_cast<unsigned>(WHITE));
    EXPECT_EQ(getpixel(50, 10), static_cast<unsigned>(WHITE));
    EXPECT_EQ(getpixel(51, 10), static_cast<unsigned>(LIGHTGRAY));
    EXPECT_EQ(getpixel(50, 11), static_cast<unsigned>(LIGHTGRAY));
    auto ink = [](unsigned colour) {
        int n = 0;
        for (int y = 2; y < 10; ++y) {
            for (int x = 14; x < 46; ++x) n += getpixel(x, y) == colour;
        }
        return n;
    };
    // The count proves that the label was drawn, and serves as the measure for the pressed state,
    // where the same glyphs must appear in white on blue.
    int blue_ink = ink(BLUE);
    EXPECT_GT(blue_ink, 20);

    button.press();
    EXPECT_EQ(button.up, 0);
    EXPECT_EQ(getpixel(10, 0), static_cast<unsigned>(BLUE));
    EXPECT_EQ(getpixel(50, 10), static_cast<unsigned>(BLUE));
    EXPECT_EQ(ink(WHITE), blue_ink);
    button.show();
    EXPECT_EQ(button.up, 1);
    EXPECT_EQ(getpixel(10, 0), static_cast<unsigned>(WHITE));

    struct Probe {
        int x, y, hit;
    };
    for (Probe p :
         {Probe{50, 10, 1}, {51, 10, 0}, {10, 0, 1}, {9, 0, 0}, {50, 11, 0}, {30, 5, 1}}) {
        headless::move(p.x, p.y);
        EXPECT_EQ(button.hit(), p.hit) << p.x << "," << p.y;
    }
}

TEST_F(GuiTest, LongLabelsAndItemsAreCutToTheirFields) {
    Gmenubutton button;
    button.init(10, 0, BLUE, WHITE, WHITE, BLUE, "a label far longer than nineteen");
    // The label field keeps 19 characters and its terminator.
    EXPECT_EQ(std::strlen(button.label), 19u);
    char items[80][10];
    // With no terminator anywhere, init() has to stop at the row length by itself; a copy that
    // looked for the end of the text would run on through the following rows. Nine characters and
    // an added terminator fill a row of 10.
    std::memset(items, 'x', sizeof items);  // no terminators at all
    Gmenu menu;
    menu.init(10, 11, 3, items);
    EXPECT_EQ(std::strlen(menu.items[3]), 9u);
}

}  // namespace
