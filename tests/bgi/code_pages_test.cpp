// The font's code pages: every character of 850, 852 and 1125 has a glyph of its own (none
// falls back to '?'), capitals keep to rows 0 to 6 as the font's own do, and choosing 437
// again gives back exactly the glyphs the font always had.
#include "bgi/code_pages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "bgi/font8x8.h"

namespace {

using bgi::CodePage;

std::array<uint8_t, 8> rows_of(unsigned char code) {
    const uint8_t* g = bgi::detail::glyph(code);
    return {g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]};
}

class CodePageFontTest : public ::testing::Test {
  protected:
    void TearDown() override { bgi::set_code_page(CodePage::cp437); }
};

TEST_F(CodePageFontTest, EveryCharacterOfEachPageHasItsOwnGlyph) {
    const std::array<uint8_t, 8> question = rows_of('?');
    for (const CodePage page : {CodePage::cp850, CodePage::cp852, CodePage::cp1125}) {
        bgi::set_code_page(page);
        for (int code = 0x80; code < 0x100; ++code) {
            EXPECT_NE(rows_of(static_cast<unsigned char>(code)), question)
                << "page " << static_cast<int>(page) << " code " << code;
        }
    }
}

TEST_F(CodePageFontTest, CapitalsStandOnRowsZeroToSix) {
    // UTF-8 capitals; those with an ogonek and the Cyrillic ones with a tail reach row 7.
    const std::string western = "ÀÁÂÃÈÊËÌÍÎÏÒÓÔÕÙÚÛÝ";
    const std::string polish = "ĆŁŃÓŚŹŻ";
    const std::string ukrainian = "БГҐЄЖЗИЙЛПУФЧШЬЮЯІЇ";
    const std::string tails_polish = "ĄĘ";
    const std::string tails_ukrainian = "ДЦЩ";
    struct Case {
        CodePage page;
        const std::string& text;
        bool row7;
    };
    for (const Case& c :
         {Case{CodePage::cp850, western, false}, Case{CodePage::cp852, polish, false},
          Case{CodePage::cp1125, ukrainian, false}, Case{CodePage::cp852, tails_polish, true},
          Case{CodePage::cp1125, tails_ukrainian, true}}) {
        bgi::set_code_page(c.page);
        int missing = 0;
        const std::string codes = bgi::from_utf8(c.page, c.text, &missing);
        ASSERT_EQ(missing, 0) << c.text;
        for (const char code : codes) {
            const auto rows = rows_of(static_cast<unsigned char>(code));
            EXPECT_EQ(rows[7] != 0, c.row7) << c.text << ": code " << (code & 0xFF);
        }
    }
}

TEST_F(CodePageFontTest, Page437GivesBackTheFontsOwnGlyphs) {
    std::array<std::array<uint8_t, 8>, 256> before{};
    for (int code = 0; code < 256; ++code) before[code] = rows_of(static_cast<unsigned char>(code));
    bgi::set_code_page(CodePage::cp1125);
    EXPECT_NE(rows_of(0xF6), before[0xF6]);  // 1125's letter, not the division sign
    EXPECT_EQ(rows_of(0xB5), before[0xF6]);  // the division sign where 1125 has room
    EXPECT_EQ(rows_of('A'), before['A']);
    bgi::set_code_page(CodePage::cp437);
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(rows_of(static_cast<unsigned char>(code)), before[code]) << code;
}

}  // namespace
