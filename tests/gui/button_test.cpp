// Buttons: sizes in every mode, the raised and pressed looks, the hit area, pressed(), and
// the button picture file with its damaged forms.
#include <algorithm>
#include <string>

#include "gui_fixture.h"
#include "picture_files.h"

namespace {

using gui_test::GuiTest;
using gui_test::ScratchDir;
using gui_test::test_pattern;

// Drives Button from outside and checks what it leaves on the screen, in its fields, on the heap
// and on standard error. Each test starts on a solid blue ground, so a pixel the button draws in
// another colour stands out when read back with getpixel. A button is first given its place and
// content by init, then drawn by show or press, while hit and pressed are tried with a simulated
// mouse and clock. The helpers turn pixels into comparable facts: the extent of a colour, a
// picture matched pixel by pixel, or the place where a label's ink should fall. Screen mode, text
// style, fill style and viewport are shared drawing state, so the order of calls matters.
class ButtonTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        ground();
    }
    // Covers the current mode's full size, so a test that changes the mode has to call it again
    // before it draws.
    static void ground() {
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, getmaxx(), getmaxy());
    }
    // Belongs to the fixture, so it exists before SetUp runs and lasts until the test is over. The
    // picture files are written under bare names, without a directory.
    ScratchDir dir_;
};

struct Box {
    // The limits start inside out, so the first matching pixel replaces all four. An area without
    // the colour keeps 10000, 10000, -1, -1.
    int left = 10000, top = 10000, right = -1, bottom = -1;
    bool operator==(const Box&) const = default;
};

// Where `colour` occurs inside the rectangle.
Box extent_of(int colour, int left, int top, int right, int bottom) {
    Box box;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (static_cast<int>(getpixel(x, y)) != colour) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// The colour function gets coordinates relative to the picture, not the screen. A mismatch ends
// this helper at the first wrong pixel, but the calling test carries on, because ASSERT_EQ returns
// from the function it stands in.
void expect_picture(int x, int y, int w, int h, const gui_test::Colouring& colour) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            ASSERT_EQ(static_cast<int>(getpixel(x + i, y + j)), colour(i, j))
                << "picture pixel " << i << "," << j;
        }
    }
}

int placeholder_at(int i, int j, int w, int h) {
    int column = (j * (w - 1) + (h - 1) / 2) / (h - 1);
    return (i == column || i == w - 1 - column) ? DARKGRAY : LIGHTGRAY;
}

// Where the default font at size 1 puts the ink of `text` centred on (cx, cy), drawn in a
// corner of the screen that the tests leave alone and wiped again.
Box reference_label(const char* text, int cx, int cy) {
    // These settings stay in force after the return, as does the blue fill style set below. A
    // caller that tests the button under another text style must draw the button first.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(BLACK);
    outtextxy(500, 400, text);
    Box at = extent_of(BLACK, 400, 350, 600, 450);
    setfillstyle(SOLID_FILL, BLUE);
    bar(400, 350, 600, 450);
    // Shifts the measured ink from the trial centre to the wanted one. For centre (129, 60) the
    // columns drop by 371 and the rows by 340.
    return Box{at.left + cx - 500, at.top + cy - 400, at.right + cx - 500, at.bottom + cy - 400};
}

void write_btn(const std::string& base, const std::vector<uint8_t>& bytes) {
    gui_test::write_file(base + ".btn", bytes);
}

