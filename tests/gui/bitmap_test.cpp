// Bitmaps: capture, the bitmap file, the raster operations, the hit box, click counting in
// ticks and damaged files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gui_fixture.h"
#include "pc/dos.h"
#include "picture_files.h"
#include "support/golden.h"

namespace {

using gui_test::GuiTest;
using gui_test::ScratchDir;
using gui_test::test_pattern;

class BitmapTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        setfillstyle(SOLID_FILL, LIGHTGRAY);
        bar(0, 0, getmaxx(), getmaxy());
    }
    ScratchDir dir_;
};

void paint(int x, int y, int w, int h, const gui_test::Colouring& colour) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) putpixel(x + i, y + j, colour(i, j));
}

void expect_picture(int x, int y, int w, int h, const gui_test::Colouring& colour) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            ASSERT_EQ(static_cast<int>(getpixel(x + i, y + j)), colour(i, j))
                << "picture pixel " << i << "," << j;
        }
    }
}

std::vector<uint8_t> file_bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::vector<uint8_t> block_bytes(const Bitmap& bitmap) {
    const auto* p = static_cast<const uint8_t*>(bitmap.image);
    return std::vector<uint8_t>(p, p + bitmap.image_size);
}

// Light grey with a dark grey diagonal cross, as damaged picture files show.
int placeholder_at(int i, int j, int w, int h) {
    int column = (j * (w - 1) + (h - 1) / 2) / (h - 1);
    return (i == column || i == w - 1 - column) ? DARKGRAY : LIGHTGRAY;
}

TEST_F(BitmapTest, CaptureSaveAndLoadKeepTheBlockInBothLayouts) {
    struct Case {
        const char* mode;
        int (Screen::*enter)();
        std::vector<uint8_t> first_bytes;
        uint16_t file_size;
        uint16_t loaded_size;  // imagesize of the header words, read back
    } cases[] = {
        // 16 colours: header (9, 4), 2 bytes a plane row; load reads exactly what was saved.
        {"16 colours", &Screen::VGA_480_16, {9, 0, 4, 0}, 46, 46},
        // 256 colours: header (10, 5); load sizes the block by (0, 0, 10, 5), a larger one,
        // so the file ends before that: its data is whole, the rest is zero.
        {"256 colours", &Screen::VGA_200_256, {10, 0, 5, 0}, 86, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        (Screen().*c.enter)();
        paint(0, 0, 10, 5, test_pattern);
        Bitmap original;
        original.init(100, 100);
        ASSERT_EQ(original.capture(0, 0, 9, 4), 1);
        EXPECT_EQ(original.xsize(), 9);
        EXPECT_EQ(original.ysize(), 4);
        EXPECT_EQ(original.image_size, c.file_size);
        EXPECT_EQ(original.bitmapx(), 100);  // capture does not move it
        testing::internal::CaptureStderr();
        original.save("pic.bmp");

        std::vector<uint8_t> saved = file_bytes("pic.bmp");
        ASSERT_EQ(saved.size(), c.file_size);
        EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 4), c.first_bytes);
        EXPECT_EQ(saved, block_bytes(original));

        Bitmap loaded;
        loaded.init(40, 30);
        loaded.load("pic.bmp");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(loaded.image, nullptr);
        EXPECT_EQ(loaded.xsize(), c.first_bytes[0]);
        EXPECT_EQ(loaded.ysize(), c.first_bytes[2]);
        EXPECT_EQ(loaded.image_size, c.loaded_size);
        std::vector<uint8_t> block = block_bytes(loaded);
        EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + c.file_size), saved);
        EXPECT_EQ(std::vector<uint8_t>(block.begin() + c.file_size, block.end()),
                  std::vector<uint8_t>(c.loaded_size - c.file_size, 0));
        loaded.show_COPY();
        expect_picture(40, 30, 10, 5, test_pattern);
    }
}

