// Every drawn text of every shipped language fits where the drill draws it, and its page
// can draw every one of its letters. A translation too long for its place fails here, naming
// the text and the language; the layout never changes for a language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/sumbuddy.h"
#include "gui/catalog.h"
#include "hosts/headless/headless.h"

namespace {

struct Place {
    const char* context;
    const char* text;
    const char* where;
    size_t most;  // characters
};

// The places, from the coordinates the drill draws at: the 8-pixel font in the menus, the
// menu bar, the title bar and the dialogs; three times as big for the feedback and the score.
const std::vector<Place>& places() {
    static const std::vector<Place> table = {
        {"", "Add", "File menu row", 9},
        {"", "Subtract", "File menu row", 9},
        {"", "Multiply", "File menu row", 9},
        {"", "Divide", "File menu row", 9},
        {"", "Exit", "File menu row", 9},
        {"", "# Cards", "Options menu row", 9},
        {"times table", "Table", "Options menu row", 9},
        {"", "Max Num.", "Options menu row", 9},
        // From x 10, 8 pixels of margin: it must end before the Options button at x 70.
        {"", "File", "menu-bar button", 6},
        // From x 70, well before the title at x 320: the button keeps 19 characters.
        {"", "Options", "menu-bar button", 19},
        // Right-aligned at x 632: clear of the title, which ends at x 384.
        {"", "Some pictures are missing", "title-bar note", 30},
        // The box from x 400, 175 wide; the text from x 405, 24 pixels a character.
        {"", "RIGHT!", "feedback box", 7},
        {"", "SORRY", "feedback box", 7},
        // From x 5 across the 640-pixel screen, with "%d" as 100.
        {"", "Total Right: %d", "score line", 25},
        // The headers from 5 pixels into their boxes, 135, 375 and 180 pixels wide.
        {"", "Cards Per Turn", "dialog header", 15},
        {"", "Table to Practice (Use -1 for Random Numbers)", "dialog header", 45},
        {"", "Highest Random Number", "dialog header", 21},
    };
    return table;
}

std::vector<std::string> shipped_languages() {
    std::vector<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(SUMBUDDY_LOCALE_DIR)) {
        if (std::filesystem::exists(entry.path() / "LC_MESSAGES/sumbuddy.mo"))
            languages.push_back(entry.path().filename().string());
    }
    return languages;
}

class CatalogFitTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::reset(); }
    void TearDown() override { toolkit::unload_translations(); }
    void load(const std::string& language) {
        toolkit::load_translations({.option = language,
                                    .program_domain = kTextDomain,
                                    .locale_folder = SUMBUDDY_LOCALE_DIR,
                                    .env = [](const char*) -> const char* { return nullptr; }});
    }
};

TEST_F(CatalogFitTest, NineLanguagesAreShipped) {
    std::vector<std::string> languages = shipped_languages();
    std::sort(languages.begin(), languages.end());
    EXPECT_EQ(languages,
              (std::vector<std::string>{"de", "es", "fr", "it", "nl", "pl", "pt_BR", "sv", "uk"}));
}

TEST_F(CatalogFitTest, EveryTextIsTranslatedDrawableAndFitsItsPlace) {
    for (const std::string& language : shipped_languages()) {
        load(language);
        ASSERT_EQ(toolkit::language_in_force(), language);
        std::ifstream in(
            std::string(SUMBUDDY_LOCALE_DIR) + "/" + language + "/LC_MESSAGES/sumbuddy.mo",
            std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::string error;
        const auto catalog_read = toolkit::Catalog::parse(bytes, &error);
        ASSERT_TRUE(catalog_read) << language << ": " << error;
        const toolkit::Catalog& catalog = *catalog_read;
        for (const Place& p : places()) {
            const char* drawn = *p.context ? toolkit::tr_drawn(kTextDomain, p.context, p.text)
                                           : toolkit::tr_drawn(kTextDomain, p.text);
            std::string text = drawn;
            EXPECT_NE(catalog.find(p.context, p.text), nullptr)
                << language << ": \"" << p.text << "\" is not translated";
            if (std::string(p.text).find("%d") != std::string::npos) {
                char line[128];
                std::snprintf(line, sizeof line, drawn, 100);
                text = line;
                EXPECT_LE(text.size(), p.most + 1)
                    << language << ": \"" << p.text << "\" as \""
                    << toolkit::tr(kTextDomain, p.text) << "\" is too long for the " << p.where;
            } else {
                EXPECT_LE(text.size(), p.most)
                    << language << ": \"" << p.text << "\" as \""
                    << toolkit::tr(kTextDomain, p.text) << "\" is too long for the " << p.where;
            }
            int missing = 0;
            bgi::from_utf8(bgi::code_page(), toolkit::tr(kTextDomain, p.text), &missing);
            EXPECT_EQ(missing, 0) << language << ": \"" << toolkit::tr(kTextDomain, p.text)
                                  << "\" has a letter its code page cannot draw";
        }
    }
}

TEST_F(CatalogFitTest, TheMenusHoldEveryRowUncut) {
    for (const std::string& language : shipped_languages()) {
        load(language);
        init_screen();
        init_menu();
        const char* file_rows[] = {"Add", "Subtract", "Multiply", "Divide"};
        for (int i = 0; i < 4; ++i)
            EXPECT_STREQ(filemenu.items[i + 1], toolkit::tr_drawn(kTextDomain, file_rows[i]))
                << language;
        EXPECT_STREQ(filemenu.items[6], toolkit::tr_drawn(kTextDomain, "Exit")) << language;
        EXPECT_STREQ(optionmenu.items[2], toolkit::tr_drawn(kTextDomain, "times table", "Table"))
            << language;
        // The two menu-bar buttons do not meet.
        EXPECT_LT(filemenubutton.x + textwidth(filemenubutton.label) + 8, optionmenubutton.x)
            << language;
    }
}

}  // namespace
