// Catalogs in the family's language: the .mo reader on good, damaged and cut files, the
// choice of language from the option and the environment, and the code pages the texts are
// drawn in.
#include "gui/translation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bgi/code_pages.h"
#include "gui/catalog.h"

namespace {

// A little-endian .mo file of the entries, in the layout msgfmt writes.
std::string mo_file(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out;
    // Writes the lowest byte first by shifting, so the file comes out little-endian on a host of
    // either byte order.
    auto word = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto n = static_cast<uint32_t>(entries.size());
    const uint32_t originals = 28;
    // A table entry is two words, length and offset, hence 8 bytes. With one entry the originals'
    // table is at 28, the translations' at 36 and the texts start at 44.
    const uint32_t translations = originals + 8 * n;
    uint32_t text_at = translations + 8 * n;
    // Seven words make the 28-byte header: magic, revision, count, the two table offsets, then a
    // hash table's size and offset, both zero because none is written.
    word(0x950412DE);
    word(0);
    word(n);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string texts;
    std::vector<uint32_t> table;
    // The originals go first and the translations second, so the one vector holds both tables in
    // the order the header's offsets promise.
    for (int side = 0; side < 2; ++side) {
        for (const auto& [id, text] : entries) {
            const std::string& s = side == 0 ? id : text;
            // The length leaves out the closing NUL but counts a NUL inside the text, which is how
            // plural forms survive.
            table.push_back(static_cast<uint32_t>(s.size()));
            // Must be taken before the text is appended: the offset is counted from the start of
            // the file to the text's first byte.
            table.push_back(text_at + static_cast<uint32_t>(texts.size()));
            texts += s;
            texts.push_back('\0');
        }
    }
    for (const uint32_t v : table) word(v);
    return out + texts;
}

TEST(CatalogTest, ReadsEntriesContextsAndPluralsAndSkipsTheHeader) {
    // The plural strings are given their lengths (4 + 1 + 5 and 5 + 1 + 6) because a plain literal
    // would end at its first NUL.
    const std::string bytes =
        mo_file({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                 {"RIGHT!", "BRAVO !"},
                 {std::string("times table\x04Table"), "Table"},
                 {std::string("card\0cards", 10), std::string("carte\0cartes", 12)},
                 {"untranslated", ""}});
    std::string error;
    const auto catalog = toolkit::Catalog::parse(bytes, &error);
    ASSERT_TRUE(catalog) << error;
    EXPECT_EQ(*catalog->find("", "RIGHT!"), "BRAVO !");
    EXPECT_EQ(*catalog->find("times table", "Table"), "Table");
    // The context is part of the key, so the entry found just above is absent without it.
    EXPECT_EQ(catalog->find("", "Table"), nullptr);
    // A plural entry is found by its singular alone and gives only the first form.
    EXPECT_EQ(*catalog->find("", "card"), "carte");
    // An empty translation counts as none; the caller gets null, not an empty text.
    EXPECT_EQ(catalog->find("", "untranslated"), nullptr);
    EXPECT_EQ(catalog->find("", ""), nullptr);
}

TEST(CatalogTest, DamagedAndCutFilesAreRefusedWithAReason) {
    // 58 bytes: 44 of header and tables, 6 for "SORRY" and 8 for "DOMMAGE", each with its NUL.
    const std::string good = mo_file({{"SORRY", "DOMMAGE"}});
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string bad_magic = good;
    bad_magic[0] = 'X';
    std::string huge_count = good;
    // The count is the word at byte 8; filling its two low bytes makes it 65535.
    huge_count[8] = '\xFF';
    huge_count[9] = '\xFF';
    std::string offset_out = good;
    // 28 is the table, + 4 its offset field, + 3 that field's highest byte: 44 becomes 0x7F00002C.
    offset_out[28 + 4 + 3] = '\x7F';  // the first original's offset far past the end
    std::string no_nul = good;
    no_nul.back() = 'X';
    const std::vector<Case> cases = {
        {"empty", ""},
        {"header cut", good.substr(0, 20)},
        {"not a catalog", bad_magic},
        {"more entries than the file holds", huge_count},
        {"an offset past the end", offset_out},
        {"a text without its end", no_nul},
        {"cut in its texts", good.substr(0, good.size() - 3)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(toolkit::Catalog::parse(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(LanguageTest, TheOptionThenLanguageThenTheLocale) {
    struct Case {
        const char* option;
        std::map<std::string, std::string> env;
        std::vector<std::string> languages;
    };
    // An option displaces the environment entirely. Without one, LANGUAGE's list comes first, even
    // under a C locale, followed by the locale from LC_ALL, LC_MESSAGES or LANG. A locale loses
    // its charset and modifier and is then tried without its country: "de_DE.UTF-8@euro" gives
    // de_DE, de.
    const std::vector<Case> cases = {
        {"", {}, {}},
        {"", {{"LANG", "C"}}, {}},
        {"", {{"LANG", "POSIX"}}, {}},
        {"", {{"LANG", "C.UTF-8"}}, {}},
        {"", {{"LANG", "fr_FR.UTF-8"}}, {"fr_FR", "fr"}},
        {"", {{"LC_ALL", "uk_UA.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, {"uk_UA", "uk"}},
        {"", {{"LC_MESSAGES", "pl_PL"}, {"LANG", "de_DE"}}, {"pl_PL", "pl"}},
        {"", {{"LANGUAGE", "pl"}, {"LANG", "C.UTF-8"}}, {"pl"}},
        {"", {{"LANGUAGE", "xx:fr"}, {"LANG", "C"}}, {"xx", "fr"}},
        {"",
         {{"LANGUAGE", "pt_BR:pt"}, {"LANG", "de_DE.UTF-8@euro"}},
         {"pt_BR", "pt", "de_DE", "de"}},
        {"uk", {{"LANGUAGE", "fr"}, {"LANG", "de_DE"}}, {"uk"}},
        {"pt-BR", {}, {"pt_BR", "pt"}},
        {"../../etc", {}, {}},  // never a path
    };
    for (const Case& c : cases) {
        // Null stands for an unset variable, as with getenv. The pointer returned stays valid
        // because the case outlives the call.
        const auto env = [&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(toolkit::language_preferences(c.option, env), c.languages) << c.option;
    }
}

TEST(CodePageTest, EachLanguageIsDrawnInItsPageAndTheDivisionSignStaysRight) {
    EXPECT_EQ(toolkit::code_page_for("fr"), bgi::CodePage::cp850);
    EXPECT_EQ(toolkit::code_page_for("pt_BR"), bgi::CodePage::cp850);
    EXPECT_EQ(toolkit::code_page_for("pl"), bgi::CodePage::cp852);
    EXPECT_EQ(toolkit::code_page_for("uk"), bgi::CodePage::cp1125);
    EXPECT_EQ(toolkit::code_page_for("ja"), bgi::CodePage::cp437);

    // The expected literal is split because a hex escape takes in every hex digit after it: the
    // "e" of "es" would join \xE4.
    EXPECT_EQ(bgi::from_utf8(bgi::CodePage::cp850, "Opções Ê"),
              "Op\x87\xE4"
              "es \xD2");
    EXPECT_EQ(bgi::from_utf8(bgi::CodePage::cp852, "Mnóż"), "Mn\xA2\xBE");
    EXPECT_EQ(bgi::from_utf8(bgi::CodePage::cp1125, "Ділити ґ"), "\x84\xF7\xAB\xA8\xE2\xA8 \xF3");
    int missing = 0;
    // The two UTF-8 bytes of the missing letter become one '?' and count once.
    EXPECT_EQ(bgi::from_utf8(bgi::CodePage::cp850, "cœur", &missing), "c?ur");
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(bgi::from_utf8(bgi::CodePage::cp850,
                             "a\xFF"
                             "b",
                             &missing),
              "a?b");
    // Still 1 although the variable already held 1: the count does not add up over calls.
    EXPECT_EQ(missing, 1);

    // The division sign: 0xF6 in 437, 850 and 852; 1125 has its 'I' there and the sign at 0xB5.
    for (const auto page : {bgi::CodePage::cp437, bgi::CodePage::cp850, bgi::CodePage::cp852})
        EXPECT_EQ(bgi::code_from_unicode(page, U'÷'), 0xF6);
    EXPECT_EQ(bgi::code_from_unicode(bgi::CodePage::cp1125, U'÷'), 0xB5);
    // This is the Cyrillic letter; the Latin one would be 0x49.
    EXPECT_EQ(bgi::code_from_unicode(bgi::CodePage::cp1125, U'І'), 0xF6);
    // drawn_symbol follows the page set globally, so the page is put back to 437 below, which also
    // checks that the code then passes unchanged.
    bgi::set_code_page(bgi::CodePage::cp1125);
    EXPECT_EQ(static_cast<uint8_t>(toolkit::drawn_symbol(0xF6)), 0xB5);
    bgi::set_code_page(bgi::CodePage::cp437);
    EXPECT_EQ(static_cast<uint8_t>(toolkit::drawn_symbol(0xF6)), 0xF6);
}

class LoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("translation_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "fr/LC_MESSAGES");
    }
    void TearDown() override {
        // Translations and code page are global, so they are dropped here lest they reach the next
        // test.
        toolkit::unload_translations();
        std::filesystem::remove_all(folder);
    }
    void write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before load reads it.
        std::ofstream(folder / "fr/LC_MESSAGES" / name, std::ios::binary) << bytes;
    }
    // Returns the language loaded, or "" when the texts stay English. The environment is always
    // empty here, so the locale of the machine running the tests has no say.
    std::string load(const char* option) {
        return toolkit::load_translations(
            {.option = option,
             .program_domain = "drill",
             .locale_folder = folder.string(),
             .env = [](const char*) -> const char* { return nullptr; }});
    }
    std::filesystem::path folder;
};

TEST_F(LoadTest, ALoadedCatalogIsDrawnInItsPageAndEnglishIsLeftAsItWas) {
    write("drill.mo", mo_file({{"Opens", "Ouvre à"}}));
    write("sumbuddy-toolkit.mo", mo_file({{"%s: sound off\n", "%s : son coupé\n"}}));
    // Only a folder "fr" exists, so fr_FR is found through its second choice.
    ASSERT_EQ(load("fr_FR"), "fr");
    EXPECT_EQ(bgi::code_page(), bgi::CodePage::cp850);
    // The drawn text is in the page's single bytes, while tr below keeps the catalog's UTF-8.
    EXPECT_STREQ(toolkit::tr_drawn("drill", "Opens"), "Ouvre \x85");
    EXPECT_STREQ(toolkit::tr("drill", "Opens"), "Ouvre à");
    EXPECT_STREQ(toolkit::tr_drawn("drill", "Other"), "Other");
    EXPECT_STREQ(toolkit::tr(toolkit::kToolkitDomain, "%s: sound off\n"), "%s : son coupé\n");

    toolkit::unload_translations();
    EXPECT_EQ(bgi::code_page(), bgi::CodePage::cp437);
    EXPECT_STREQ(toolkit::tr_drawn("drill", "Opens"), "Opens");
}

TEST_F(LoadTest, ADamagedOrMissingCatalogLeavesEnglishWithOneLine) {
    // 40 bytes end inside the translations' table, which runs from 36 to 44.
    write("drill.mo", mo_file({{"Opens", "Ouvre"}}).substr(0, 40));
    testing::internal::CaptureStderr();
    EXPECT_EQ(load("fr"), "");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("drill.mo"), std::string::npos) << said;
    // The first newline is the last character, so there is exactly one line. Empty output would
    // pass this too, as npos equals 0 - 1, but the check above rules it out.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_EQ(bgi::code_page(), bgi::CodePage::cp437);
    EXPECT_STREQ(toolkit::tr_drawn("drill", "Opens"), "Opens");

    testing::internal::CaptureStderr();
    EXPECT_EQ(load("zz"), "");
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("English"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;

    // English asked for is no language missing: nothing to say.
    for (const char* english : {"en", "en_GB", "C", "POSIX"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(load(english), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << english;
    }
}

}  // namespace
