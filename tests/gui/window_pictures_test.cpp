// Whole pictures of the colour swatches and close box, a window, and a form of text fields,
// compared with the expected PNGs in golden/ (support/golden.h says how to accept a
// deliberate change).
#include <string>

#include "gui_fixture.h"
#include "support/golden.h"

namespace {

class WindowPictures : public gui_test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        setfillstyle(SOLID_FILL, LIGHTGRAY);
        bar(0, 0, getmaxx(), getmaxy());
    }
};

// The top-left width x height pixels of the visible page against golden/<name>.png.
void expect_golden_picture(const std::string& name, int width, int height) {
    snapshot::Image page = golden::visible_page();
    snapshot::Image corner;
    corner.width = width;
    corner.height = height;
    for (int y = 0; y < height; ++y) {
        auto row = page.rgb.begin() + 3 * static_cast<std::ptrdiff_t>(y) * page.width;
        corner.rgb.insert(corner.rgb.end(), row, row + 3 * width);
    }
    EXPECT_TRUE(golden::matches(golden::path(name), corner));
}

TEST_F(WindowPictures, SwatchesAndACloseBox) {
    const int colours[] = {BLACK, BLUE, GREEN, RED, YELLOW, WHITE};
    Colorbutton swatches[6];
    for (int i = 0; i < 6; ++i) {
        swatches[i].init(10 + 20 * i, 10, 15, 15, colours[i]);
        swatches[i].show(i == 2 ? WHITE : BLACK);
    }
    Closebutton close;
    close.init(140, 10, 15, 15, LIGHTGRAY);
    close.show();
    expect_golden_picture("swatches", 170, 35);
}

TEST_F(WindowPictures, AWindowOverAPattern) {
    for (int y = 0; y < 140; ++y) {
        for (int x = 0; x < 240; ++x) putpixel(x, y, (x / 8 + y / 8) % 2 ? WHITE : CYAN);
    }
    Gwindow w;
    w.init(20, 15, 200, 110, 0, WHITE, WHITE, BLUE, "Notes");
    w.show();
    expect_golden_picture("window", 240, 140);
}

TEST_F(WindowPictures, AFormOfThreeTextFields) {
    Gstring name, age, pet;
    name.init(60, 20, 12, 1);
    age.init(60, 45, 12, 0);
    pet.init(60, 70, 12, 0);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setcolor(BLACK);
    outtextxy(10, 20, "Name");
    outtextxy(10, 45, "Age");
    outtextxy(10, 70, "Pet");
    name.preset("SAM");
    age.preset("7");
    pet.setincolors(WHITE, BLUE);
    pet.preset("Tig");
    name.show();
    age.show();
    pet.show();
    pet.showcurs();
    expect_golden_picture("text_fields", 170, 90);
}

}  // namespace
