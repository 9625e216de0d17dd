// Whole pictures of the buttons, check boxes, radio buttons and the OK box, compared with
// the expected PNGs in golden/ (support/golden.h says how to accept a deliberate change).
#include <string>

#include "gui_fixture.h"
#include "picture_files.h"
#include "support/golden.h"

namespace {

using gui_test::GuiTest;
using gui_test::ScratchDir;

class WidgetPictures : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        setfillstyle(SOLID_FILL, LIGHTGRAY);
        bar(0, 0, getmaxx(), getmaxy());
    }
    ScratchDir dir_;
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

// A green "play" triangle on white, in a black frame.
int play_picture(int i, int j) {
    if (i == 0 || j == 0 || i == 19 || j == 19) return BLACK;
    int half = j < 10 ? j - 3 : 16 - j;
    return i >= 6 && i - 6 <= half && j >= 3 && j <= 16 ? GREEN : WHITE;
}

TEST_F(WidgetPictures, RaisedAndPressedButtons) {
    gui_test::write_file("play.btn", gui_test::planar_block(20, 20, play_picture));
    Button ok, cancel, play, played;
    ok.init(10, 10, "  OK  ", 0);
    cancel.init(80, 10, "CANCEL", 0);
    play.init(150, 8, "play", 1);
    played.init(184, 8, "play", 1);
    ok.show();
    cancel.press();
    play.show();
    played.press();
    expect_golden_picture("buttons", 220, 40);
}

TEST_F(WidgetPictures, CheckedAndUncheckedBoxes) {
    Gcheckbox sound, music;
    sound.init(10, 10, "Sound");
    music.init(10, 30, "Music");
    sound.show();
    music.show();
    music.check();
    expect_golden_picture("checkboxes", 100, 50);
}

TEST_F(WidgetPictures, CheckedAndUncheckedRadioButtons) {
    Gradio slow, fast;
    slow.init(10, 10, "Slow");
    fast.init(10, 30, "Fast");
    slow.show();
    fast.show();
    fast.check();
    expect_golden_picture("radios", 100, 50);
}

TEST_F(WidgetPictures, AShownOkBox) {
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 240; ++x) putpixel(x, y, (x / 8 + y / 8) % 2 ? WHITE : CYAN);
    }
    OKbox box;
    box.init(20, 20, "Start a new turn?");
    headless::at(headless::now_us() + 100000, [] {
        expect_golden_picture("okbox", 240, 100);
        headless::key(13, 0x1C);
    });
    EXPECT_EQ(box.show(), 1);
}

}  // namespace
