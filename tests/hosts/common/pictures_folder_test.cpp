// Where F12 puts its pictures and what it calls them.
#include "hosts/common/pictures_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using host_kit::pictures_dir_from_user_dirs;

TEST(PicturesFolder, ReadsTheUserDirsFile) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // $HOME stands for the second argument, spaces around the name and the equals sign are
    // accepted, a trailing slash and a carriage return are dropped, and the last assignment wins.
    // A relative path, a longer variable name or a commented line does not count as a setting.
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/kid/Pictures"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/kid/Bilder"},
        {"XDG_PICTURES_DIR=\"/data/pics/\"\r\n", "/data/pics"},
        {"  XDG_PICTURES_DIR = \"$HOME/P\"", "/home/kid/P"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/kid/B"},
        {"XDG_PICTURES_DIR=relative\n", ""},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"XDG_PICTURES_DIRX=\"$HOME/P\"\n", ""},
        {"# XDG_PICTURES_DIR=\"$HOME/P\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pictures_dir_from_user_dirs(c.text, "/home/kid"), c.expected);
    }
}

TEST(PicturesFolder, ChoosesAnExistingFolderInOrder) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that overlap from sharing a folder.
    const fs::path root =
        fs::temp_directory_path() / ("sumbuddy-pictures-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since the checks depend
    // on which folders exist.
    fs::remove_all(root);
    fs::create_directories(root / "home/.config");
    fs::create_directories(root / "home/Bilder");
    fs::create_directories(root / "elsewhere");
    const std::string home = (root / "home").string();
    // The lookup reads the environment, so HOME is pointed at the test tree and both XDG variables
    // are cleared; otherwise the settings of whoever runs the test would decide the result.
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_PICTURES_DIR");

    EXPECT_EQ(host_kit::pictures_folder(), home);  // nothing configured: the home folder
    // Merely creating this folder changes the answer from the home folder to Pictures.
    fs::create_directories(root / "home/Pictures");
    EXPECT_EQ(host_kit::pictures_folder(), home + "/Pictures");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next lookup reads it.
    std::ofstream(root / "home/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(host_kit::pictures_folder(), home + "/Bilder");
    // Opening the file again truncates it, so the Bilder entry is gone and only the missing folder
    // is named.
    std::ofstream(root / "home/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Gone\"\n";
    EXPECT_EQ(host_kit::pictures_folder(), home + "/Pictures");  // only existing folders
    // The environment variable now wins over home/Pictures, even with a folder outside home.
    setenv("XDG_PICTURES_DIR", (root / "elsewhere").c_str(), 1);
    EXPECT_EQ(host_kit::pictures_folder(), (root / "elsewhere").string());
    unsetenv("XDG_PICTURES_DIR");
    fs::remove_all(root);
}

TEST(PicturesFolder, NamesCarryTheTimeAndNeverOverwrite) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so these fields mean 5 January 2024, written
    // with padding as 20240105.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    // Named after the folder the program gave for its pictures.
    const struct {
        // The prefix comes from the folder and not the name: "Toolkit tour" with folder "tour"
        // gives "tour-".
        host::Program program;
        const char* expected;
    } programs[] = {
        {{.name = "Sumbuddy", .folder = "sumbuddy"}, "sumbuddy-20240105-070809.png"},
        {{.name = "Toolkit tour", .folder = "tour"}, "tour-20240105-070809.png"},
        {{.name = "Anything", .folder = ""}, "picture-20240105-070809.png"},
    };
    // The program is shared by the whole process, so it is saved here and put back after the loop
    // for the tests that follow.
    const host::Program before = host::program();
    for (const auto& p : programs) {
        host::set_program(p.program);
        EXPECT_EQ(host_kit::snapshot_file_name(t), p.expected);
    }
    host::set_program(before);

    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("sumbuddy-names-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Both paths use this one time; with two clock readings the names could differ by a second and
    // never collide.
    const std::time_t now = std::time(nullptr);
    const std::string first = host_kit::new_snapshot_path(dir.string(), now);
    EXPECT_EQ(fs::path(first).parent_path(), dir);
    // The first name counts as taken only once a file exists under it.
    std::ofstream(first) << "x";
    const std::string second = host_kit::new_snapshot_path(dir.string(), now);
    // Dropping four characters removes ".png", so the "-2" is expected before the extension.
    EXPECT_EQ(second, first.substr(0, first.size() - 4) + "-2.png");
    fs::remove_all(dir);
}

}  // namespace
