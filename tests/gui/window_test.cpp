// Gwindow: what it draws, what it keeps of the screen under it and where (memory or its save
// file), its hit areas, and the move and resize drags driven by scripted pointer paths.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "gui_fixture.h"
#include "pc/dos.h"

namespace {

using gui_test::visible_pixel;
using gui_test::visible_pixels;

namespace fs = std::filesystem;

std::vector<uint8_t> file_bytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_file(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Lines of text written to standard error while `run` ran.
template <typename F>
std::string stderr_of(F run) {
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

int lines_in(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

class WindowTest : public gui_test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Every pixel differs from its neighbours in some way, so a restore that is one
        // pixel off, or a stray outline, shows.
        for (int y = 0; y <= 479; ++y) {
            for (int x = 0; x <= 639; ++x) putpixel(x, y, (x * 7 + y * 3 + (x ^ y) / 5) % 16);
        }
        background_ = visible_pixels();
        the_mouse.arm();
        headless::move(600, 460);
    }

    std::size_t tones() { return headless::speaker_timeline().size(); }

    // Pixels outside the rectangle are as they were before any window was drawn.
    void expect_background_outside(int left, int top, int right, int bottom) {
        std::vector<uint8_t> now = visible_pixels();
        for (int y = 0; y <= 479; ++y) {
            for (int x = 0; x <= 639; ++x) {
                if (x >= left && x <= right && y >= top && y <= bottom) continue;
                ASSERT_EQ(now[y * 640 + x], background_[y * 640 + x]) << x << "," << y;
            }
        }
    }

    // The window's own frame, band, close box, title bar and body, as it must be drawn.
    void expect_window_drawn(const Gwindow& w) {
        const int x = w.x;
        const int y = w.y;
        const int r = x + w.width;
        const int b = y + w.height;
        for (auto [px, py] : {std::pair{x, y},
                              {r, y},
                              {x, b},
                              {r, b},
                              {x + 3, b - 3},
                              {r - 3, y + 3},
                              {(x + r) / 2, y},
                              {x, (y + b) / 2}}) {
            EXPECT_EQ(visible_pixel(px, py), BLACK) << "frame " << px << "," << py;
        }
        // The band between the frames holds red dots on black, nothing else.
        int red = 0;
        for (int px = x + 1; px < r; ++px) {
            for (int py : {y + 1, y + 2, b - 2, b - 1}) {
                int c = visible_pixel(px, py);
                ASSERT_TRUE(c == RED || c == BLACK) << px << "," << py << " is " << c;
                red += c == RED;
            }
        }
        EXPECT_GT(red, w.width / 8);
        int grey = 0;
        for (int py = y + 4; py <= y + 18; ++py) {
            for (int px = x + 4; px <= x + 18; ++px) {
                int c = visible_pixel(px, py);
                ASSERT_TRUE(c == LIGHTGRAY || c == BLACK) << "close box " << px << "," << py;
                grey += c == LIGHTGRAY;
            }
        }
        EXPECT_GT(grey, 0) << "close box dots";
        EXPECT_EQ(visible_pixel(x + 19, y + 10), BLACK) << "close box frame";
        EXPECT_EQ(visible_pixel(x + 20, y + 4), w.titlebar_color);
        EXPECT_EQ(visible_pixel(r - 4, y + 19), w.titlebar_color);
        EXPECT_EQ(visible_pixel(r - 4, y + 20), w.body_color);
        EXPECT_EQ(visible_pixel(x + w.width / 2, b - 4), w.body_color);
        EXPECT_EQ(visible_pixel(r - 4, b - 4), w.body_color);
    }

    std::vector<uint8_t> background_;
};

TEST_F(WindowTest, SaveSizeDecidesWhetherTheScreenUnderneathIsKept) {
    struct Case {
        int width, height;
        uint16_t bytes;
        unsigned long leave_free;  // 0: all the memory there is
        bool kept;
    } cases[] = {
        {200, 100, 10510, 0, true},
        {300, 200, 30558, 0, true},
        {400, 200, 41010, 0, false},  // negative as a signed count: the bell, nothing kept
        // The heap hands out whole 16-byte paragraphs and charges one more: this block
        // takes 10528 bytes, so 10512 free passes the test but cannot be had.
        {200, 100, 10510, 10528, true},
        {200, 100, 10510, 10512, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " free " + std::to_string(c.leave_free));
        gui_test::ScratchDir dir;
        delay(500);  // the last case's bell is over
        heap::reset_accounting();
        void* hog = nullptr;
        if (c.leave_free != 0) {
            hog = farmalloc(farcoreleft() - c.leave_free - 16);
            ASSERT_EQ(farcoreleft(), c.leave_free);
        }
        Gwindow w;
        w.init(40, 30, c.width, c.height, 0, LIGHTGRAY, BLACK, WHITE, "Sizes");
        EXPECT_EQ(imagesize(40, 30, 40 + c.width, 30 + c.height), c.bytes);
        unsigned long free_before = farcoreleft();
        std::size_t tones_before = tones();
        w.show();
        EXPECT_EQ(w.saved != nullptr, c.kept);
        EXPECT_EQ(tones() > tones_before, !c.kept) << "the bell";
        EXPECT_EQ(farcoreleft() < free_before, c.kept);
        expect_window_drawn(w);
        expect_background_outside(40, 30, 40 + c.width, 30 + c.height);

        std::string complaint = stderr_of([&] { w.hide(); });
        if (c.kept) {
            EXPECT_EQ(visible_pixels(), background_);
            EXPECT_EQ(complaint, "");
        } else {
            // Nothing to put back: the window stays on the screen, and the reason is given.
            expect_window_drawn(w);
            EXPECT_EQ(lines_in(complaint), 1) << complaint;
            EXPECT_NE(complaint.find("Sizes.w"), std::string::npos) << complaint;
            for (int y = 30; y <= 230; ++y)
                for (int x = 40; x <= 440; ++x) putpixel(x, y, background_[y * 640 + x]);
        }
        EXPECT_EQ(w.saved, nullptr);
        EXPECT_EQ(farcoreleft(), free_before);
        if (hog != nullptr) farfree(hog);
    }
}

TEST_F(WindowTest, SaveFileRoundTripInTheTwoHundredAndFiftySixColourMode) {
    gui_test::ScratchDir dir;
    Screen().VGA_200_256();
    for (int y = 0; y <= 199; ++y) {
        for (int x = 0; x <= 319; ++x) putpixel(x, y, (x * 5 + y * 3) % 256);
    }
    std::vector<uint8_t> before = visible_pixels();
    Gwindow w;
    w.init(30, 40, 150, 90, 0, LIGHTGRAY, BLACK, WHITE, "NOTES");
    w.show();
    ASSERT_NE(w.saved, nullptr);
    EXPECT_EQ(w.write_to_disk(), 1);
    EXPECT_EQ(file_bytes("NOTES.w").size(), imagesize(30, 40, 180, 130));
    w.hide();
    EXPECT_EQ(visible_pixels(), before);
}

TEST_F(WindowTest, DrawsItsPartsAndCentresTheTitle) {
    Gwindow w;
    w.init(100, 80, 201, 120, 99, BLUE, YELLOW, GREEN, "Title");
    EXPECT_EQ(w.extra, 99);
    EXPECT_EQ(w.closebox.x, 104);
    EXPECT_EQ(w.closebox.y, 84);
    EXPECT_EQ(w.closebox.width, 15);
    EXPECT_EQ(w.closebox.fill_color, LIGHTGRAY);
    EXPECT_EQ(visible_pixels(), background_);  // init draws nothing
    setviewport(0, 0, 639, 479, 0);
    w.redraw();
    EXPECT_EQ(w.saved, nullptr);
    expect_window_drawn(w);
    expect_background_outside(100, 80, 301, 200);
    // The text is drawn in the whole screen, clipped, and that viewport stays.
    viewporttype vp{};
    getviewsettings(&vp);
    EXPECT_EQ(vp.left, 0);
    EXPECT_EQ(vp.right, 639);
    EXPECT_EQ(vp.clip, 1);

    // Title ink lies on the title bar, centred on x + width / 2 + 7 = 207 (8 pixels a
    // character, so 20 pixels either side), in rows 9 to 17 below the window's top.
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 84; y <= 99; ++y) {
        for (int x = 120; x <= 297; ++x) {
            if (visible_pixel(x, y) != YELLOW) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_GE(left, 207 - 20);
    EXPECT_LE(right, 207 + 19);
    EXPECT_GT(right - left, 30);
    EXPECT_GE(top, 80 + 9);
    EXPECT_LE(bottom, 80 + 17);
}

TEST_F(WindowTest, HitAreasHaveTheirExactBorders) {
    Gwindow w;
    w.init(100, 80, 200, 120, 0, LIGHTGRAY, BLACK, WHITE, "Hits");
    enum class Area { close, corner, title };
    using enum Area;
    struct Probe {
        Area area;
        int dx, dy;  // from the window's top-left corner
        int hit;
    } probes[] = {
        {close, 4, 4, 1},      {close, 18, 18, 1},    {close, 3, 4, 0},      {close, 4, 3, 0},
        {close, 19, 18, 0},    {close, 18, 19, 0},    {corner, 196, 116, 1}, {corner, 200, 120, 1},
        {corner, 195, 120, 0}, {corner, 200, 115, 0}, {corner, 201, 120, 0}, {corner, 200, 121, 0},
        {title, 20, 5, 1},     {title, 195, 18, 1},   {title, 19, 5, 0},     {title, 20, 4, 0},
        {title, 20, 19, 0},    {title, 196, 10, 0},
    };
    for (const Probe& p : probes) {
        headless::move(100 + p.dx, 80 + p.dy);
        int got = p.area == close    ? w.closeboxhit()
                  : p.area == corner ? w.sizecornerhit()
                                     : w.titlebarhit();
        EXPECT_EQ(got, p.hit) << "area " << static_cast<int>(p.area) << " at +" << p.dx << ",+"
                              << p.dy;
    }
}

TEST_F(WindowTest, CountsWindowsInitialisedLessWindowsDestroyed) {
    EXPECT_EQ(Gwindow::totalGwindows(), 0);
    Gwindow first;
    {
        Gwindow second;
        EXPECT_EQ(Gwindow::totalGwindows(), 0);  // constructing does not count
        first.init(10, 10, 100, 60, 0, LIGHTGRAY, BLACK, WHITE, "One");
        second.init(200, 10, 100, 60, 0, LIGHTGRAY, BLACK, WHITE, "Two");
        EXPECT_EQ(first.totalGwindows(), 2);
    }
    EXPECT_EQ(Gwindow::totalGwindows(), 1);
}

TEST_F(WindowTest, LongTitleIsCutToTheField) {
    Gwindow w;
    std::string long_title(60, 'T');
    w.init(10, 10, 100, 60, 0, LIGHTGRAY, BLACK, WHITE, long_title.c_str());
    EXPECT_EQ(std::string(w.title), std::string(47, 'T'));
    Gwindow untitled;
    untitled.init(10, 10, 100, 60, 0, LIGHTGRAY, BLACK, WHITE, nullptr);
    EXPECT_STREQ(untitled.title, "");
}

// Only what a file name cannot safely hold is changed, so that titles that differ keep
// files of their own (up to the length cap).
TEST(WindowFileName, ChangesOnlyWhatIsUnsafeInAFileName) {
    struct Case {
        const char* title;
        const char* name;
    } cases[] = {
        {"NOTES", "NOTES.w"},
        {"notes", "notes.w"},
        {"My notes", "My notes.w"},
        {"A B", "A B.w"},
        {"A.B", "A.B.w"},
        {"A_B", "A_B.w"},
        {"../etc/passwd", "_._etc_pass.w"},
        {"..", "_..w"},
        {".", "_.w"},
        {".hidden", "_hidden.w"},
        {"/", "_.w"},
        {"C:\\DOS\\X", "C:_DOS_X.w"},
        {"a\tb\nc\x7F", "a_b_c_.w"},
        {"\xE9t\xE9", "\xE9t\xE9.w"},
        {"Exactly11ch", "Exactly11ch.w"},
        {"Longer than eleven", "Longer than.w"},
        {"!#$%&'()-@^_`{}~", "!#$%&'()-@^.w"},
        {"", "_.w"},
        {"CON", "CON_.w"},
        {"nul", "nul_.w"},
        {"Com1", "Com1_.w"},
        {"LPT9", "LPT9_.w"},
        {"CLOCK$", "CLOCK$_.w"},
        {"COM10", "COM10.w"},
        {"CONSOLE", "CONSOLE.w"},
        {"PRN.txt", "PRN_.txt.w"},
        {"aux .log", "aux_ .log.w"},
        {"CON.abcdefgh", "CON_.abcdef.w"},  // still 11 characters
        {"CONTENTS.x", "CONTENTS.x.w"},
    };
    for (const Case& c : cases) {
        char name[14];
        std::memset(name, '#', sizeof name);
        window_file_name(name, c.title);
        EXPECT_STREQ(name, c.name) << "title \"" << c.title << "\"";
    }
}

// Titles that differ only in a space or a '.' keep files of their own: each window puts
// back the screen that was under it, not the other's of the same size.
TEST_F(WindowTest, WindowsWhoseTitlesDifferKeepTheirOwnSaveFiles) {
    gui_test::ScratchDir dir;
    Gwindow spaced;
    Gwindow dotted;
    spaced.init(20, 40, 150, 80, 0, LIGHTGRAY, BLACK, WHITE, "A B");
    dotted.init(300, 200, 150, 80, 0, LIGHTGRAY, BLACK, WHITE, "A.B");
    spaced.show();
    ASSERT_EQ(spaced.write_to_disk(), 1);
    dotted.show();
    ASSERT_EQ(dotted.write_to_disk(), 1);
    EXPECT_TRUE(fs::exists("A B.w"));
    EXPECT_TRUE(fs::exists("A.B.w"));
    spaced.hide();
    dotted.hide();
    EXPECT_EQ(visible_pixels(), background_);
}

TEST_F(WindowTest, NotesAreaGoesToNotesDotWAndComesBackFromIt) {
    gui_test::ScratchDir dir;
    Gwindow w;
    w.init(50, 60, 200, 100, 0, LIGHTGRAY, BLACK, WHITE, "NOTES");
    std::vector<uint8_t> under(imagesize(50, 60, 250, 160), 0);
    getimage(50, 60, 250, 160, under.data());
    w.show();
    ASSERT_NE(w.saved, nullptr);
    unsigned long free_shown = farcoreleft();
    EXPECT_EQ(w.write_to_disk(), 1);
    EXPECT_EQ(w.saved, nullptr);
    EXPECT_GT(farcoreleft(), free_shown);
    // The image block and nothing else, spare bytes included.
    EXPECT_EQ(file_bytes("NOTES.w"), under);
    EXPECT_EQ(w.write_to_disk(), 0) << "nothing left in memory to write";
    EXPECT_EQ(file_bytes("NOTES.w"), under);

    std::string complaint = stderr_of([&] { w.hide(); });
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(visible_pixels(), background_);
    EXPECT_EQ(w.saved, nullptr);
    EXPECT_TRUE(fs::exists("NOTES.w"));

    // read_from_disk on its own brings the block back into memory.
    EXPECT_EQ(w.read_from_disk(), 1);
    ASSERT_NE(w.saved, nullptr);
    EXPECT_EQ(std::memcmp(w.saved, under.data(), under.size()), 0);
}

TEST_F(WindowTest, SaveFileThatIsNotTheWindowsBlockIsNeverDrawn) {
    gui_test::ScratchDir dir;
    // 101 x 202 pixels: a block exactly as long as the 201 x 101 window's, of another shape.
    Gwindow other;
    other.init(50, 60, 100, 201, 0, LIGHTGRAY, BLACK, WHITE, "NOTES");
    other.show();
    ASSERT_EQ(other.write_to_disk(), 1);
    std::vector<uint8_t> other_shape = file_bytes("NOTES.w");
    other.hide();
    EXPECT_EQ(visible_pixels(), background_);

    Gwindow w;
    w.init(50, 60, 200, 100, 0, LIGHTGRAY, BLACK, WHITE, "NOTES");
    w.show();
    ASSERT_EQ(w.write_to_disk(), 1);
    std::vector<uint8_t> good = file_bytes("NOTES.w");
    ASSERT_EQ(good.size(), other_shape.size());
    std::vector<uint8_t> shown = visible_pixels();

    std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"one byte short", shorter},
        {"one byte long", longer},
        {"empty", {}},
        {"another window's block of the same length", other_shape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("NOTES.w", c.file);
        unsigned long free_before = farcoreleft();
        EXPECT_EQ(w.read_from_disk(), 0);
        EXPECT_EQ(w.saved, nullptr);
        std::string complaint = stderr_of([&] { w.hide(); });
        EXPECT_EQ(lines_in(complaint), 1) << complaint;
        EXPECT_EQ(visible_pixels(), shown);
        EXPECT_EQ(farcoreleft(), free_before);
    }
    write_file("NOTES.w", good);
    w.hide();
    EXPECT_EQ(visible_pixels(), background_);
}

TEST_F(WindowTest, HideWithNothingToPutBackLeavesTheScreenAlone) {
    gui_test::ScratchDir dir;
    Gwindow w;
    w.init(50, 60, 200, 100, 0, LIGHTGRAY, BLACK, WHITE,
           "Never\nshown");  // still one line of complaint
    std::string complaint = stderr_of([&] { w.hide(); });
    EXPECT_EQ(visible_pixels(), background_);
    EXPECT_EQ(lines_in(complaint), 1) << complaint;
    EXPECT_NE(complaint.find("Never_shown.w"), std::string::npos) << complaint;
    EXPECT_EQ(w.saved, nullptr);
    EXPECT_EQ(the_mouse.shown, 1);
}

TEST_F(WindowTest, WriteIntoAFolderThatCannotBeWrittenKeepsTheArea) {
    gui_test::ScratchDir dir;
    Gwindow w;
    w.init(50, 60, 200, 100, 0, LIGHTGRAY, BLACK, WHITE, "NOTES");
    w.show();
    void* kept = w.saved;
    ASSERT_NE(kept, nullptr);
    // The current folder is gone: not even the superuser can create a file in it.
    fs::path here = fs::current_path();
    fs::path gone = here / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    fs::remove(gone);
    EXPECT_EQ(w.write_to_disk(), 0);
    EXPECT_EQ(w.saved, kept);
    fs::current_path(here);
    EXPECT_FALSE(fs::exists("NOTES.w"));
    w.hide();
    EXPECT_EQ(visible_pixels(), background_);
}

// Presses at `from`, moves along `path` (30 ms a step), releases at the last point.
void drag(std::pair<int, int> from, const std::vector<std::pair<int, int>>& path) {
    headless::move(from.first, from.second);
    headless::press(1);
    for (const auto& point : path)
        headless::after(30000, [point] { headless::move(point.first, point.second); });
    headless::after(30000, [] { headless::release(1); });
}

TEST_F(WindowTest, MoveFollowsThePointerAndKeepsTheWindowOnTheScreen) {
    const int w0 = 200;
    const int h0 = 100;
    struct Case {
        const char* name;
        int x, y;                               // the window before
        std::vector<std::pair<int, int>> path;  // the pointer starts on the title bar
        int new_x, new_y;
    } cases[] = {
        {"down and right", 100, 100, {{200, 120}, {250, 150}}, 200, 140},
        {"there and back", 100, 100, {{400, 300}, {150, 110}}, 100, 100},
        {"left edge: x = -30", 100, 100, {{50, 110}, {20, 110}}, 1, 100},
        {"left edge: x = 0", 100, 100, {{50, 110}}, 1, 100},
        {"top edge", 100, 100, {{150, 10}}, 100, 1},
        {"past the right edge", 300, 100, {{400, 110}, {570, 110}}, 638 - w0, 100},
        {"exactly at the right edge", 300, 100, {{489, 110}}, 439, 100},
        {"past the bottom edge", 100, 300, {{150, 470}}, 100, 478 - h0},
        {"far off to the bottom right", 300, 300, {{639, 479}}, 638 - w0, 478 - h0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui_test::ScratchDir dir;
        Gwindow w;
        w.init(c.x, c.y, w0, h0, 0, LIGHTGRAY, BLACK, WHITE, "Drag me");
        w.show();
        drag({c.x + 50, c.y + 10}, c.path);
        w.move();
        EXPECT_EQ(w.x, c.new_x);
        EXPECT_EQ(w.y, c.new_y);
        EXPECT_EQ(w.closebox.x, c.new_x + 4);
        EXPECT_EQ(w.closebox.y, c.new_y + 4);
        EXPECT_EQ(the_mouse.shown, 1);
        // The outline is gone and the old place restored: only the window differs.
        expect_background_outside(w.x, w.y, w.x + w0, w.y + h0);
        expect_window_drawn(w);
        ASSERT_NE(w.saved, nullptr);
        w.hide();
        EXPECT_EQ(visible_pixels(), background_);
    }
}

TEST_F(WindowTest, MoveShowsADottedOutlineWhileDragging) {
    Gwindow w;
    w.init(100, 100, 200, 100, 0, LIGHTGRAY, BLACK, WHITE, "Drag me");
    w.show();
    std::vector<uint8_t> shown = visible_pixels();
    int outline_pixels = -1;
    int stray_pixels = -1;
    headless::move(150, 110);
    headless::press(1);
    headless::after(30000, [] { headless::move(190, 170); });  // outline at (140, 160)
    headless::after(30000, [&] {
        // XOR in white on the outline's rectangle, and nowhere else.
        std::vector<uint8_t> now = visible_pixels();
        outline_pixels = stray_pixels = 0;
        for (int y = 0; y <= 479; ++y) {
            for (int x = 0; x <= 639; ++x) {
                int was = shown[y * 640 + x];
                int is = now[y * 640 + x];
                if (is == was) continue;
                bool on_outline = ((y == 160 || y == 260) && x >= 140 && x <= 340) ||
                                  ((x == 140 || x == 340) && y >= 160 && y <= 260);
                if (on_outline && is == (was ^ WHITE)) {
                    ++outline_pixels;
                } else {
                    ++stray_pixels;
                }
            }
        }
        headless::release(1);
    });
    w.move();
    EXPECT_EQ(stray_pixels, 0);
    // Dotted: about half of the outline's 600 pixels.
    EXPECT_GT(outline_pixels, 200);
    EXPECT_LT(outline_pixels, 400);
    EXPECT_EQ(w.x, 140);
    EXPECT_EQ(w.y, 160);
}

TEST_F(WindowTest, MoveWithTheButtonAlreadyUpPutsTheWindowBack) {
    struct Case {
        int x, y;
        int new_x, new_y;
    } cases[] = {{100, 100, 100, 100}, {0, 0, 1, 1}, {500, 400, 438, 378}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Gwindow w;
        w.init(c.x, c.y, 200, 100, 0, LIGHTGRAY, BLACK, WHITE, "Up");
        w.show();
        headless::move(320, 240);
        w.move();
        EXPECT_EQ(w.x, c.new_x);
        EXPECT_EQ(w.y, c.new_y);
        expect_window_drawn(w);
        // The old place was put back before the window was kept at the new one.
        w.hide();
        EXPECT_EQ(visible_pixels(), background_);
    }
}

TEST_F(WindowTest, ResizeFollowsTheCornerWithinTheLimits) {
    const int x = 100;
    const int y = 80;
    const int title_px = 8 * 7;  // "Resizer" in the 8 x 8 font
    struct Case {
        const char* name;
        std::pair<int, int> from;
        std::vector<std::pair<int, int>> path;
        int width, height;
        unsigned long leave_free;  // 0: all the memory there is
    } cases[] = {
        {"released without moving", {x + 197, y + 118}, {}, 197, 118, 0},
        {"larger", {x + 200, y + 120}, {{x + 250, y + 150}, {x + 300, y + 200}}, 300, 200, 0},
        {"smaller", {x + 200, y + 120}, {{x + 150, y + 60}}, 150, 60, 0},
        {"pointer held at the smallest size", {x + 200, y + 120}, {{x, y}}, title_px + 30, 25, 0},
        {"a corner too large for one block is not followed",
         {x + 200, y + 120},
         {{x + 300, y + 200}, {x + 400, y + 200}, {x + 400, y + 220}},
         300,
         200,
         0},
        {"a corner without the memory to keep it is not followed",
         {x + 200, y + 120},
         {{x + 100, y + 60}, {x + 200, y + 140}},
         100,
         60,
         12590 + 8000},  // the window's own block and about 8000 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heap::reset_accounting();
        Gwindow w;
        w.init(x, y, 200, 120, 0, LIGHTGRAY, BLACK, WHITE, "Resizer");
        void* hog = nullptr;
        if (c.leave_free != 0) {
            hog = farmalloc(farcoreleft() - c.leave_free);
            ASSERT_NE(hog, nullptr);
        }
        w.show();
        ASSERT_NE(w.saved, nullptr);
        drag(c.from, c.path);
        w.resize();
        EXPECT_EQ(w.width, c.width);
        EXPECT_EQ(w.height, c.height);
        EXPECT_EQ(the_mouse.shown, 1);
        expect_background_outside(x, y, x + w.width, y + w.height);
        expect_window_drawn(w);
        ASSERT_NE(w.saved, nullptr);
        w.hide();
        EXPECT_EQ(visible_pixels(), background_);
        // The pointer reaches the whole screen again.
        headless::move(0, 0);
        EXPECT_EQ(the_mouse.mousex(), 0);
        EXPECT_EQ(the_mouse.mousey(), 0);
        headless::move(639, 479);
        EXPECT_EQ(the_mouse.mousex(), 639);
        EXPECT_EQ(the_mouse.mousey(), 479);
        if (hog != nullptr) farfree(hog);
    }
}

}  // namespace