TEST_F(BitmapTest, BlocksOverHalfOfSixtyFourKilobytesAndThoseThatPassIt) {
    // 256 x 256 in 16 colours: 32774 bytes, more than a signed 16-bit count holds.
    paint(0, 0, 256, 256, test_pattern);
    Bitmap big;
    big.init(300, 200);
    ASSERT_EQ(big.capture(0, 0, 255, 255), 1);
    EXPECT_EQ(big.image_size, 32774u);
    big.save("big.bmp");
    EXPECT_EQ(std::filesystem::file_size("big.bmp"), 32774u);
    Bitmap back;
    back.init(300, 200);
    back.load("big.bmp");
    ASSERT_NE(back.image, nullptr);
    EXPECT_EQ(back.image_size, 32774u);
    EXPECT_EQ(block_bytes(back), block_bytes(big));
    back.show_COPY();
    expect_picture(300, 200, 256, 180, test_pattern);  // the rest lies below the screen

    // The whole screen has no block size: nothing is held.
    EXPECT_EQ(big.capture(0, 0, 639, 479), 0);
    EXPECT_EQ(big.image, nullptr);
    big.show_COPY();
    big.save("none.bmp");
    EXPECT_FALSE(std::filesystem::exists("none.bmp"));
}

TEST_F(BitmapTest, ShowOperationsAndHide) {
    paint(0, 0, 10, 5, test_pattern);
    Bitmap bitmap;
    bitmap.init(200, 100);
    ASSERT_EQ(bitmap.capture(0, 0, 9, 4), 1);
    paint(200, 100, 10, 5, [](int i, int j) { return (3 * i + j) % 16; });
    const std::vector<uint8_t> before = gui_test::visible_pixels();

    // XOR then hide: the screen as it was.
    bitmap.show_XOR();
    EXPECT_EQ(bitmap.is_shown(), 1);
    EXPECT_NE(gui_test::visible_pixels(), before);
    bitmap.hide();
    EXPECT_EQ(bitmap.is_shown(), 0);
    EXPECT_EQ(gui_test::visible_pixels(), before);
    bitmap.hide();  // not shown: nothing
    EXPECT_EQ(gui_test::visible_pixels(), before);

    // COPY then hide: black where the picture was.
    bitmap.show_COPY();
    expect_picture(200, 100, 10, 5, test_pattern);
    bitmap.hide();
    expect_picture(200, 100, 10, 5, [](int, int) { return BLACK; });

    // The other operations, over a ground of colour 6.
    struct Op {
        const char* name;
        void (Bitmap::*show)();
        int (*expected)(int picture, int ground);
    } ops[] = {
        {"AND", &Bitmap::show_AND, [](int p, int g) { return p & g; }},
        {"OR", &Bitmap::show_OR, [](int p, int g) { return p | g; }},
        {"NOT", &Bitmap::show_NOT, [](int p, int) { return 15 - p; }},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        paint(200, 100, 10, 5, [](int, int) { return BROWN; });
        bitmap.shown = 0;
        (bitmap.*op.show)();
        EXPECT_EQ(bitmap.is_shown(), 1);
        expect_picture(200, 100, 10, 5,
                       [&](int i, int j) { return op.expected(test_pattern(i, j), BROWN); });
    }

    // moveto: hides with XOR where it was, copies it at the new place.
    paint(200, 100, 10, 5, [](int, int) { return BLACK; });
    bitmap.show_XOR();
    bitmap.moveto(300, 150);
    EXPECT_EQ(bitmap.bitmapx(), 300);
    EXPECT_EQ(bitmap.bitmapy(), 150);
    expect_picture(200, 100, 10, 5, [](int, int) { return BLACK; });
    expect_picture(300, 150, 10, 5, test_pattern);
    bitmap.changexy(20, 30);  // draws nothing
    EXPECT_EQ(getpixel(20, 30), static_cast<unsigned>(LIGHTGRAY));
    EXPECT_EQ(bitmap.bitmapx(), 20);

    // Without a picture every drawing operation is a no-op.
    Bitmap empty;
    empty.init(0, 0);
    const std::vector<uint8_t> screen = gui_test::visible_pixels();
    empty.show_COPY();
    empty.show_NOT();
    empty.moveto(5, 5);
    EXPECT_EQ(empty.is_shown(), 0);
    EXPECT_EQ(gui_test::visible_pixels(), screen);
}

