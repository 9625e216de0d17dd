// Icons: the picture file, the frame, the pressed picture, the hit box and damaged files.
#include <algorithm>
#include <string>

#include "gui/data_file.h"

#include "gui_fixture.h"
#include "picture_files.h"

namespace {

using gui_test::GuiTest;
using gui_test::ScratchDir;
using gui_test::test_pattern;

// Checks icons by writing small picture files, loading them with init() and reading the drawn
// pixels back. The fixture gives each test a scratch directory as current folder and a light grey
// screen, so file names can be relative and the black frame stands out. Messages on standard error
// are captured around init(), because that is where a picture is accepted or replaced by a
// placeholder. expect_picture() compares the result with a colour function, be it the test
// pattern, its inverse or the placeholder cross. Mouse tests script the pointer and button before
// asking the icon.
class IconTest : public GuiTest {
  protected:
    // The base SetUp() must come first: it selects the graphics mode that bar() and getmaxx() work
    // in.
    void SetUp() override {
        GuiTest::SetUp();
        setfillstyle(SOLID_FILL, LIGHTGRAY);
        bar(0, 0, getmaxx(), getmaxy());
    }
    // Constructed with the fixture, before SetUp(), so the directory is current by the time a test
    // writes its files; its destructor restores the old one.
    ScratchDir dir_;
};

// Takes picture coordinates from the top left corner (x, y), inside the frame. The ASSERT leaves
// only this helper at the first wrong pixel; the calling test goes on.
void expect_picture(int x, int y, int w, int h, const gui_test::Colouring& colour) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            ASSERT_EQ(static_cast<int>(getpixel(x + i, y + j)), colour(i, j))
                << "picture pixel " << i << "," << j;
        }
    }
}

// What the placeholder looks like: light grey with a dark grey diagonal cross.
int placeholder_at(int i, int j, int w, int h) {
    // Scales row j to a column, with half the divisor added for rounding. In a 20 x 16 picture row
    // 0 gives 0, row 8 gives (152 + 7) / 15 = 10 and row 15 gives 19; in a 32 x 32 one the column
    // equals the row. h must be greater than 1, or this divides by zero.
    int column = (j * (w - 1) + (h - 1) / 2) / (h - 1);
    return (i == column || i == w - 1 - column) ? DARKGRAY : LIGHTGRAY;
}

TEST_F(IconTest, ShowDrawsFrameAndPictureAndChooseInvertsOnlyThePicture) {
    gui_test::write_file(
        "plus.icn", gui_test::icon_file_640(0, {gui_test::planar_block(32, 32, test_pattern)}));
    testing::internal::CaptureStderr();
    Icon icon;
    icon.init(250, 216, "plus");
    // Silence means that the file was accepted; a refused one leaves a line here.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(icon.x, 250);
    EXPECT_EQ(icon.y, 216);
    EXPECT_EQ(getpixel(250, 216), static_cast<unsigned>(LIGHTGRAY));  // init draws nothing

    icon.show();
    EXPECT_EQ(icon.ispressed(), 0);
    // The frame lies one pixel outside the 32 x 32 picture: columns 249 and 282, rows 215 and 248.
    // The next pixel outward must still be light grey, which pins its thickness to one.
    for (int i = 249; i <= 282; ++i) {
        EXPECT_EQ(getpixel(i, 215), static_cast<unsigned>(BLACK)) << i;
        EXPECT_EQ(getpixel(i, 248), static_cast<unsigned>(BLACK)) << i;
        EXPECT_EQ(getpixel(i, 214), static_cast<unsigned>(LIGHTGRAY)) << i;
        EXPECT_EQ(getpixel(i, 249), static_cast<unsigned>(LIGHTGRAY)) << i;
    }
    for (int j = 215; j <= 248; ++j) {
        EXPECT_EQ(getpixel(249, j), static_cast<unsigned>(BLACK)) << j;
        EXPECT_EQ(getpixel(282, j), static_cast<unsigned>(BLACK)) << j;
        EXPECT_EQ(getpixel(248, j), static_cast<unsigned>(LIGHTGRAY)) << j;
        EXPECT_EQ(getpixel(283, j), static_cast<unsigned>(LIGHTGRAY)) << j;
    }
    expect_picture(250, 216, 32, 32, test_pattern);

    icon.choose();
    EXPECT_EQ(icon.ispressed(), 1);
    // 15 - c flips all four colour bits, so colour 4 becomes 11. The frame corners checked next
    // would turn white if the inversion reached them.
    expect_picture(250, 216, 32, 32, [](int i, int j) { return 15 - test_pattern(i, j); });
    EXPECT_EQ(getpixel(249, 215), static_cast<unsigned>(BLACK));
    EXPECT_EQ(getpixel(282, 248), static_cast<unsigned>(BLACK));

    // Showing a chosen icon also raises it again: the flag is cleared and the picture returns to
    // its own colours.
    icon.show();
    EXPECT_EQ(icon.ispressed(), 0);
    expect_picture(250, 216, 32, 32, test_pattern);
}

