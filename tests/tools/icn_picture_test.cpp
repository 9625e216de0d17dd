// The picture file layout and its text-art form.
#include "tools/icn_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

icn::Picture filled(int width, int height, uint8_t colour) {
    icn::Picture p;
    p.width = static_cast<int16_t>(width);
    p.height = static_cast<int16_t>(height);
    // The buffer must hold exactly width * height bytes, row after row, since the tests index it
    // as row * width + column.
    p.pixels.assign(static_cast<std::size_t>(width) * height, colour);
    return p;
}

// Every colour at every column position of a byte, so each plane bit is exercised.
icn::Picture pattern(int width, int height) {
    icn::Picture p = filled(width, height, 0);
    // Steps of 3 modulo 16 visit all 16 colours in any 16 neighbouring columns, and each row
    // starts 7 further on. Row 0 begins 0, 3, 6, 9, 12 and row 1 begins 7, 10, 13, 0, 3; the
    // text-art test spells out these values, so changing the formula breaks it.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            p.pixels[row * width + column] = static_cast<uint8_t>((row * 7 + column * 3) % 16);
    return p;
}

// The rule is 6 bytes plus four planes of whole bytes for each row. A width of 9 needs two bytes a
// plane row, so 9 x 1 takes 6 + 4 * 2 = 14, and 201 x 61 takes 6 + 4 * 26 * 61 = 6350.
TEST(IcnBlock, SizesFollowTheSizeRule) {
    struct Case {
        int width, height;
        uint16_t bytes;
    };
    const Case cases[] = {
        {1, 1, 10},    {8, 1, 10},      {9, 1, 14},    {20, 20, 246},
        {32, 32, 518}, {201, 61, 6350}, {640, 480, 0},  // does not fit 16 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(icn::block_bytes(c.width, c.height), c.bytes) << c.width << " x " << c.height;
        // Zero is the answer for a size that cannot be stored: 640 x 480 would need 153606 bytes.
        // Such a picture is not passed to the encoder here.
        if (c.bytes != 0) {
            EXPECT_EQ(icn::encode_block(filled(c.width, c.height, 15)).size(), c.bytes);
        }
    }
}

TEST(IcnBlock, PlanesAreStoredThreeToZeroLeftmostPixelInBit7) {
    // A 9 x 2 picture: two bytes a plane row. Colour 5 (planes 0 and 2) at column 8 of row
    // 1, colour 8 (plane 3) at column 0 of row 0, colour 15 at column 1 of row 0.
    icn::Picture p = filled(9, 2, 0);
    // Column 8 is the first pixel of the second byte in its plane row, so colour 5 must show up as
    // 0x80 in the second byte of planes 2 and 0.
    p.pixels[1 * 9 + 8] = 5;
    p.pixels[0] = 8;
    p.pixels[1] = 15;
    const std::vector<uint8_t> block = icn::encode_block(p);
    // Four header bytes and two spare bytes make the 6; four planes of two bytes over two rows
    // make the 16.
    ASSERT_EQ(block.size(), 6u + 4u * 2u * 2u);
    // Header words are stored low byte first. In row 0, plane 3 has both colour 8 and colour 15
    // set, bits 7 and 6, hence 0xC0; the other planes have only colour 15, hence 0x40.
    const std::vector<uint8_t> expected = {
        8,    0,    1,    0,                             // w - 1, h - 1
        0xC0, 0x00, 0x40, 0x00, 0x40, 0x00, 0x40, 0,     // row 0: planes 3, 2, 1, 0
        0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80,  // row 1
        0,    0,                                         // spare bytes
    };
    EXPECT_EQ(block, expected);
}

TEST(IcnBlock, DecodeReversesEncodeForAwkwardWidths) {
    // The widths cover rows of less than a byte, exactly one byte, one pixel over a byte boundary,
    // and several bytes, where padding bits could leak into the pixels.
    for (int width : {1, 7, 8, 9, 17, 32}) {
        const icn::Picture p = pattern(width, 5);
        const std::vector<uint8_t> block = icn::encode_block(p);
        icn::Picture back;
        std::size_t used = 0;
        std::string why;
        ASSERT_TRUE(icn::decode_block(block.data(), block.size(), &back, &used, &why)) << why;
        EXPECT_EQ(back, p) << "width " << width;
        // The spare bytes count as used: a 1 x 5 picture ends its planes at byte 24, yet the block
        // is 26 bytes long.
        EXPECT_EQ(used, block.size());
    }
}