TEST_F(BitmapTest, HitLeavesOutTheOutermostColumnsAndRows) {
    Bitmap bitmap;
    bitmap.init(100, 100);
    ASSERT_EQ(bitmap.capture(0, 0, 9, 4), 1);
    struct Probe {
        int x, y, hit;
    };
    for (Probe p : {Probe{101, 101, 1},
                    {108, 103, 1},
                    {100, 101, 0},
                    {109, 101, 0},
                    {101, 104, 0},
                    {101, 100, 0}}) {
        headless::move(p.x, p.y);
        EXPECT_EQ(bitmap.hit(), p.hit) << p.x << "," << p.y;
        EXPECT_EQ(bitmap.clicked(), p.hit) << p.x << "," << p.y;
    }
}

// Waits for the start of a tick so that tick counts of scripted presses come out exact.
void align_to_tick() {
    uint32_t t = getticks();
    while (getticks() == t) {
    }
}

constexpr uint64_t tick_us = 54925;  // 65536 / 1193182 s

TEST_F(BitmapTest, TwoPressesMakeADoubleClickWhenAtMostNineTicksApart) {
    Bitmap bitmap;
    bitmap.init(100, 100);
    ASSERT_EQ(bitmap.capture(0, 0, 39, 19), 1);
    headless::move(110, 110);
    struct Case {
        int ticks_apart;
        bool across_midnight;  // the first press two ticks before the count starts again
        int double_clicks;
        int clicks_after;
    } cases[] = {
        {5, false, 1, 0}, {9, false, 1, 0}, {10, false, 0, 1}, {5, true, 1, 0}, {10, true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ticks_apart << " ticks apart"
                                          << (c.across_midnight ? " across midnight" : ""));
        if (c.across_midnight) {
            headless::set_idle_limit_us(uint64_t{200000} * 1000000);
            while (getticks() < ticks_per_day - 400) delay(10000);
            while (getticks() < ticks_per_day - 3) delay(10);
        }
        bitmap.init(100, 100);
        ASSERT_EQ(bitmap.capture(0, 0, 39, 19), 1);
        // Presses in the middle of a tick: the tick a call reads first is the press's tick.
        align_to_tick();
        const uint64_t start = headless::now_us() + tick_us / 2;
        const uint64_t second = start + c.ticks_apart * tick_us;
        headless::at(start, [] { headless::press(1); });
        headless::at(start + 20000, [] { headless::release(1); });
        headless::at(second, [] { headless::press(1); });
        headless::at(second + 20000, [] { headless::release(1); });
        std::vector<int> results;
        while (!headless::script_done()) results.push_back(bitmap.LBDCLK());
        ASSERT_FALSE(results.empty());
        // Only the call that saw the second press (and waited for its release) may answer 1.
        EXPECT_EQ(results.back(), c.double_clicks);
        EXPECT_EQ(std::count(results.begin(), results.end(), 1), c.double_clicks);
        EXPECT_EQ(bitmap.clicks, c.clicks_after);
    }

    // One press: a single click on every call until more than 9 ticks have passed.
    bitmap.init(100, 100);
    ASSERT_EQ(bitmap.capture(0, 0, 39, 19), 1);
    align_to_tick();
    headless::press(1);
    headless::at(headless::now_us() + 20000, [] { headless::release(1); });
    EXPECT_EQ(bitmap.LBSCLK(), 1);
    const uint32_t pressed_at = bitmap.last_click;
    uint32_t last_single = pressed_at;  // tick read just before the last call that gave 1
    for (;;) {
        uint32_t before = getticks();
        if (bitmap.LBSCLK() == 0) break;
        last_single = before;
    }
    EXPECT_EQ(ticks_between(pressed_at, last_single), 9u);
    EXPECT_EQ(ticks_between(pressed_at, getticks()), 10u);
    EXPECT_EQ(bitmap.clicks, 0);

    // Outside the picture a press is not counted and the button is not waited for.
    headless::move(100, 110);
    headless::press(1);
    EXPECT_EQ(bitmap.clicked(), 0);
    EXPECT_EQ(the_mouse.LBP(), 1);
    EXPECT_EQ(bitmap.clicks, 0);
    headless::release(1);
}