TEST_F(IconTest, HitBoxDependsOnTheModesWidth) {
    gui_test::write_file(
        "plus.icn", gui_test::icon_file_640(0, {gui_test::planar_block(32, 32, test_pattern)}));
    Icon wide;
    wide.init(250, 216, "plus");
    struct Probe {
        int x, y, hit;
    };
    // The probes fix the box at x 248 to 281 and y 214 to 247, that is from 2 before the corner to
    // 31 after it. It takes in the left and top frame lines but not the right and bottom ones at
    // 282 and 248.
    for (Probe p : {Probe{248, 214, 1},
                    {281, 247, 1},
                    {250, 216, 1},
                    {247, 216, 0},
                    {282, 216, 0},
                    {250, 248, 0},
                    {250, 213, 0}}) {
        headless::move(p.x, p.y);
        EXPECT_EQ(wide.hit(), p.hit) << p.x << "," << p.y;
    }

    // 320 x 200: no leading word, 20 x 16 pictures, the driver's x doubled.
    Screen().VGA_200_256();
    gui_test::write_file("small.icn", gui_test::linear_block(20, 16, test_pattern));
    testing::internal::CaptureStderr();
    Icon narrow;
    narrow.init(100, 50, "small");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    narrow.show();
    expect_picture(100, 50, 20, 16, test_pattern);
    EXPECT_EQ(getpixel(99, 49), static_cast<unsigned>(BLACK));
    EXPECT_EQ(getpixel(120, 66), static_cast<unsigned>(BLACK));
    // Here the box runs from 98 to 120 and from 48 to 65, so unlike in the wide mode the right
    // frame column, 120, counts as a hit.
    for (Probe p : {Probe{120, 65, 1}, {98, 48, 1}, {121, 65, 0}, {120, 66, 0}, {97, 50, 0}}) {
        // The driver still counts 640 columns: picture column 120 is reached by moving to 240,
        // while rows are passed unchanged.
        headless::move(2 * p.x, p.y);
        EXPECT_EQ(narrow.hit(), p.hit) << p.x << "," << p.y;
    }
}

