// The main loop: menu choices that run nothing, the option dialogs through their whole
// ranges, and Exit.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "drive.h"
#include "gui/data_file.h"
#include "program_test.h"
#include "support/golden.h"

namespace {

using drive::Box;
using drive::compare_area;
using drive::MainScreen;
using drive::Page;
using drive::Pt;

constexpr uint64_t kHoldUs = 50000;

void click_when_box_waits(const Box& box, Pt at, std::function<void()> before = nullptr) {
    headless::when([box] { return drive::number_box_waiting(box); },
                   [at, before] {
                       if (before) before();
                       headless::move(at.x, at.y);
                       headless::press(1);
                   });
    headless::after(kHoldUs, [] { headless::release(1); });
}

// A menu that runs nothing leaves the main screen exactly as it was.
struct IdleChoice {
    const char* name;
    bool file_menu;
    int item;  // 0: release away from the list
};

void PrintTo(const IdleChoice& choice, std::ostream* os) {
    *os << choice.name;
}

class IdleChoiceTest : public ProgramTest, public ::testing::WithParamInterface<IdleChoice> {};

TEST_P(IdleChoiceTest, OnlyRedrawsTheMainScreen) {
    const IdleChoice& choice = GetParam();
    MainScreen before, after;
    if (choice.item > 0) {
        drive::choose_menu_item(choice.file_menu, choice.item, &before);
    } else {
        headless::when(drive::main_screen_waiting, [&] {
            before.record();
            const Pt b = choice.file_menu ? drive::kFileButton : drive::kOptionsButton;
            headless::move(b.x, b.y);
            headless::press(1);
        });
        headless::when([&] { return drive::menu_open(choice.file_menu); },
                       [] { headless::move(300, 300); });
        headless::after(kHoldUs, [] { headless::release(1); });
    }
    drive::exit_program(&after);
    run_program();
    EXPECT_TRUE(after.picture == before.picture)
        << compare_area(after.picture, before.picture, 0, 0, 639, 479);
    EXPECT_EQ(after.shape, 12);
    EXPECT_EQ(before.bounds, (std::vector<int>{10, 0, 629, 469}));
    EXPECT_EQ(after.bounds, before.bounds);
    EXPECT_TRUE(headless::speaker_timeline().empty()) << "no drill ran";
    EXPECT_EQ(num_cards, 5);
    EXPECT_EQ(table, -1);
    EXPECT_EQ(max_num, 12);
}

INSTANTIATE_TEST_SUITE_P(Menus, IdleChoiceTest,
                         ::testing::Values(IdleChoice{"Separator", true, 5},
                                           IdleChoice{"FileReleasedAway", true, 0},
                                           IdleChoice{"OptionsReleasedAway", false, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Option dialogs -------------------------------------------------------------------

struct Dialog {
    const char* name;
    const char* file_name;
    int item;
    Box box;
    int16_t min, max, start;
    int16_t* setting;
};

const Dialog kDialogs[] = {
    {"Cards", "cards", 1, {230, 40, 135, 70}, 1, 100, 5, &num_cards},
    {"Table", "table", 2, {130, 40, 375, 70}, -1, 12, -1, &table},
    {"MaxNum", "max_num", 3, {230, 40, 180, 70}, 9, 12, 12, &max_num},
};

void PrintTo(const Dialog& dialog, std::ostream* os) {
    *os << dialog.name;
}

class DialogTest : public ProgramTest, public ::testing::WithParamInterface<Dialog> {};

TEST_P(DialogTest, StepsToBothEndsAndNoFurther) {
    const Dialog& d = GetParam();
    MainScreen before, after;
    Page at_start, at_min, at_max;
    Pt first_pointer{};
    std::vector<int> bounds;
    int shape = 0;

    drive::choose_menu_item(false, d.item, &before);
    // A press inside the box away from its icons does nothing.
    click_when_box_waits(d.box, {d.box.x + 3, d.box.y + d.box.h - 3}, [&] {
        first_pointer = drive::pointer();
        shape = the_mouse.current_shape;
        bounds = drive::pointer_bounds();
    });
    click_when_box_waits(d.box, d.box.ok(), [&] { at_start = drive::page(); });
    // The OK click above ended the first dialog; open it again and step it.
    drive::choose_menu_item(false, d.item);
    for (int i = 0; i < d.start - d.min + 2; ++i) click_when_box_waits(d.box, d.box.minus());
    click_when_box_waits(d.box, d.box.plus(), [&] { at_min = drive::page(); });
    for (int i = 0; i < d.max - d.min + 1; ++i) click_when_box_waits(d.box, d.box.plus());
    click_when_box_waits(d.box, d.box.ok(), [&] { at_max = drive::page(); });
    drive::exit_program(&after);
    run_program();

    EXPECT_EQ(shape, 4);
    EXPECT_EQ(first_pointer.x, d.box.x + 55);
    EXPECT_EQ(first_pointer.y, d.box.y) << "on the box's top edge";
    EXPECT_EQ(bounds, (std::vector<int>{d.box.x, d.box.y, d.box.x + d.box.w, d.box.y + d.box.h}));

    // The box over the main screen, as the pictures in golden/ show it: at its start value,
    // stopped at its minimum and at its maximum.
    const std::string stem = std::string("dialog_") + d.file_name;
    EXPECT_TRUE(golden::matches(golden::path(stem + "_start"), golden::picture(at_start)));
    EXPECT_TRUE(golden::matches(golden::path(stem + "_min"), golden::picture(at_min)));
    EXPECT_TRUE(golden::matches(golden::path(stem + "_max"), golden::picture(at_max)));
    EXPECT_EQ(*d.setting, d.max);

    EXPECT_TRUE(after.picture == before.picture)
        << compare_area(after.picture, before.picture, 0, 0, 639, 479);
    EXPECT_EQ(after.shape, 12);
    EXPECT_EQ(after.bounds, (std::vector<int>{10, 0, 629, 469}));
}

INSTANTIATE_TEST_SUITE_P(Options, DialogTest, ::testing::ValuesIn(kDialogs),
                         [](const auto& test) { return std::string(test.param.name); });

// A setting chosen in a dialog is used by the next drill: one card of 3 x 5.
TEST_F(ProgramTest, NewSettingsTakeEffectInTheNextDrill) {
    // Cards: 5 -> 1 (four minus clicks); table: -1 -> 5 (six plus clicks).
    const Box cards{230, 40, 135, 70}, tables{130, 40, 375, 70};
    drive::choose_menu_item(false, 1);
    for (int i = 0; i < 4; ++i) click_when_box_waits(cards, cards.minus());
    click_when_box_waits(cards, cards.ok());
    drive::choose_menu_item(false, 2);
    for (int i = 0; i < 6; ++i) click_when_box_waits(tables, tables.plus());
    click_when_box_waits(tables, tables.ok());

    seed = 77;
    max_num = 12;
    srand15(seed);
    table = 5;
    std::vector<drive::Card> one = drive::deal(Drill::multiplication, 1);
    table = -1;
    std::vector<drive::CardPictures> pictures;
    drive::start_drill(Drill::multiplication, true);
    drive::answer_cards(one, {true}, &pictures);
    drive::exit_program();
    run_program();
    EXPECT_EQ(num_cards, 1);
    EXPECT_EQ(table, 5);
    EXPECT_EQ(one[0].b, 5);
    EXPECT_EQ(headless::speaker_timeline().size(), 11u) << "one card only";
}

}  // namespace

// Red pixels in the title bar: the note that pictures are missing.
int red_in_title_bar(const Page& page) {
    int count = 0;
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x < 640; ++x) count += drive::pixel(page, x, y) == RED;
    return count;
}

// A missing or damaged picture does not stop the program: the icon shows a placeholder, the
// file is named on standard error, and the title bar says that pictures are missing, for a
// child cannot read standard error. Pictures not in the current folder, or damaged there,
// come from the folder the program was installed with; then none is missing.
TEST_F(ProgramTest, RunsWithMissingAndDamagedPictures) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("sumbuddy_pictures_" + std::to_string(getpid()));
    const fs::path empty = dir / "elsewhere";
    fs::create_directories(empty);
    for (const auto& entry : fs::directory_iterator(SUMBUDDY_DATA_DIR))
        if (entry.path().extension() == ".icn")
            fs::copy_file(entry.path(), dir / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    fs::remove(dir / "five.icn");
    fs::resize_file(dir / "plus.icn", 100);
    // The script waits for the divide icon's yellow: elsewhere that picture is at hand.
    fs::copy_file(dir / "divide.icn", empty / "divide.icn");

    struct Case {
        const char* name;
        fs::path start_in;
        const char* install_folder;
        std::vector<std::string> named;  // on standard error; none: nothing printed
        bool missing;                    // the title bar says so
    } cases[] = {
        {"damaged here", dir, nullptr, {"five.icn", "plus.icn"}, true},
        {"all here", SUMBUDDY_DATA_DIR, nullptr, {}, false},
        {"elsewhere, not installed", empty, nullptr, {"zero.icn", "multiply.icn"}, true},
        {"elsewhere, installed", empty, SUMBUDDY_DATA_DIR, {}, false},
        {"damaged here, installed",
         dir,
         SUMBUDDY_DATA_DIR,
         {(dir / "plus.icn").string() + ": is 100 bytes, a 32 x 32 picture needs 520; used " +
          (fs::path(SUMBUDDY_DATA_DIR) / "plus.icn").lexically_normal().string() + " instead\n"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        ASSERT_EQ(chdir(c.start_in.c_str()), 0);
        data_file::set_install_folder(c.install_folder ? c.install_folder : "");
        MainScreen after;
        drive::exit_program(&after);
        testing::internal::CaptureStderr();
        EXPECT_EQ(sumbuddy_main(), 0);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(after.shape, 12);
        for (const std::string& name : c.named)
            EXPECT_NE(errors.find(name), std::string::npos) << errors;
        if (c.named.empty()) {
            EXPECT_EQ(errors, "");
        }
        EXPECT_EQ(red_in_title_bar(after.picture) > 0, c.missing);
    }
    data_file::set_install_folder("");
    fs::remove_all(dir);
}