TEST(IcnBlock, TheLinearLayoutHoldsOneBytePerPixelUnderTheSameSizeRule) {
    // 3 x 2 in 256 colours: header (3, 2), six bytes, then spare bytes up to 6 + 8 * 1 * 2.
    icn::Picture p = filled(3, 2, 0);
    // 200 and 255 do not fit in four planes, so they show that the linear layout keeps full bytes.
    p.pixels = {1, 2, 200, 15, 0, 255};
    const std::vector<uint8_t> block = icn::encode_block(p, icn::Layout::kLinear);
    // Unlike the planar header, this one holds the width and height themselves, not one less. The
    // 10 bytes of header and pixels are followed by 12 zeros, 22 in all.
    const std::vector<uint8_t> expected = {3, 0, 2, 0, 1, 2, 200, 15, 0, 255, 0,
                                           0, 0, 0, 0, 0, 0, 0,   0,  0, 0,   0};
    EXPECT_EQ(block, expected);
    // Twice the planar pixel space: 6 + 8 * 3 * 20 against 6 + 4 * 3 * 20.
    EXPECT_EQ(icn::block_bytes(20, 20, icn::Layout::kLinear), 486u);
    EXPECT_EQ(icn::block_bytes(20, 20, icn::Layout::kPlanar), 246u);
    icn::Picture back;
    std::size_t used = 0;
    std::string why;
    // Only the header and the pixels need be there.
    ASSERT_TRUE(icn::decode_block(block.data(), 10, icn::Layout::kLinear, &back, &used, &why))
        << why;
    EXPECT_EQ(back, p);
    // Nine bytes miss the last pixel, since the header takes 4 and the pixels 6.
    EXPECT_FALSE(icn::decode_block(block.data(), 9, icn::Layout::kLinear, &back, &used, &why));
    // A header with width 0 and height 5. With no pixels to hold, six bytes are long enough, so
    // the refusal must come from the zero width.
    const std::vector<uint8_t> empty = {0, 0, 5, 0, 0, 0};
    EXPECT_FALSE(
        icn::decode_block(empty.data(), empty.size(), icn::Layout::kLinear, &back, &used, &why));
}

// Buttons are held to the exact length and picture size, while bitmaps may lack spare bytes and,
// in the linear layout, may carry some extra ones. Each case below therefore states both answers.
TEST(IcnButtonAndBitmap, OneBlockAndNothingElse) {
    using icn::Layout;
    for (Layout layout : {Layout::kPlanar, Layout::kLinear}) {
        SCOPED_TRACE(layout == Layout::kPlanar ? "16 colours" : "256 colours");
        const icn::Picture picture = pattern(20, 20);
        const std::vector<uint8_t> good = icn::encode_block(picture, layout);
        ASSERT_EQ(good.size(), layout == Layout::kPlanar ? 246u : 486u);
        icn::Picture back;
        std::string why;
        ASSERT_TRUE(icn::decode_button(good, layout, &back, &why)) << why;
        EXPECT_EQ(back, picture);
        ASSERT_TRUE(icn::decode_bitmap(good, layout, &back, &why)) << why;
        EXPECT_EQ(back, picture);

        std::vector<uint8_t> longer = good;
        longer.push_back(0);
        const std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
        // A 24 x 17 block is 210 bytes planar or 414 linear, so the resize pads it to the length
        // of a 20 x 20 one. Length alone then cannot tell the two apart.
        std::vector<uint8_t> other_size = icn::encode_block(pattern(24, 17), layout);
        other_size.resize(good.size(), 0);
        struct Case {
            const char* what;
            // A reference avoids copying the vectors. The temporary in the last case lives as long
            // as the array because braces initialize the aggregate directly; a constructor taking
            // the reference would leave it dangling.
            const std::vector<uint8_t>& bytes;
            bool button, bitmap;
        } cases[] = {
            {"a byte more", longer, false, layout == Layout::kLinear},
            {"a byte less", shorter, false, true},
            // Padded to 246 or 486 bytes: more than a 24 x 17 bitmap file holds in 16
            // colours, within what one loaded and saved again holds in 256.
            {"a picture of another size", other_size, false, layout == Layout::kLinear},
            {"cut inside the pixels", std::vector<uint8_t>(good.begin(), good.begin() + 100), false,
             false},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(icn::decode_button(c.bytes, layout, &back, &why), c.button) << c.what;
            EXPECT_EQ(icn::decode_bitmap(c.bytes, layout, &back, &why), c.bitmap) << c.what;
        }
    }
    // A linear bitmap loaded and saved again is sized for one more column and row.
    const icn::Picture picture = pattern(10, 5);
    std::vector<uint8_t> saved = icn::encode_block(picture, icn::Layout::kLinear);
    // 10 x 5 encodes to 86 bytes and 11 x 6 to 102. The test accepts 102 and refuses 103, which
    // fixes the upper limit exactly.
    saved.resize(icn::block_bytes(11, 6, icn::Layout::kLinear), 0);
    icn::Picture back;
    std::string why;
    EXPECT_TRUE(icn::decode_bitmap(saved, icn::Layout::kLinear, &back, &why)) << why;
    saved.push_back(0);
    EXPECT_FALSE(icn::decode_bitmap(saved, icn::Layout::kLinear, &back, &why));
}

