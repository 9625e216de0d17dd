// The icon picture files the build made: their layout, and that they hold their sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/icn_picture.h"

namespace {

constexpr uint8_t kFaceColour = 7;  // the button face

std::vector<std::string> picture_names() {
    std::vector<std::string> names;
    std::stringstream list(SUMBUDDY_PICTURE_NAMES);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

std::vector<std::string> button_picture_names() {
    std::vector<std::string> names;
    std::stringstream list(SUMBUDDY_BUTTON_PICTURE_NAMES);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

icn::Picture source_of(const std::string& name,
                       const std::string& folder = SUMBUDDY_PICTURE_SOURCES) {
    std::vector<uint8_t> text;
    EXPECT_TRUE(icn::read_whole_file(folder + "/" + name + ".txt", &text));
    std::vector<icn::Picture> pictures;
    std::string why;
    EXPECT_TRUE(icn::parse_text_art(std::string(text.begin(), text.end()), &pictures, &why))
        << name << ": " << why;
    return pictures.empty() ? icn::Picture{} : pictures.front();
}

TEST(Pictures, EveryProgramPictureIsBuilt) {
    const std::set<std::string> names = [] {
        const std::vector<std::string> v = picture_names();
        return std::set<std::string>(v.begin(), v.end());
    }();
    for (const char* needed : {"zero", "one", "two", "three", "four", "five", "six", "seven",
                               "eight", "nine", "plus", "minus", "multiply", "divide", "ok"})
        EXPECT_TRUE(names.count(needed)) << needed;
}

TEST(Pictures, FilesAreOne32x32BlockThatHoldsItsSource) {
    for (const std::string& name : picture_names()) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(
            icn::read_whole_file(std::string(SUMBUDDY_DATA_DIR) + "/" + name + ".icn", &bytes));
        // Leading word 0 (one picture), header 31, 31, then 516 bytes of planes and 2 spare.
        ASSERT_EQ(bytes.size(), 2u + icn::block_bytes(32, 32));
        EXPECT_EQ(bytes[0] | bytes[1] << 8, 0);
        EXPECT_EQ(bytes[2] | bytes[3] << 8, 31);
        EXPECT_EQ(bytes[4] | bytes[5] << 8, 31);
        std::vector<icn::Picture> pictures;
        std::string why;
        ASSERT_TRUE(icn::decode_file(bytes, &pictures, &why)) << why;
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0], source_of(name)) << "rebuild the pictures target";
    }
}

// A picture reads at a glance when it is a bold figure on a plain ground: two colours, the
// ground along the whole border, and enough ink to see.
TEST(Pictures, EachIsABoldFigureOnAPlainGround) {
    std::set<std::vector<uint8_t>> seen;
    for (const std::string& name : picture_names()) {
        SCOPED_TRACE(name);
        const icn::Picture p = source_of(name);
        ASSERT_EQ(p.width, 32);
        ASSERT_EQ(p.height, 32);
        const uint8_t ground = p.at(0, 0);
        std::set<uint8_t> colours(p.pixels.begin(), p.pixels.end());
        EXPECT_EQ(colours.size(), 2u);
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(p.at(i, 0), ground);
            EXPECT_EQ(p.at(i, 31), ground);
            EXPECT_EQ(p.at(0, i), ground);
            EXPECT_EQ(p.at(31, i), ground);
        }
        std::size_t ink = 0;
        for (uint8_t c : p.pixels) ink += c != ground;
        EXPECT_GE(ink, 100u);  // the minus sign, the thinnest, has 6 rows of 28
        EXPECT_TRUE(seen.insert(p.pixels).second) << "same picture as another";
    }
}

TEST(ButtonPictures, FilesAreOne20x20BlockThatHoldsItsSource) {
    std::set<std::vector<uint8_t>> seen;
    for (const std::string& name : button_picture_names()) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(
            icn::read_whole_file(std::string(SUMBUDDY_DATA_DIR) + "/" + name + ".btn", &bytes));
        // Header 19, 19, then 240 bytes of planes and 2 spare: nothing before or after.
        ASSERT_EQ(bytes.size(), 246u);
        EXPECT_EQ(bytes[0] | bytes[1] << 8, 19);
        EXPECT_EQ(bytes[2] | bytes[3] << 8, 19);
        icn::Picture picture;
        std::string why;
        ASSERT_TRUE(icn::decode_button(bytes, icn::Layout::kPlanar, &picture, &why)) << why;
        const icn::Picture source = source_of(name, SUMBUDDY_BUTTON_PICTURE_SOURCES);
        EXPECT_EQ(picture, source) << "rebuild the button_pictures target";
        // Drawn on the light grey face: the border is face colour, so the two-pixel edge and
        // the picture do not run into each other.
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(source.at(i, 0), kFaceColour);
            EXPECT_EQ(source.at(i, 19), kFaceColour);
            EXPECT_EQ(source.at(0, i), kFaceColour);
            EXPECT_EQ(source.at(19, i), kFaceColour);
        }
        EXPECT_TRUE(seen.insert(source.pixels).second) << "same picture as another";
    }
    const std::vector<std::string> names = button_picture_names();
    for (const char* needed : {"play", "stop", "faster", "slower", "open", "save"})
        EXPECT_NE(std::find(names.begin(), names.end(), std::string(needed)), names.end())
            << needed;
}

}  // namespace