TEST_F(IconTest, ClickedWaitsForTheReleaseAndTellsWhereItWasPressed) {
    gui_test::write_file(
        "plus.icn", gui_test::icon_file_640(0, {gui_test::planar_block(32, 32, test_pattern)}));
    Icon icon;
    icon.init(250, 216, "plus");

    headless::move(260, 230);
    uint64_t start = headless::now_us();
    EXPECT_EQ(icon.clicked(), 0);  // button up: at once
    EXPECT_LT(headless::now_us() - start, 10000u);

    struct Case {
        int x, y, result;
    } cases[] = {{260, 230, 1}, {248, 214, 1}, {400, 230, 0}, {247, 230, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        headless::move(c.x, c.y);
        headless::press(1);
        // The release is queued before clicked() is called, since that call holds the test until
        // the button comes up.
        headless::after(300000, [] { headless::release(1); });
        start = headless::now_us();
        EXPECT_EQ(icon.clicked(), c.result);
        // Misses are held to the same wait as hits: the call may not return before the release 0.3
        // seconds later, whatever its result.
        EXPECT_GE(headless::now_us() - start, 300000u);
        EXPECT_EQ(the_mouse.LBP(), 0);
    }
}

TEST_F(IconTest, DamagedPictureFilesGiveAPlaceholderAndOneLineOnStandardError) {
    auto good = gui_test::icon_file_640(0, {gui_test::planar_block(32, 32, test_pattern)});
    auto one_short = good;
    one_short.pop_back();
    const std::vector<uint8_t> empty;
    const std::vector<uint8_t> one_byte{0};
    // Offsets 2 and 4 hold width and height less one, so 639 and 479 announce 640 x 480. The
    // length stays at the right 520 bytes, so only a check of the stored size can refuse this
    // file.
    auto full_screen = good;
    gui_test::put_word(full_screen, 2, 639);
    gui_test::put_word(full_screen, 4, 479);
    struct Case {
        const char* base;
        const std::vector<uint8_t>* content;  // null: no file
        // The 520 bytes are the leading word, 6 bytes of BGI image overhead and 32 rows of 4
        // planes with 4 bytes each: 2 + 6 + 512.
        std::string message;
    } cases[] = {
        {"plus", nullptr, "sumbuddy: plus.icn: file not found\n"},
        {"empty", &empty, "sumbuddy: empty.icn: is 0 bytes, a 32 x 32 picture needs 520\n"},
        {"leading", &one_byte, "sumbuddy: leading.icn: is 1 byte, a 32 x 32 picture needs 520\n"},
        {"short", &one_short, "sumbuddy: short.icn: is 519 bytes, a 32 x 32 picture needs 520\n"},
        {"huge", &full_screen, "sumbuddy: huge.icn: holds a 640 x 480 picture, not 32 x 32\n"},
        {"tenletters", &good, "sumbuddy: tenletters.icn: base name longer than 9 characters\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        std::filesystem::remove(std::string(c.base) + ".icn");
        if (c.content != nullptr) gui_test::write_file(std::string(c.base) + ".icn", *c.content);
        testing::internal::CaptureStderr();
        Icon icon;
        icon.init(250, 216, c.base);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        // A refused file must still leave a picture in memory, because show() is called next.
        ASSERT_NE(icon.picture, nullptr);
        icon.show();
        expect_picture(250, 216, 32, 32, [](int i, int j) { return placeholder_at(i, j, 32, 32); });
        EXPECT_EQ(getpixel(249, 215), static_cast<unsigned>(BLACK));
    }

    // Nine characters still fit the name buffer.
    gui_test::write_file("ninechars.icn", good);
    testing::internal::CaptureStderr();
    Icon nine;
    nine.init(250, 216, "ninechars");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    nine.show();
    expect_picture(250, 216, 32, 32, test_pattern);
}

// A picture not in the current folder is taken from the folder the program's data was
// installed in; the current folder comes first.
TEST_F(IconTest, PicturesMissingHereComeFromTheInstallFolder) {
    namespace fs = std::filesystem;
    const fs::path installed = fs::current_path() / "installed";
    fs::create_directory(installed);
    // A pattern of its own for the installed files, so the pixels tell which of two files with the
    // same name was loaded.
    auto other = [](int i, int j) { return (i * j) % 16; };
    gui_test::write_file((installed / "both.icn").string(),
                         gui_test::icon_file_640(0, {gui_test::planar_block(32, 32, other)}));
    gui_test::write_file((installed / "there.icn").string(),
                         gui_test::icon_file_640(0, {gui_test::planar_block(32, 32, other)}));
    gui_test::write_file(
        "both.icn", gui_test::icon_file_640(0, {gui_test::planar_block(32, 32, test_pattern)}));
    fs::create_directory("sub");
    gui_test::write_file((installed / "sub" / "deep.icn").string(),
                         gui_test::icon_file_640(0, {gui_test::planar_block(32, 32, other)}));
    auto placeholder = [](int i, int j) { return placeholder_at(i, j, 32, 32); };
    struct Case {
        const char* base;
        const char* install_folder;  // null: the program is not installed
        gui_test::Colouring expected;
        const char* message;
    } cases[] = {
        {"both", "installed", test_pattern, ""},
        {"there", "installed", other, ""},
        {"there", nullptr, placeholder, "sumbuddy: there.icn: file not found\n"},
        {"nowhere", "installed", placeholder, "sumbuddy: nowhere.icn: file not found\n"},
        // A name with a folder in it is taken as it stands.
        {"sub/deep", "installed", placeholder, "sumbuddy: sub/deep.icn: file not found\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + (c.install_folder ? " installed" : ""));
        // The case's install_folder serves only as a flag; the path handed over is the full one in
        // `installed`.
        data_file::set_install_folder(c.install_folder ? installed.string() : "");
        testing::internal::CaptureStderr();
        Icon icon;
        icon.init(250, 216, c.base);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        icon.show();
        expect_picture(250, 216, 32, 32, c.expected);
    }
    // Takes the setting back before the fixture removes the scratch directory that holds the
    // installed folder.
    data_file::set_install_folder("");
}

TEST_F(IconTest, APictureForTheOtherDriverIsRefused) {
    // A 640-wide file read in the 320-wide mode: its first block is not a 20 x 16 block.
    Screen().VGA_200_256();
    gui_test::write_file(
        "wrong.icn", gui_test::icon_file_640(0, {gui_test::planar_block(32, 32, test_pattern)}));
    testing::internal::CaptureStderr();
    Icon icon;
    icon.init(100, 50, "wrong");
    std::string message = testing::internal::GetCapturedStderr();
    // rfind() with position 0 matches only at the start, so this is a prefix test. The size that
    // follows is left open, as it comes from reading the file's words at the wrong place.
    EXPECT_EQ(message.rfind("sumbuddy: wrong.icn: holds a ", 0), 0u) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
    icon.show();
    // The placeholder takes the size of the current mode's icons, 20 x 16, not that of the refused
    // file.
    expect_picture(100, 50, 20, 16, [](int i, int j) { return placeholder_at(i, j, 20, 16); });
}

}  // namespace
