// Image blocks: sizes, the two layouts byte by byte, the five operations, and blocks whose
// headers claim more than lies behind them.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "bgi/image_block.h"
#include "heap/alloc.h"
#include "screen_fixture.h"

using namespace bgi_test;

namespace {

int word(const std::vector<uint8_t>& b, int at) {
    return b[at] | (b[at + 1] << 8);
}

void enter_vga256() {
    registerbgidriver(VGA256_driver);
    int d = installuserdriver("VGA256", nullptr), m = 0;
    initgraph(&d, &m, "");
    ASSERT_EQ(graphresult(), grOk);
}

TEST(ImageSize, FollowsTheSixteenBitRuleOfEachDriver) {
    struct Case {
        int l, t, r, b;
        uint16_t planar, linear;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 10, 14},                        // 1 x 1
        {0, 0, 7, 0, 10, 14},                        // width 8: one byte a plane row
        {0, 0, 8, 0, 14, 22},                        // width 9: two
        {0, 0, 19, 19, 246, 486},                    // a button picture
        {0, 0, 31, 31, 518, 1030},                   // an icon
        {0, 0, 19, 15, 198, 390},                    // a small icon
        {10, 10, 210, 70, 6350, 12694},              // the OK box's saved rectangle, 201 x 61
        {19, 19, 0, 0, 246, 486},                    // corners reversed
        {0, 0, 639, 479, 0, 0},                      // the whole screen does not fit
        {0, 0, 639, 101, 32646, 65286},              // 102 full rows
        {0, 0, 639, 102, 32966, 0},                  // one more row overflows the linear rule
        {-40000, 0, 40000, 0, 40010, 0},             // 80001 wide
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},  // 2^32 by 2^32: no overflow on the way
    };
    for (const Case& c : cases) {
        closegraph();
        EXPECT_EQ(imagesize(c.l, c.t, c.r, c.b), c.planar)
            << "before graphics " << c.r << "," << c.b;
        enter_mode(VGA, VGAHI);
        const uint16_t planar = imagesize(c.l, c.t, c.r, c.b);
        EXPECT_EQ(planar, c.planar) << c.r << "," << c.b;
        enter_vga256();
        EXPECT_EQ(imagesize(c.l, c.t, c.r, c.b), c.linear) << c.r << "," << c.b;
    }
    closegraph();
}

// One description of a block for every reader and writer: what a w x h picture takes in
// each layout, and the header words that describe it.
TEST(ImageBlock, ShapeOfEachLayout) {
    struct Case {
        int64_t w, h;
        int64_t planar_row, planar_data, planar_size;
        int64_t linear_row, linear_data, linear_size;
    };
    const Case cases[] = {
        {1, 1, 4, 8, 10, 1, 5, 14},
        {8, 1, 4, 8, 10, 8, 12, 14},
        {9, 1, 8, 12, 14, 9, 13, 22},
        {20, 20, 12, 244, 246, 20, 404, 486},           // a button picture
        {32, 32, 16, 516, 518, 32, 1028, 1030},         // an icon
        {20, 16, 12, 196, 198, 20, 324, 390},           // a small icon
        {201, 61, 104, 6348, 6350, 201, 12265, 12694},  // the OK box's saved rectangle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const bgi::BlockShape planar = bgi::block_shape(c.w, c.h, bgi::BlockLayout::planar);
        EXPECT_EQ(planar.row_bytes, c.planar_row);
        EXPECT_EQ(planar.data_bytes, c.planar_data);
        EXPECT_EQ(planar.size, c.planar_size);
        EXPECT_EQ(planar.first_word(), c.w - 1);
        EXPECT_EQ(planar.second_word(), c.h - 1);
        const bgi::BlockShape linear = bgi::block_shape(c.w, c.h, bgi::BlockLayout::linear);
        EXPECT_EQ(linear.row_bytes, c.linear_row);
        EXPECT_EQ(linear.data_bytes, c.linear_data);
        EXPECT_EQ(linear.size, c.linear_size);
        EXPECT_EQ(linear.first_word(), c.w);
        EXPECT_EQ(linear.second_word(), c.h);
        for (const bgi::BlockShape& s : {planar, linear}) {
            const bgi::BlockShape back =
                bgi::block_shape_of_header(s.first_word(), s.second_word(), s.layout);
            EXPECT_EQ(back.width, c.w);
            EXPECT_EQ(back.height, c.h);
        }
    }
    // The largest planar header: 65536 x 65536, far beyond any block.
    const bgi::BlockShape huge =
        bgi::block_shape_of_header(0xFFFF, 0xFFFF, bgi::BlockLayout::planar);
    EXPECT_EQ(huge.width, 65536);
    EXPECT_GT(huge.data_bytes, bgi::largest_block_data);
    EXPECT_EQ(huge.imagesize(), 0);
}