TEST_F(ButtonTest, SizesInEveryMode) {
    struct Mode {
        const char* name;
        // A pointer to the member function that enters the mode, so one loop can run them all; it
        // is called on a temporary Screen.
        int (Screen::*enter)();
        // The button adds two edge pixels on each side of its face: 20 + 4 = 24 normally, and 16 +
        // 4 = 20 in the 320-wide mode, where the face is lower. The width stays 24 in both.
        int picture_height;
        bool planar;
    } modes[] = {
        {"640 x 480", &Screen::VGA_480_16, 24, true},
        {"640 x 350", &Screen::VGA_350_16, 24, true},
        {"640 x 200", &Screen::VGA_200_16, 24, true},
        {"320 x 200", &Screen::VGA_200_256, 20, false},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        (Screen().*m.enter)();
        // The block layout has to suit the mode just entered: planar for 16 colours, linear for
        // 256. The same file is overwritten on each pass.
        write_btn("plus", m.planar ? gui_test::planar_block(20, 20, test_pattern)
                                   : gui_test::linear_block(20, 20, test_pattern));
        Button picture;
        picture.init(10, 10, "plus", 1);
        EXPECT_EQ(picture.width, 24);
        EXPECT_EQ(picture.height, m.picture_height);
        Button text;
        text.init(10, 40, "  OK  ", 0);
        EXPECT_EQ(text.width, 58);   // textwidth 48 + 10
        EXPECT_EQ(text.height, 20);  // textheight 8 + 12
    }
}

TEST_F(ButtonTest, InitPlacesThroughTheViewportAndLeavesTextCentred) {
    // init takes coordinates relative to this viewport and stores screen coordinates: 100 + 10 =
    // 110 and 50 + 20 = 70.
    setviewport(100, 50, 300, 200, 1);
    Button button;
    button.init(10, 20, "Go", 0);
    EXPECT_EQ(button.x, 110);
    EXPECT_EQ(button.y, 70);
    EXPECT_EQ(button.viewport.left, 100);
    EXPECT_EQ(button.viewport.top, 50);
    EXPECT_STREQ(button.label, "Go");
    EXPECT_EQ(button.has_picture, 0);
    EXPECT_EQ(button.picture, nullptr);
    textsettingstype settings;
    gettextsettings(&settings);
    EXPECT_EQ(settings.horiz, CENTER_TEXT);
    EXPECT_EQ(settings.vert, CENTER_TEXT);
    // Back to the full screen, so that (110, 70) below means the button's own corner on the
    // screen.
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    EXPECT_EQ(getpixel(110, 70), static_cast<unsigned>(BLUE));  // nothing drawn
}

TEST_F(ButtonTest, RaisedAndPressedEdges) {
    Button button;
    button.init(100, 50, "  OK  ", 0);  // 58 x 20: columns 100-157, rows 50-69
    // One table serves both states, so each position is checked for the change or for staying as
    // it was.
    struct Pixel {
        int x, y, raised, pressed;
    } pixels[] = {
        {100, 50, WHITE, BLACK},         // top-left corner
        {156, 50, WHITE, BLACK},         // top edge
        {157, 50, DARKGRAY, BLACK},      // top-right corner: dark drawn last / black top
        {100, 69, DARKGRAY, BLACK},      // bottom-left corner
        {100, 60, WHITE, BLACK},         // left edge
        {101, 60, WHITE, DARKGRAY},      // inner left edge
        {130, 51, WHITE, DARKGRAY},      // inner top edge
        {157, 60, DARKGRAY, DARKGRAY},   // right edge
        {156, 60, DARKGRAY, LIGHTGRAY},  // inner right edge, covered by the pressed face
        {130, 69, DARKGRAY, DARKGRAY},   // bottom edge
        {130, 68, DARKGRAY, LIGHTGRAY},  // inner bottom edge, covered by the pressed face
        {101, 68, DARKGRAY, DARKGRAY},  {102, 52, LIGHTGRAY, LIGHTGRAY},  // the face
        {158, 60, BLUE, BLUE},                                            // outside
        {130, 70, BLUE, BLUE},
    };
    button.show();
    for (const Pixel& p : pixels) {
        EXPECT_EQ(static_cast<int>(getpixel(p.x, p.y)), p.raised) << "raised " << p.x << "," << p.y;
    }
    // Searches the face without its two-pixel edge: columns 102 to 155, rows 52 to 67. The label's
    // centre is x + width - width / 2 = 100 + 58 - 29 = 129, and likewise 50 + 20 - 10 = 60.
    Box raised_label = extent_of(BLACK, 102, 52, 155, 67);
    EXPECT_EQ(raised_label, reference_label("  OK  ", 129, 60));
    button.press();
    for (const Pixel& p : pixels) {
        EXPECT_EQ(static_cast<int>(getpixel(p.x, p.y)), p.pressed)
            << "pressed " << p.x << "," << p.y;
    }
    // The label moves one pixel right and down, and nothing of it stays behind.
    Box pressed_label = extent_of(BLACK, 102, 52, 156, 68);
    EXPECT_EQ(pressed_label, (Box{raised_label.left + 1, raised_label.top + 1,
                                  raised_label.right + 1, raised_label.bottom + 1}));
    // Going back to raised must also wipe the shifted label. The search keeps the larger pressed
    // area, so ink left in column 156 or row 68 would widen the box.
    button.show();
    EXPECT_EQ(extent_of(BLACK, 102, 52, 156, 68), raised_label);
}

