// The toolkit and the program that uses it: the toolkit's messages start with the name the
// program gave itself, and only the program's own pictures come from its install folder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/data_file.h"
#include "gui/gui.h"
#include "gui_fixture.h"
#include "picture_files.h"

namespace {

using gui_test::GuiTest;
using gui_test::ScratchDir;
using gui_test::test_pattern;

// GoogleTest builds a new fixture object for each test, so the tests share no ScratchDir. They
// write files by relative name and create the folder "installed" under the current folder.
class ProgramFilesTest : public GuiTest {
  protected:
    ScratchDir scratch;
};

TEST_F(ProgramFilesTest, MessagesStartWithTheProgramsName) {
    struct Case {
        const char* what;
        std::function<void()> act;
        // Compared as the whole captured text, final newline included, so a second message or a
        // missing one fails the case too.
        const char* message;  // after the program's name
    } cases[] = {
        {"icon", [] { Icon().init(10, 10, "absent"); }, ": absent.icn: file not found\n"},
        {"animated icon", [] { Acticon().init(10, 10, "absent"); },
         ": absent.icn: file not found\n"},
        {"picture button", [] { Button().init(10, 10, "absent", 1); },
         ": absent.btn: file not found\n"},
        {"bitmap", [] { Bitmap().load("absent.bmp"); }, ": absent.bmp: file not found\n"},
        {"window",
         [] {
             // The window is local to the lambda, so its destructor also runs while standard error
             // is captured: the one expected message covers its whole life.
             Gwindow w;
             w.init(10, 10, 100, 60, 0, WHITE, BLACK, LIGHTGRAY, "NOTES");
             w.hide();
         },
         ": NOTES.w: no such file; nothing to put back under the window, the screen stays as it "
         "is\n"},
    };
    // Two different names, so a name fixed inside the toolkit would fail at least one round.
    for (const char* name : {"Toolkit tour", "Sumbuddy"}) {
        headless::reset({.name = name, .folder = ""});
        reset_toolkit_state();
        // The mode is entered before the capture starts, so the comparison sees only what the case
        // itself prints.
        Screen().VGA_480_16();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            testing::internal::CaptureStderr();
            c.act();
            EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(name) + c.message);
        }
    }
}

// Icons and button pictures are the program's own and may come from where it was installed;
// a bitmap or a window's save file is the caller's, named in full, and only read as named.
TEST_F(ProgramFilesTest, OnlyTheProgramsOwnPicturesComeFromTheInstallFolder) {
    namespace fs = std::filesystem;
    const fs::path installed = fs::current_path() / "installed";
    fs::create_directory(installed);
    gui_test::write_file(
        (installed / "pic.icn").string(),
        gui_test::icon_file_640(0, {gui_test::planar_block(32, 32, test_pattern)}));
    // A button picture is the bare block, without the leading index word that the icon file has.
    gui_test::write_file((installed / "pic.btn").string(),
                         gui_test::planar_block(20, 20, test_pattern));
    gui_test::write_file((installed / "pic.bmp").string(),
                         gui_test::planar_block(10, 5, test_pattern));
    data_file::set_install_folder(installed.string());

    testing::internal::CaptureStderr();
    Icon icon;
    icon.init(100, 100, "pic");
    Button button;
    button.init(200, 100, "pic", 1);
    // Finding a picture only in the install folder is no error, so nothing may be printed.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    icon.show();
    // The icon's picture starts at its own corner, (100, 100), so this is picture pixel (1, 0),
    // colour 1.
    EXPECT_EQ(gui_test::visible_pixel(101, 100), test_pattern(1, 0));
    button.show();
    // The button's picture starts 2 pixels inside the corner (200, 100), at (202, 102). Screen
    // pixel (203, 103) is therefore picture pixel (1, 1), colour (1 + 2) % 16 = 3.
    EXPECT_EQ(gui_test::visible_pixel(203, 103), test_pattern(1, 1));

    testing::internal::CaptureStderr();
    Bitmap bitmap;
    bitmap.init(0, 0);
    bitmap.load("pic.bmp");
    // The same name does exist in the install folder at this point, so the failure shows that load
    // did not look there.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "sumbuddy: pic.bmp: file not found\n");
    EXPECT_EQ(bitmap.image, nullptr);

    // The caller names the folder: then the file is read from there.
    bitmap.load((installed / "pic.bmp").c_str());
    EXPECT_NE(bitmap.image, nullptr);
    // The block's header holds the width less one, so a picture 10 pixels wide gives 9.
    EXPECT_EQ(bitmap.xsize(), 9);
    // The folder is set through a free function, not on an object, so it is replaced here rather
    // than left pointing at this test's files. The checks above are EXPECTs, which do not return
    // early, so a failed one still reaches this line.
    data_file::set_install_folder("");
}