TEST_F(BitmapTest, DamagedFilesGiveAPlaceholderAndOneLineOnStandardError) {
    auto header = [](uint16_t first, uint16_t second, std::size_t size) {
        std::vector<uint8_t> bytes(size, 0x5A);
        gui_test::put_word(bytes, 0, first);
        gui_test::put_word(bytes, 2, second);
        return bytes;
    };
    auto good = gui_test::planar_block(10, 5, test_pattern);
    auto without_spare = std::vector<uint8_t>(good.begin(), good.end() - 2);
    auto one_short = std::vector<uint8_t>(good.begin(), good.end() - 3);
    struct Case {
        const char* name;
        bool vga256;
        std::vector<uint8_t> content;  // empty with `missing`: no file
        bool missing;
        std::string message;
        int w, h;  // the placeholder drawn; 0: the file's own picture
    } cases[] = {
        {"none.bmp", false, {}, true, "sumbuddy: none.bmp: file not found\n", 0, 0},
        {"empty.bmp",
         false,
         {},
         false,
         "sumbuddy: empty.bmp: is 0 bytes, shorter than a picture header\n",
         32,
         32},
        {"three.bmp",
         false,
         {9, 0, 4},
         false,
         "sumbuddy: three.bmp: is 3 bytes, shorter than a picture header\n",
         32,
         32},
        {"screen.bmp", false, header(639, 479, 64), false,
         "sumbuddy: screen.bmp: holds a 640 x 480 picture, larger than 64 KB\n", 32, 32},
        {"wide.bmp", false, header(0xFFFF, 0, 64), false,
         "sumbuddy: wide.bmp: holds a 65536 x 1 picture, larger than 64 KB\n", 32, 32},
        {"short.bmp", false, header(19, 19, 100), false,
         "sumbuddy: short.bmp: is 100 bytes, a 20 x 20 picture needs 244\n", 20, 20},
        {"long.bmp", false, header(32767, 0, 100), false,
         "sumbuddy: long.bmp: is 100 bytes, a 32768 x 1 picture needs 16388\n", 32, 32},
        {"cut.bmp", false, one_short, false,
         "sumbuddy: cut.bmp: is 43 bytes, a 10 x 5 picture needs 44\n", 10, 5},
        {"nospare.bmp", false, without_spare, false, "", 0, 0},
        {"flat.bmp", true, header(0, 5, 64), false, "sumbuddy: flat.bmp: holds an empty picture\n",
         32, 32},
        {"tall.bmp", true, header(200, 100, 50), false,
         "sumbuddy: tall.bmp: is 50 bytes, a 200 x 100 picture needs 20004\n", 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.vga256) {
            Screen().VGA_200_256();
        } else {
            Screen().VGA_480_16();
        }
        if (!c.missing) gui_test::write_file(c.name, c.content);
        Bitmap bitmap;
        bitmap.init(50, 40);
        ASSERT_EQ(bitmap.capture(0, 0, 6, 2), 1);
        testing::internal::CaptureStderr();
        bitmap.load(c.name);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        if (c.missing) {
            // No picture; the sizes of the one before stay.
            EXPECT_EQ(bitmap.image, nullptr);
            EXPECT_EQ(bitmap.xsize(), 6);
            EXPECT_EQ(bitmap.ysize(), 2);
            continue;
        }
        ASSERT_NE(bitmap.image, nullptr);
        EXPECT_EQ(heap::bytes_after(bitmap.image), bitmap.image_size);
        bitmap.show_COPY();
        if (c.w == 0) {
            expect_picture(50, 40, 10, 5, test_pattern);
        } else {
            int maxh = std::min(c.h, getmaxy() + 1 - 40);
            expect_picture(50, 40, std::min(c.w, getmaxx() + 1 - 50), maxh,
                           [&](int i, int j) { return placeholder_at(i, j, c.w, c.h); });
            EXPECT_EQ(bitmap.xsize(), c.vga256 ? c.w : c.w - 1);
            EXPECT_EQ(bitmap.ysize(), c.vga256 ? c.h : c.h - 1);
        }
    }
}