// The layout follows the driver, not the screen's width.
TEST(ImageBlock, LayoutFollowsTheDriver) {
    closegraph();
    EXPECT_EQ(bgi::block_layout(), bgi::BlockLayout::planar) << "before graphics";
    for (int mode : {VGAHI, VGAMED, VGALO}) {
        enter_mode(VGA, mode);
        EXPECT_EQ(bgi::block_layout(), bgi::BlockLayout::planar) << "mode " << mode;
    }
    enter_vga256();
    EXPECT_EQ(bgi::block_layout(), bgi::BlockLayout::linear);
    closegraph();
}

using Blocks = Screen16;

TEST_F(Blocks, SixteenColourLayoutByteByByte) {
    // A 9 x 2 rectangle at (13, 5), left mod 8 = 5: every pixel a different colour.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 9; ++i) putpixel(13 + i, 5 + j, (i + 7 * j) & 15);
    std::vector<uint8_t> block(imagesize(13, 5, 21, 6), 0xEE);
    ASSERT_EQ(block.size(), 6u + 2 * 4 * 2);
    getimage(13, 5, 21, 6, block.data());
    EXPECT_EQ(word(block, 0), 8);
    EXPECT_EQ(word(block, 2), 1);
    const int B = 2;
    for (int j = 0; j < 2; ++j)
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 16; ++i) {
                const int byte = block[4 + j * 4 * B + (3 - p) * B + i / 8];
                const int bit = (byte >> (7 - i % 8)) & 1;
                const int want = i < 9 ? ((((i + 7 * j) & 15) >> p) & 1) : 0;
                EXPECT_EQ(bit, want) << "row " << j << " plane " << p << " pixel " << i;
            }
    EXPECT_EQ(block[20], 0xEE) << "the spare bytes are not written";
    EXPECT_EQ(block[21], 0xEE);

    // 1 x 1: four data bytes, one per plane, only bit 7 meaningful.
    putpixel(0, 0, 0xB);
    std::vector<uint8_t> one(imagesize(0, 0, 0, 0));
    getimage(0, 0, 0, 0, one.data());
    EXPECT_EQ(one, (std::vector<uint8_t>{0, 0, 0, 0, 0x80, 0x00, 0x80, 0x80, 0, 0}));
}

TEST_F(Blocks, CornersInAnyOrderCaptureTheSameBlock) {
    for (int i = 0; i < 20 * 20; ++i) putpixel(100 + i % 20, 100 + i / 20, i % 13);
    std::vector<uint8_t> a(246), b(246), c(246);
    getimage(100, 100, 119, 119, a.data());
    getimage(119, 119, 100, 100, b.data());
    getimage(100, 119, 119, 100, c.data());
    EXPECT_EQ(std::vector<uint8_t>(a.begin(), a.begin() + 244),
              std::vector<uint8_t>(b.begin(), b.begin() + 244));
    EXPECT_EQ(std::vector<uint8_t>(a.begin(), a.begin() + 244),
              std::vector<uint8_t>(c.begin(), c.begin() + 244));
    EXPECT_EQ(word(a, 0), 19);
    EXPECT_EQ(word(a, 2), 19);
}