// The current folder comes first, but a picture there that cannot be read gives way to the
// installed one; standard error names the bad file and the one used, both in full.
TEST_F(ProgramFilesTest, APictureHereThatCannotBeReadGivesWayToTheInstalledOne) {
    namespace fs = std::filesystem;
    const fs::path here = fs::current_path();
    const fs::path installed = here / "installed";
    fs::create_directory(installed);
    // One 32 x 32 picture: 4 header bytes, 4 planes x 4 bytes x 32 rows = 512, and 2 closing bytes
    // make 518. The index word in front brings the file to the 520 bytes the messages below quote.
    const auto icon_file =
        gui_test::icon_file_640(0, {gui_test::planar_block(32, 32, test_pattern)});
    const auto button_file = gui_test::planar_block(20, 20, test_pattern);
    const std::vector<uint8_t> empty;
    // The picture expected when neither file can be read: a dark cross of both diagonals on light
    // gray. The division rounds to the nearest column, which for 32 rows gives column = j. Pixel
    // (1, 0) lies on neither diagonal (columns 0 and 31), so it is LIGHTGRAY.
    const auto placeholder_at = [](int i, int j) {
        const int column = (j * 31 + 15) / 31;
        return i == column || i == 31 - column ? DARKGRAY : LIGHTGRAY;
    };
    struct Case {
        const char* what;
        const char* file;
        std::function<void()> plant_here;
        // A reference, so the vectors it names must outlive the table; that is why even the empty
        // one is a named local.
        const std::vector<uint8_t>& installed;
        std::function<int()> shown;  // the picture's pixel (1, 0) once shown
        int expected;
        std::string message;
    } cases[] = {
        {"empty icon", "a.icn", [] { gui_test::write_file("a.icn", {}); }, icon_file,
         [] {
             Icon icon;
             icon.init(100, 100, "a");
             icon.show();
             return gui_test::visible_pixel(101, 100);
         },
         test_pattern(1, 0),
         (here / "a.icn").string() + ": is 0 bytes, a 32 x 32 picture needs 520; used " +
             (installed / "a.icn").string() + " instead\n"},
        {"animated icon cut short", "b.icn",
         [&] {
             // Cut a copy, because the whole icon_file is still what gets installed. The index
             // word survives the cut, so the message can still count 1 picture.
             auto cut = icon_file;
             cut.resize(300);
             gui_test::write_file("b.icn", cut);
         },
         icon_file,
         [] {
             Acticon icon;
             icon.init(100, 100, "b");
             icon.show(0);
             return gui_test::visible_pixel(101, 100);
         },
         test_pattern(1, 0),
         (here / "b.icn").string() + ": is 300 bytes, 1 pictures of 32 x 32 need 520; used " +
             (installed / "b.icn").string() + " instead\n"},
        {"a folder under a button picture's name", "c.btn", [] { fs::create_directory("c.btn"); },
         button_file,
         [] {
             Button button;
             button.init(200, 100, "c", 1);
             button.show();
             // Row 102 is the top row of the button's picture, so this is its pixel (1, 0), as in
             // the other cases.
             return gui_test::visible_pixel(203, 102);
         },
         test_pattern(1, 0),
         (here / "c.btn").string() + ": not a regular file; used " +
             (installed / "c.btn").string() + " instead\n"},
        {"both empty", "d.icn", [] { gui_test::write_file("d.icn", {}); }, empty,
         [] {
             // With no usable file the message joins both complaints and has no "used ... instead"
             // part.
             Icon icon;
             icon.init(100, 100, "d");
             icon.show();
             return gui_test::visible_pixel(101, 100);
         },
         placeholder_at(1, 0),
         (here / "d.icn").string() + ": is 0 bytes, a 32 x 32 picture needs 520; " +
             (installed / "d.icn").string() + ": is 0 bytes, a 32 x 32 picture needs 520\n"},
    };
    data_file::set_install_folder(installed.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files must be in place before shown() runs, since it loads and draws in one go.
        // Each case has its own file name, so what earlier cases planted does not matter.
        c.plant_here();
        gui_test::write_file((installed / c.file).string(), c.installed);
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.shown(), c.expected);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "sumbuddy: " + c.message);
    }
    data_file::set_install_folder("");
}

// share/<folder>, where <folder> is the one plain folder name the program gave.
TEST_F(ProgramFilesTest, TheInstallFolderIsTheFolderTheProgramNamed) {
    namespace fs = std::filesystem;
    const fs::path share = fs::current_path() / "share";
    fs::create_directories(share / "tour");
    // This folder really exists, so refusing "tour/deeper" below must come from the form of the
    // name and not from a missing folder. The same goes for ".." and ".".
    fs::create_directories(share / "tour" / "deeper");
    // A regular file with a plain name: the name alone would pass, so this entry tests the check
    // that it is a folder.
    gui_test::write_file((share / "notes").string(), {1, 2, 3});
    const std::string s = share.string();
    struct Case {
        const char* folder;
        std::string expected;
    } cases[] = {
        {"tour", s + "/tour"},
        {"sumbuddy", ""},  // not installed here
        {"notes", ""},     // not a folder
        {"", ""},          // the program named none
        {"tour/deeper", ""},
        {"..", ""},
        {".", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(data_file::data_folder_in(s, c.folder), c.expected);
    }
}

}  // namespace