TEST(IcnFile, HoldsTheLastIndexThenTheBlocks) {
    const std::vector<icn::Picture> one = {pattern(32, 32)};
    const std::vector<uint8_t> bytes = icn::encode_file(one);
    // A two-byte leading word comes before the 518-byte block, so the block's width and height
    // words start at offsets 2 and 4, each holding 31 for a size of 32.
    ASSERT_EQ(bytes.size(), 520u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 31);
    EXPECT_EQ(bytes[4], 31);

    const std::vector<icn::Picture> three = {pattern(32, 32), filled(32, 32, 4),
                                             filled(32, 32, 14)};
    const std::vector<uint8_t> many = icn::encode_file(three);
    ASSERT_EQ(many.size(), 2u + 3u * 518u);
    // The word is the last index, not the count: three pictures store 2, and a single one stores
    // 0.
    EXPECT_EQ(many[0], 2);
    std::vector<icn::Picture> back;
    std::string why;
    ASSERT_TRUE(icn::decode_file(many, &back, &why)) << why;
    EXPECT_EQ(back, three);
}

TEST(IcnFile, RefusesDamagedFiles) {
    const std::vector<uint8_t> good = icn::encode_file({pattern(32, 32)});
    std::vector<uint8_t> two_sizes = icn::encode_file({pattern(32, 32), pattern(16, 16)});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Two of these start as good copies and are damaged below by position, so a case inserted
    // before them means changing the indexes too.
    std::vector<Case> cases = {
        {"empty", {}},
        {"only the leading word", {0, 0}},
        {"cut inside the pixels", std::vector<uint8_t>(good.begin(), good.begin() + 300)},
        {"bytes after the last picture", good},
        {"claims two pictures", good},
        {"pictures of two sizes", two_sizes},
    };
    cases[3].bytes.push_back(0);
    // The last index becomes 1 while only one block follows.
    cases[4].bytes[0] = 1;
    for (const Case& c : cases) {
        std::vector<icn::Picture> pictures;
        std::string why;
        EXPECT_FALSE(icn::decode_file(c.bytes, &pictures, &why)) << c.what;
        // A refusal must also say why, so that a caller has something to report.
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // A last block without its spare bytes is still whole: readers never look at them.
    std::vector<icn::Picture> pictures;
    std::string why;
    EXPECT_TRUE(
        icn::decode_file(std::vector<uint8_t>(good.begin(), good.end() - 2), &pictures, &why))
        << why;
}

TEST(IcnTextArt, RoundTripsAndReadsBothCases) {
    const std::vector<icn::Picture> pictures = {pattern(5, 3), filled(5, 3, 10)};
    const std::string text = icn::format_text_art(pictures);
    // One hexadecimal digit stands for each pixel, in capitals, with a line for each row and an
    // empty line between pictures.
    EXPECT_EQ(text, "0369C\n7AD03\nE147A\n\nAAAAA\nAAAAA\nAAAAA\n");
    std::vector<icn::Picture> back;
    std::string why;
    ASSERT_TRUE(icn::parse_text_art(text, &back, &why)) << why;
    EXPECT_EQ(back, pictures);

    // Lower case and carriage returns are input the formatter does not produce here, so the round
    // trip above cannot cover them.
    ASSERT_TRUE(icn::parse_text_art("0e\r\nFa\r\n", &back, &why)) << why;
    // The vector still held two pictures from the parse before, so a size of 1 also shows that
    // parsing replaces its contents instead of adding to them.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].pixels, (std::vector<uint8_t>{0, 14, 15, 10}));
}

// Lines and columns in the messages count from 1: the G in the third case is the second character
// of the second line. Only a fragment of each message is compared, so the rest of the wording can
// change freely.
TEST(IcnTextArt, RefusesWhatIsNotAPicture) {
    const struct {
        const char* text;
        const char* names;  // what the message must mention
    } cases[] = {
        {"", "no picture"},
        {"\n\n", "no picture"},
        {"00\n0G\n", "line 2, column 2"},
        {"000\n00\n", "line 2"},
        {"00\n00\n\n000\n000\n", "differ"},
    };
    for (const auto& c : cases) {
        std::vector<icn::Picture> pictures;
        std::string why;
        EXPECT_FALSE(icn::parse_text_art(c.text, &pictures, &why)) << c.text;
        EXPECT_NE(why.find(c.names), std::string::npos) << why;
    }
}

TEST(IcnPicture, PressedColourIsFifteenMinus) {
    icn::Picture p = filled(4, 1, 0);
    p.pixels = {0, 1, 7, 14};
    // For example 15 - 7 = 8. Within 0 to 15 this flips all four plane bits, so inverting twice
    // restores the picture.
    EXPECT_EQ(icn::inverted(p).pixels, (std::vector<uint8_t>{15, 14, 8, 1}));
}

}  // namespace