struct OpCase {
    const char* name;
    int op;
    int (*expect)(int screen, int block);
};

void PrintTo(const OpCase& c, std::ostream* os) {
    *os << c.name;
}

class PutOps : public Screen16, public ::testing::WithParamInterface<OpCase> {};

// A 21 x 3 block of every colour put over a screen of every colour, at an x that is not
// a multiple of 8, by each operation; only the block's rectangle changes.
TEST_P(PutOps, CombinesEveryPixelAndWritesOnlyTheRectangle) {
    const OpCase& c = GetParam();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 21; ++x) putpixel(x, y, (x * 3 + y) & 15);
    std::vector<uint8_t> block(imagesize(0, 0, 20, 2));
    getimage(0, 0, 20, 2, block.data());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) putpixel(x, y, (x + 5 * y) & 15);
    putimage(29, 10, block.data(), c.op);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const int screen = (x + 5 * y) & 15;
            const bool inside = x >= 29 && x < 50 && y >= 10 && y < 13;
            const int want = inside ? c.expect(screen, ((x - 29) * 3 + (y - 10)) & 15) : screen;
            ASSERT_EQ(at(x, y), want) << c.name << " at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    FiveOperations, PutOps,
    ::testing::Values(OpCase{"Copy", COPY_PUT, [](int, int b) { return b; }},
                      OpCase{"Xor", XOR_PUT, [](int s, int b) { return s ^ b; }},
                      OpCase{"Or", OR_PUT, [](int s, int b) { return s | b; }},
                      OpCase{"And", AND_PUT, [](int s, int b) { return s & b; }},
                      OpCase{"Not", NOT_PUT, [](int, int b) { return 15 - b; }}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST_F(Blocks, PutimageClipsAtTheScreenEdgeNotTheViewport) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 31, 31);
    std::vector<uint8_t> block(imagesize(0, 0, 31, 31));
    getimage(0, 0, 31, 31, block.data());
    cleardevice();
    for (auto [x, y] :
         {std::pair{620, 470}, {-10, -10}, {-31, 200}, {639, 479}, {-40000, 5}, {5, 40000}}) {
        putimage(x, y, block.data(), COPY_PUT);
    }
    EXPECT_EQ(count_in(620, 470, 639, 479, WHITE), 20 * 10);
    EXPECT_EQ(count_in(0, 0, 21, 21, WHITE), 22 * 22);
    EXPECT_EQ(count_in(0, 200, 0, 231, WHITE), 32);
    EXPECT_EQ(at(639, 479), WHITE);
    EXPECT_EQ(count_in(0, 0, 639, 479, WHITE), 200 + 22 * 22 + 32);
    cleardevice();
    setviewport(100, 100, 109, 109, 1);
    putimage(0, 0, block.data(), COPY_PUT);
    setviewport(0, 0, 639, 479, 1);
    EXPECT_EQ(count_in(100, 100, 131, 131, WHITE), 32 * 32) << "relative to, not clipped by";
}