TEST_F(ButtonTest, AnotherTextStyleSizesTheButtonButTheLabelIsDrawnAtSizeOne) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    Button button;
    button.init(100, 50, "  OK  ", 0);
    // Size 2 doubles the text to 96 x 16, and the usual margins of 10 and 12 are added.
    EXPECT_EQ(button.width, 106);
    EXPECT_EQ(button.height, 28);
    // Must come before reference_label, which sets size 1 itself; otherwise the test would not
    // show that the button chooses that size.
    button.show();
    // Centred on (x + width - width / 2, y + height - height / 2) = (153, 64), at size 1.
    EXPECT_EQ(extent_of(BLACK, 102, 52, 201, 75), reference_label("  OK  ", 153, 64));
}

TEST_F(ButtonTest, HitLeavesOutTheLastColumnAndRow) {
    Button button;
    button.init(100, 50, "  OK  ", 0);
    struct Probe {
        int x, y, hit;
    } probes[] = {
        {100, 50, 1}, {156, 68, 1}, {157, 50, 0}, {100, 69, 0},
        {99, 50, 0},  {100, 49, 0}, {156, 50, 1}, {100, 68, 1},
    };
    for (const Probe& p : probes) {
        // hit answers from the pointer's position, and the button need not have been shown. The
        // last column is 100 + 58 - 1 = 157 and the last row 50 + 20 - 1 = 69; both answer 0.
        headless::move(p.x, p.y);
        EXPECT_EQ(button.hit(), p.hit) << p.x << "," << p.y;
    }
}

