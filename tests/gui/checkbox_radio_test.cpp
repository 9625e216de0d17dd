// Check boxes and radio buttons: size and hit area, the cross and the dot, and which of
// them show draws again.
#include <string>

#include "gui_fixture.h"

namespace {

using gui_test::GuiTest;

constexpr int bx = 100;  // every box of these tests sits here
constexpr int by = 50;

class CheckboxTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, getmaxx(), getmaxy());
    }
};

int at(int dx, int dy) {
    return static_cast<int>(getpixel(bx + dx, by + dy));
}

// The square's inside, columns and rows 1 to 9: how many pixels are black.
int black_inside() {
    int n = 0;
    for (int j = 1; j <= 9; ++j) {
        for (int i = 1; i <= 9; ++i) n += at(i, j) == BLACK;
    }
    return n;
}

bool on_cross(int i, int j) {
    return (i == j && i >= 1) || i + j == 9;
}

void expect_square_edges() {
    for (int k = 0; k <= 10; ++k) {
        EXPECT_EQ(at(k, 0), k == 10 ? WHITE : BLACK) << "top " << k;
        EXPECT_EQ(at(0, k), k == 10 ? WHITE : BLACK) << "left " << k;
        EXPECT_EQ(at(k, 10), WHITE) << "bottom " << k;
        EXPECT_EQ(at(10, k), WHITE) << "right " << k;
    }
}

TEST_F(CheckboxTest, WidthAndHitAreaIncludeTheLabel) {
    Gcheckbox box;
    box.init(bx, by, "Sound");
    EXPECT_EQ(box.width, 65);  // textwidth 40 + 25
    EXPECT_EQ(box.is_checked(), 0);
    ASSERT_NE(box.label, nullptr);
    EXPECT_STREQ(box.label, "Sound");
    EXPECT_EQ(at(0, 0), BLUE);  // init draws nothing
    struct Probe {
        int dx, dy, hit;
    } probes[] = {{0, 0, 1},  {65, 10, 1}, {40, 5, 1},  {66, 5, 0},
                  {-1, 5, 0}, {30, 11, 0}, {30, -1, 0}, {65, 0, 1}};
    for (const Probe& p : probes) {
        headless::move(bx + p.dx, by + p.dy);
        EXPECT_EQ(box.hit(), p.hit) << p.dx << "," << p.dy;
    }

    // The radio button measures and hits the same way.
    Gradio radio;
    radio.init(bx, by, "Sound");
    EXPECT_EQ(radio.width, 65);
    headless::move(bx + 66, by);
    EXPECT_EQ(radio.hit(), 0);
    headless::move(bx + 65, by);
    EXPECT_EQ(radio.hit(), 1);
}

TEST_F(CheckboxTest, CheckDrawsTheCrossUncheckClearsTheInsideAndShowRedrawsIt) {
    Gcheckbox box;
    box.init(bx, by, "Sound");
    box.show();
    expect_square_edges();
    EXPECT_EQ(black_inside(), 0);
    EXPECT_EQ(at(65, 10), LIGHTGRAY);
    EXPECT_EQ(at(66, 5), BLUE);
    EXPECT_EQ(at(5, 11), BLUE);
    bool label_ink = false;
    for (int i = 15; i < 55; ++i) label_ink |= at(i, 5) == BLACK;
    EXPECT_TRUE(label_ink);

    box.check();
    EXPECT_EQ(box.is_checked(), 1);
    for (int j = 1; j <= 9; ++j) {
        for (int i = 1; i <= 9; ++i) {
            EXPECT_EQ(at(i, j), on_cross(i, j) ? BLACK : LIGHTGRAY) << i << "," << j;
        }
    }
    expect_square_edges();

    box.uncheck();
    EXPECT_EQ(box.is_checked(), 0);
    EXPECT_EQ(black_inside(), 0);
    expect_square_edges();

    // show takes the cross from `checked`.
    box.check();
    box.show();
    EXPECT_EQ(black_inside(), 17);
    box.uncheck();
    box.show();
    EXPECT_EQ(black_inside(), 0);
}

TEST_F(CheckboxTest, RadioShowNeverDrawsTheDotCheckAndUncheckDo) {
    Gradio radio;
    radio.init(bx, by, "Fast");
    radio.show();
    // The ring: dark upper-left half, light lower-right half.
    EXPECT_EQ(at(5, 0), BLACK);
    EXPECT_EQ(at(0, 5), BLACK);
    EXPECT_EQ(at(5, 10), WHITE);
    EXPECT_EQ(at(10, 5), WHITE);
    EXPECT_EQ(at(5, 5), LIGHTGRAY);
    EXPECT_EQ(at(0, 0), LIGHTGRAY);  // no square

    radio.check();
    EXPECT_EQ(radio.is_checked(), 1);
    EXPECT_EQ(at(5, 5), DARKGRAY);
    EXPECT_EQ(at(5, 0), BLACK);

    radio.show();  // checked, but the dot is not drawn again
    EXPECT_EQ(radio.is_checked(), 1);
    EXPECT_EQ(at(5, 5), LIGHTGRAY);

    radio.check();
    radio.uncheck();
    EXPECT_EQ(radio.is_checked(), 0);
    for (int j = 2; j <= 8; ++j) {
        for (int i = 2; i <= 8; ++i) EXPECT_EQ(at(i, j), LIGHTGRAY) << i << "," << j;
    }
    EXPECT_EQ(at(5, 0), BLACK);
    EXPECT_EQ(at(5, 10), WHITE);
}

TEST_F(CheckboxTest, EachBoxOwnsACopyOfItsLabel) {
    std::string text = "Music";
    unsigned long free_before = farcoreleft();
    {
        Gcheckbox box;
        box.init(bx, by, text.c_str());
        text[0] = 'X';
        EXPECT_STREQ(box.label, "Music");
        box.init(bx, by, "Noise");  // a second init gives the first copy back
        EXPECT_STREQ(box.label, "Noise");
        EXPECT_LT(farcoreleft(), free_before);
    }
    EXPECT_EQ(farcoreleft(), free_before);
}

}  // namespace