TEST_F(Blocks, ForgedHeadersNeverReadPastTheBlock) {
    // A heap block of 246 bytes (a 20 x 20 picture) claiming to be 640 x 480.
    auto* block = static_cast<uint8_t*>(farmalloc(imagesize(0, 0, 19, 19)));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xFF, 246);
    block[0] = 0x7F;
    block[1] = 0x02;  // w - 1 = 639
    block[2] = 0xDF;
    block[3] = 0x01;  // h - 1 = 479
    putimage(0, 0, block, COPY_PUT);
    // Whole rows that fit the 242 data bytes: 320 bytes a row, so none.
    EXPECT_EQ(count_in(0, 0, 639, 479, 0), 640 * 480);
    block[0] = 7;  // 8 x 100: 4 bytes a row, 60 whole rows fit
    block[1] = 0;
    block[2] = 99;
    block[3] = 0;
    putimage(0, 0, block, COPY_PUT);
    EXPECT_EQ(count_in(0, 0, 7, 59, 15), 8 * 60);
    EXPECT_EQ(count_in(0, 60, 639, 479, 15), 0);
    block[0] = block[1] = block[2] = block[3] = 0xFF;  // 65536 x 65536
    putimage(0, 0, block, XOR_PUT);
    EXPECT_EQ(count_in(0, 0, 7, 59, 15), 8 * 60);
    // A pointer into the middle of the block has fewer bytes behind it.
    putimage(0, 100, block + 244, COPY_PUT);
    // Capture into a block too small for the rectangle is refused.
    std::memset(block, 0xAB, 246);
    getimage(0, 0, 31, 31, block);
    EXPECT_EQ(block[0], 0xAB);
    EXPECT_EQ(graphresult(), grError);
    farfree(block);
    // Static buffers are trusted, but never beyond what a 16-bit size allows.
    static uint8_t huge_header[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    putimage(0, 0, huge_header, COPY_PUT);
    putimage(0, 0, nullptr, COPY_PUT);
    getimage(0, 0, 10, 10, nullptr);
    std::vector<uint8_t> tiny(4, 0);
    getimage(-1, 0, 10, 10, tiny.data());  // -1 sorts above 10 as unsigned: too big
    EXPECT_EQ(tiny[0], 0);
}

// Corners whose distance no int holds, or wider than any 16-bit block: refused, and the
// buffer keeps what it had. Corners within 16 bits keep their unsigned order (above).
TEST_F(Blocks, CornersNoBlockCanSpanAreRefused) {
    struct Case {
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {-2147483647, 0, 28026, 0},  // the distance overflows; 16 bits of it look like 28026
        {0, -2147483647, 5, 28026}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, 0, INT_MIN, 3},
        {0, 0, 65536 + 10, 0},  // 16 bits of it look like a block 11 wide
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> buffer(65536, 0xAB);
        putpixel(0, 0, WHITE);
        getimage(c.left, c.top, c.right, c.bottom, buffer.data());
        EXPECT_EQ(graphresult(), grError)
            << c.left << "," << c.top << " " << c.right << "," << c.bottom;
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAB), 65536)
            << c.left << "," << c.right;
    }
}

TEST(Blocks256, LinearLayoutRoundTripsThroughEveryOperation) {
    enter_vga256();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) putpixel(300 + x, 184 + y, x * 16 + y);
    const uint16_t size = imagesize(300, 184, 319, 199);
    EXPECT_EQ(size, 390);
    std::vector<uint8_t> block(size, 0xEE);
    getimage(300, 184, 319, 199, block.data());
    EXPECT_EQ(word(block, 0), 20);
    EXPECT_EQ(word(block, 2), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(block[4 + y * 20 + x], (x * 16 + y) & 255);
    EXPECT_EQ(block[324], 0xEE);
    struct Case {
        int op;
        int (*expect)(int, int);
    };
    for (const Case& c : {Case{COPY_PUT, [](int, int b) { return b; }},
                          Case{XOR_PUT, [](int s, int b) { return s ^ b; }},
                          Case{OR_PUT, [](int s, int b) { return s | b; }},
                          Case{AND_PUT, [](int s, int b) { return s & b; }},
                          Case{NOT_PUT, [](int, int b) { return 255 - b; }}}) {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) putpixel(x, y, 0x5A + x);
        putimage(3, 2, block.data(), c.op);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                const bool inside = x >= 3 && x < 23 && y >= 2 && y < 18;
                const int want =
                    inside ? c.expect(0x5A + x, ((x - 3) * 16 + (y - 2)) & 255) : 0x5A + x;
                ASSERT_EQ(static_cast<int>(getpixel(x, y)), want) << c.op << " " << x << "," << y;
            }
    }
    // Clipped at the right and bottom edges of the 320 x 200 screen.
    putimage(310, 190, block.data(), COPY_PUT);
    EXPECT_EQ(getpixel(319, 199), block[4 + 9 * 20 + 9]);
    closegraph();
}

}  // namespace
