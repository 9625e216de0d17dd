// Every text of the toolkit tour, in every language it ships, fits where the tour draws it:
// no longer than its English text, but where the place allows another length. A longer
// translation fails here, naming the text and the language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bgi/code_pages.h"
#include "examples/tour/tour.h"
#include "gui/catalog.h"

namespace {

struct Place {
    const char* text;
    size_t most;  // characters
};

// The status line (x 10, 8 pixels a character) has room for 78; its formats keep 8 of those
// for what they fill in. The menu-bar labels end before the next menu, the menus' rows hold
// 9, the notes window's labels end before its fields (x + 70), its hint inside the window,
// and the OK box's question inside the box.
const std::vector<Place> kPlaces = {
    {"Animated icons", 14},
    {"Play the tune again", 19},
    {"Capitals in the form", 20},
    {"Icons move slowly", 17},
    {"Icons move fast", 15},
    {"Icons keep still", 16},
    {"Clear form", 10},
    {"Say hello", 9},
    {"Window colour", 13},
    {"Check boxes", 11},
    {"Radio buttons", 13},
    {"Text buttons", 12},
    {"Picture buttons", 15},
    {"Hello, %s!", 70},
    {"whoever you are", 20},
    {"Tour", 5},
    {"About", 9},
    {"Quit", 9},
    {"Window", 7},
    {"Open", 9},
    {"Park", 9},
    {"Sound", 19},
    {"Play", 9},
    {"Stop", 9},
    {"Faster", 9},
    {"Slower", 9},
    {"Name", 6},
    {"Town", 6},
    {"Pet", 6},
    {"Up/Down: next field, Enter: done", 37},
    {"Thank you, %s from %s, and hello to %s!", 70},
    {"The notes window is open already.", 70},
    {"Window, Open brings the notes back.", 70},
    {"Open the notes window first.", 70},
    {"The screen under the window is parked in NOTES.w already.", 70},
    {"The screen under the window is parked in NOTES.w.", 70},
    {"Could not write NOTES.w; the screen stays in memory.", 70},
    {"Close the notes window?", 24},
    {"Double click: the picture turned negative.", 70},
    {"Double click: the picture is itself again.", 70},
    {"The picture moved to (%d, %d).", 70},
    {"A picture", 9},
    {"Quit the tour?", 24},
    {"Every widget of the toolkit", 27},
    {"Welcome! Try every control. Tour, Quit ends the tour.", 70},
    {"The tune plays %s (%.2f times as long a note).", 70},
    {"faster", 20},
    {"slower", 20},
    {"The tune plays in the background. Try dragging the window.", 70},
    {"The tune stops after the note that sounds.", 70},
    {"The tune has ended.", 70},
};

TEST(TourCatalogTest, EveryTextFitsItsPlaceInEveryLanguage) {
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SUMBUDDY_LOCALE_DIR)) {
        const auto path = entry.path() / "LC_MESSAGES/sumbuddy-tour.mo";
        if (!std::filesystem::exists(path)) continue;
        ++languages;
        const std::string language = entry.path().filename().string();
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::string error;
        const auto catalog = toolkit::Catalog::parse(bytes, &error);
        ASSERT_TRUE(catalog) << language << ": " << error;
        const bgi::CodePage page = toolkit::code_page_for(language);
        for (const Place& p : kPlaces) {
            const std::string* text = catalog->find("", p.text);
            ASSERT_NE(text, nullptr) << language << ": \"" << p.text << "\" is not translated";
            int missing = 0;
            const std::string drawn = bgi::from_utf8(page, *text, &missing);
            EXPECT_EQ(missing, 0) << language << ": \"" << *text
                                  << "\" has a letter its page lacks";
            EXPECT_LE(drawn.size(), p.most)
                << language << ": \"" << p.text << "\" as \"" << *text << "\" is too long";
        }
    }
    EXPECT_EQ(languages, 9);
}

}  // namespace