TEST_F(BitmapTest, SaveThatCannotWriteCreatesNothingAndKeepsThePicture) {
    paint(0, 0, 10, 5, test_pattern);
    gui_test::write_file("plain", {1, 2, 3});
    Bitmap bitmap;
    bitmap.init(60, 60);
    ASSERT_EQ(bitmap.capture(0, 0, 9, 4), 1);
    const std::vector<uint8_t> block = block_bytes(bitmap);
    for (const char* path : {"no/such/folder/pic.bmp", "plain/pic.bmp"}) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        bitmap.save(path);
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message.rfind(std::string("sumbuddy: ") + path + ": cannot be written: ", 0), 0u)
            << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_NE(bitmap.image, nullptr);
        EXPECT_EQ(block_bytes(bitmap), block);
    }
    EXPECT_EQ(file_bytes("plain"), (std::vector<uint8_t>{1, 2, 3}));

    // Without a picture nothing is created.
    Bitmap empty;
    empty.init(0, 0);
    empty.save("empty.bmp");
    EXPECT_FALSE(std::filesystem::exists("empty.bmp"));
}

// The picture of a house captured from the screen, then drawn with each operation over
// diagonal stripes, and once with XOR followed by hide (the stripes come back).
TEST_F(BitmapTest, GoldenPictureOfTheFiveOperations) {
    setfillstyle(SOLID_FILL, LIGHTBLUE);
    bar(0, 0, 47, 23);
    setfillstyle(SOLID_FILL, GREEN);
    bar(0, 24, 47, 31);
    setfillstyle(SOLID_FILL, RED);
    bar(10, 14, 29, 28);
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, YELLOW);
    fillellipse(39, 7, 4, 4);
    setcolor(BROWN);
    setfillstyle(SOLID_FILL, BROWN);
    int roof[] = {7, 14, 19, 4, 32, 14};
    fillpoly(3, roof);
    Bitmap house;
    house.init(0, 0);
    ASSERT_EQ(house.capture(0, 0, 47, 31), 1);
    for (int y = 0; y < 40; ++y)
        for (int x = 52; x < 372; ++x) putpixel(x, y, ((x + y) / 4) % 2 ? CYAN : MAGENTA);
    void (Bitmap::*shows[])() = {&Bitmap::show_COPY, &Bitmap::show_XOR, &Bitmap::show_AND,
                                 &Bitmap::show_OR,   &Bitmap::show_NOT, &Bitmap::show_XOR};
    for (int i = 0; i < 6; ++i) {
        house.changexy(56 + 52 * i, 4);
        (house.*shows[i])();
    }
    house.hide();

    snapshot::Image page = golden::visible_page();
    snapshot::Image corner;
    corner.width = 372;
    corner.height = 40;
    for (int y = 0; y < corner.height; ++y) {
        auto row = page.rgb.begin() + 3 * static_cast<std::ptrdiff_t>(y) * page.width;
        corner.rgb.insert(corner.rgb.end(), row, row + 3 * corner.width);
    }
    EXPECT_TRUE(golden::matches(golden::path("bitmap_operations"), corner));
}

}  // namespace