TEST_F(ButtonTest, PressedWaitsForTheReleaseAndTellsWhereItWentDown) {
    Button button;
    button.init(100, 50, "  OK  ", 0);
    headless::move(120, 60);
    uint64_t start = headless::now_us();
    EXPECT_EQ(button.pressed(), 0);  // button up: at once
    EXPECT_LT(headless::now_us() - start, 10000u);

    struct Case {
        int x, y, result;
    } cases[] = {{120, 60, 1}, {156, 68, 1}, {157, 60, 0}, {300, 300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        headless::move(c.x, c.y);
        headless::press(1);
        // The release has to be queued before the call, because pressed does not return while the
        // button is down and nothing else here would lift it.
        headless::after(300000, [] { headless::release(1); });
        start = headless::now_us();
        EXPECT_EQ(button.pressed(), c.result);
        // Holds for the misses too: a press outside the button is also waited out before 0 is
        // returned.
        EXPECT_GE(headless::now_us() - start, 300000u);
        EXPECT_EQ(the_mouse.LBP(), 0);
    }
}

TEST_F(ButtonTest, PictureIsDrawnInsideTheEdgeAndOneFurtherWhenPressed) {
    // In the 320-wide mode the face is 20 x 16: the edge is drawn over the picture's last rows.
    struct Mode {
        const char* name;
        int (Screen::*enter)();
        bool planar;
        int face_height;
    } modes[] = {{"640 x 480", &Screen::VGA_480_16, true, 20},
                 {"320 x 200", &Screen::VGA_200_256, false, 16}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        (Screen().*m.enter)();
        ground();
        auto block = m.planar ? gui_test::planar_block(20, 20, test_pattern)
                              : gui_test::linear_block(20, 20, test_pattern);
        write_btn("plus", block);
        // Standard error is captured around init, where the file is read; a good file must produce
        // no message.
        testing::internal::CaptureStderr();
        Button button;
        button.init(100, 50, "plus", 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(button.picture, nullptr);
        EXPECT_EQ(heap::bytes_after(button.picture), m.planar ? 246 : 486);
        button.show();
        // The picture starts two pixels in from the corner (100, 50). The rows compared stop at
        // the face height, so in the 320-wide mode rows 16 to 19 of the picture are left out.
        expect_picture(102, 52, 20, m.face_height, test_pattern);
        EXPECT_EQ(getpixel(100, 50), static_cast<unsigned>(WHITE));
        button.press();
        expect_picture(103, 53, 20, m.face_height, test_pattern);
        // The picture has moved away from this pixel, so the bare face must show here instead of
        // the old picture.
        EXPECT_EQ(getpixel(102, 52), static_cast<unsigned>(LIGHTGRAY));
        EXPECT_EQ(getpixel(100, 50), static_cast<unsigned>(BLACK));
    }

    // The block's own header sets the drawn size: a 12 x 8 picture is drawn 12 x 8.
    Screen().VGA_480_16();
    ground();
    write_btn("small", gui_test::planar_block(12, 8, test_pattern));
    testing::internal::CaptureStderr();
    Button small;
    small.init(100, 50, "small", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    small.show();
    expect_picture(102, 52, 12, 8, test_pattern);
    // The picture fills columns 102 to 113 and rows 52 to 59, so column 114 and row 60 are the
    // first beyond it and must show the face.
    EXPECT_EQ(getpixel(114, 52), static_cast<unsigned>(LIGHTGRAY));
    EXPECT_EQ(getpixel(102, 60), static_cast<unsigned>(LIGHTGRAY));
}

TEST_F(ButtonTest, DamagedPictureFilesGiveAPlaceholderAndOneLineOnStandardError) {
    auto good = gui_test::planar_block(20, 20, test_pattern);  // 246 bytes
    auto short_data = good;
    // A row of 20 pixels takes 3 bytes in each of 4 planes, so 20 rows need 240 bytes, plus 4 for
    // the two size words. This file is one byte short of that.
    short_data.resize(243);  // the pixels need 244
    std::vector<uint8_t> empty;
    std::vector<uint8_t> header_only(good.begin(), good.begin() + 3);
    // The size words hold width and height less one, so 20 means 21. The data is still 246 bytes,
    // too few for 21 x 21 as well, yet the expected message is about the size: that check has to
    // come before the one for length.
    auto too_big = good;
    gui_test::put_word(too_big, 0, 20);  // 21 x 21: 256 bytes
    gui_test::put_word(too_big, 2, 20);
    auto whole_screen = good;
    gui_test::put_word(whole_screen, 0, 639);
    gui_test::put_word(whole_screen, 2, 479);
    // Complete and undamaged, so it is refused for its size alone.
    auto icon = gui_test::planar_block(32, 32, test_pattern);
    struct Case {
        const char* base;
        const std::vector<uint8_t>* content;  // null: no file
        std::string message;
    } cases[] = {
        {"plus", nullptr, "sumbuddy: plus.btn: file not found\n"},
        {"empty", &empty, "sumbuddy: empty.btn: is 0 bytes, too short for a picture\n"},
        {"three", &header_only, "sumbuddy: three.btn: is 3 bytes, too short for a picture\n"},
        {"short", &short_data,
         "sumbuddy: short.btn: is 243 bytes, the 20 x 20 picture it holds needs 244\n"},
        {"big", &too_big,
         "sumbuddy: big.btn: holds a 21 x 21 picture, larger than a 20 x 20 button picture\n"},
        {"screen", &whole_screen,
         "sumbuddy: screen.btn: holds a 640 x 480 picture, larger than a 20 x 20 button "
         "picture\n"},
        {"icon", &icon,
         "sumbuddy: icon.btn: holds a 32 x 32 picture, larger than a 20 x 20 button picture\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        // A null content leaves the file unwritten, while the empty vector makes a file of 0
        // bytes; the two give different messages. The first case relies on plus.btn not having
        // been written earlier in this test.
        if (c.content != nullptr) write_btn(c.base, *c.content);
        testing::internal::CaptureStderr();
        Button button;
        button.init(100, 50, c.base, 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        // A refused file still leaves the button with a picture, the placeholder, which show then
        // draws like any other.
        ASSERT_NE(button.picture, nullptr);
        button.show();
        expect_picture(102, 52, 20, 20, [](int i, int j) { return placeholder_at(i, j, 20, 20); });
        EXPECT_EQ(getpixel(100, 50), static_cast<unsigned>(WHITE));
    }

    // In the 320-wide mode the placeholder fits the 20 x 16 face.
    Screen().VGA_200_256();
    ground();
    testing::internal::CaptureStderr();
    Button narrow;
    narrow.init(100, 50, "none", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "sumbuddy: none.btn: file not found\n");
    narrow.show();
    // The diagonals are fitted to 16 rows, not cut off from the 20-row form, so they still reach
    // the corners of the face.
    expect_picture(102, 52, 20, 16, [](int i, int j) { return placeholder_at(i, j, 20, 16); });
    EXPECT_EQ(getpixel(102, 69), static_cast<unsigned>(DARKGRAY));  // the bottom edge
}

TEST_F(ButtonTest, LongNamesAndLabelsAreCutToTheirBuffers) {
    auto good = gui_test::planar_block(20, 20, test_pattern);
    write_btn("ninechars", good);
    testing::internal::CaptureStderr();
    Button nine;
    nine.init(100, 50, "ninechars", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    nine.show();
    expect_picture(102, 52, 20, 20, test_pattern);

    // Ten characters: the name is cut to nine, and that file is read.
    ground();
    testing::internal::CaptureStderr();
    Button ten;
    // The message names the file actually read and quotes the full name asked for. The screen was
    // repainted beforehand, so the picture checked below cannot be left over from the first
    // button.
    ten.init(100, 50, "ninecharsX", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "sumbuddy: ninechars.btn: name \"ninecharsX\" cut to 9 characters\n");
    ten.show();
    expect_picture(102, 52, 20, 20, test_pattern);

    const std::string caption(60, 'W');
    Button text;
    text.init(0, 100, caption.c_str(), 0);
    EXPECT_EQ(std::string(text.label), caption.substr(0, 39));
    // The width follows the 39 characters kept, 322 pixels, not the 60 given, which would make
    // 490.
    EXPECT_EQ(text.width, 39 * 8 + 10);
}

TEST_F(ButtonTest, NoMemoryForThePictureLeavesAnEmptyFace) {
    write_btn("plus", gui_test::planar_block(20, 20, test_pattern));
    // Leaves about 16 bytes, far fewer than the picture needs. The file itself is good and already
    // written, so the failure comes from memory and not from reading.
    void* hog = farmalloc(farcoreleft() - 16);
    ASSERT_NE(hog, nullptr);
    testing::internal::CaptureStderr();
    Button button;
    button.init(100, 50, "plus", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "sumbuddy: plus.btn: no memory for the picture\n");
    EXPECT_EQ(button.picture, nullptr);
    // Both ways of drawing must cope with a null picture.
    button.show();
    button.press();
    // The button keeps its 24 x 24 size without a picture. The pressed face runs from 102 to 100 +
    // 24 - 2 = 122, and from row 52 to 72 in the same way; the wider search would catch grey drawn
    // further right.
    EXPECT_EQ(extent_of(LIGHTGRAY, 101, 51, 156, 72), (Box{102, 52, 122, 72}));
    farfree(hog);
}

}  // namespace
