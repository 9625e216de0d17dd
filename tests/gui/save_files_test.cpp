// The files the toolkit writes for a program (a window's save file, a saved bitmap) in a
// folder that others may write to as well: a link under the file's name is refused and
// nothing outside the folder is created or changed; a write that fails leaves the previous
// file as it was and no stray file behind; a new file gets mode 0644 less the umask.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using gui_test::GuiTest;
using gui_test::ScratchDir;

// Reads the bytes unchanged and follows links. A file that is missing or cannot be opened gives an
// empty string, not an error.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the next step looks at it.
void put(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The iterator leaves out . and .. but lists hidden names too, so a temporary file left behind
// shows whatever it is called.
std::set<std::string> names_here() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
    return names;
}

// Paints something different each time, so two saves of one area differ.
void paint_screen(int colour) {
    // The diagonal's colour is the fill's with all four bits flipped, so it stands out on any
    // fill: BLUE (1) gets 14, YELLOW (14) gets 1.
    setfillstyle(SOLID_FILL, colour);
    bar(0, 0, getmaxx(), getmaxy());
    setcolor(colour ^ 15);
    line(0, 0, getmaxx(), getmaxy());
}

// A writer of the toolkit: saves the screen it finds to `file`; true when it did.
struct Writer {
    const char* file;
    std::function<bool()> write;
};

// The writers below are globals without captures and cannot reach the fixture. SetUp points this
// at the test's window and TearDown clears it, so they may run only in between.
Gwindow* window_in_use = nullptr;

const Writer kWriters[] = {
    {"NOTES.w",
     [] {
         Gwindow& window = *window_in_use;
         window.show();
         const bool written = window.write_to_disk() == 1;
         // After a failed write the window still holds the block it saved from the screen. It is
         // freed here so that the next show starts without one.
         if (!written) {
             farfree(window.saved);
             window.saved = nullptr;
         }
         return written;
     }},
    {"photo.bmp",
     [] {
         Bitmap bitmap;
         bitmap.init(0, 0);
         // The same area as the window's: 30 + 150 = 180 and 40 + 90 = 130.
         bitmap.capture(30, 40, 180, 130);
         bitmap.save("photo.bmp");
         // Success is judged by the file itself, which must equal the captured block byte for
         // byte. A refused write leaves other bytes or none under the name, and so gives false.
         const char* block = static_cast<const char*>(bitmap.image);
         return contents("photo.bmp") == std::string(block, block + bitmap.image_size);
     }},
};

class SaveFilesTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The process id keeps test programs that run side by side out of each other's folder.
        // Removing it first clears what an earlier run with the same id may have left.
        elsewhere_ = fs::temp_directory_path() / ("sumbuddy_elsewhere_" + std::to_string(getpid()));
        fs::remove_all(elsewhere_);
        fs::create_directories(elsewhere_);
        window_.init(30, 40, 150, 90, 0, LIGHTGRAY, BLACK, WHITE, "NOTES");
        window_in_use = &window_;
    }
    void TearDown() override {
        window_in_use = nullptr;
        fs::remove_all(elsewhere_);
    }
    ScratchDir dir_;
    fs::path elsewhere_;
    Gwindow window_;
};

TEST_F(SaveFilesTest, ALinkUnderTheNameIsRefusedAndNothingElsewhereChanges) {
    struct Planted {
        const char* what;
        // Makes `name` a link of that kind; returns the file outside the folder it leads to.
        std::function<fs::path(const fs::path& elsewhere, const std::string& name)> plant;
        // Tells which check applies afterwards: the old contents must be unchanged, or the file
        // must still not exist.
        bool target_existed;
    } planted[] = {
        {"a link to a file of the user's elsewhere",
         [](const fs::path& elsewhere, const std::string& name) {
             put(elsewhere / "mine.txt", "the user's own words");
             fs::create_symlink(elsewhere / "mine.txt", name);
             return elsewhere / "mine.txt";
         },
         true},
        {"a dangling link to a place outside the folder",
         [](const fs::path& elsewhere, const std::string& name) {
             // An ordinary open that may create files follows such a link and makes new.txt at its
             // far end, which is what the exists check below looks for.
             fs::create_symlink(elsewhere / "new.txt", name);
             return elsewhere / "new.txt";
         },
         false},
        {"a relative link out of the folder",
         [](const fs::path& elsewhere, const std::string& name) {
             put(elsewhere / "rel.txt", "kept");
             // A relative link is resolved from the folder it lies in. That is the current one,
             // which is also what fs::relative measures from.
             fs::create_symlink(fs::relative(elsewhere / "rel.txt"), name);
             return elsewhere / "rel.txt";
         },
         true},
    };
    for (const Writer& w : kWriters) {
        for (const Planted& p : planted) {
            SCOPED_TRACE(std::string(w.file) + ", " + p.what);
            const fs::path target = p.plant(elsewhere_, w.file);
            const std::string before = p.target_existed ? contents(target) : "";
            testing::internal::CaptureStderr();
            EXPECT_FALSE(w.write());
            const std::string said = testing::internal::GetCapturedStderr();
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with the program and file name.
            EXPECT_EQ(said.rfind("sumbuddy: " + std::string(w.file) + ": ", 0), 0u) << said;
            EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(w.file))) << "the link was replaced";
            EXPECT_EQ(fs::exists(target), p.target_existed) << "made a file outside the folder";
            if (p.target_existed) {
                // Compared inside EXPECT_TRUE, so that a failure prints the short note and not the
                // contents of both files.
                EXPECT_TRUE(contents(target) == before) << "overwrote " << target;
            }
            EXPECT_EQ(names_here(), std::set<std::string>{w.file}) << "left a file behind";
            // Removes the link and not what it points to. The target goes separately, so that the
            // next round plants its own.
            fs::remove(w.file);
            fs::remove(target);
        }
    }
}

TEST_F(SaveFilesTest, AHardLinkToAFileElsewhereIsNotWrittenThrough) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.file);
        const fs::path target = elsewhere_ / "linked.txt";
        put(target, "the user's own words");
        std::error_code error;
        // A hard link cannot cross file systems, and the temporary folder may be on another one
        // than the scratch folder. The error code turns that into a skipped test instead of an
        // exception.
        fs::create_hard_link(target, w.file, error);
        if (error) GTEST_SKIP() << "no hard links between " << elsewhere_ << " and here";
        // A hard link is a regular file, so the write is not refused. It must put a new file under
        // the name, as writing into the old one would change the target too.
        EXPECT_TRUE(w.write());
        EXPECT_TRUE(contents(target) == "the user's own words") << "wrote through the hard link";
        EXPECT_TRUE(contents(w.file) != "the user's own words") << "nothing written";
        fs::remove(w.file);
    }
}

TEST_F(SaveFilesTest, AWindowDoesNotReadItsSaveFileThroughALink) {
    window_.show();
    ASSERT_EQ(window_.write_to_disk(), 1);
    // The same picture, but under the name only as a link to it.
    fs::rename("NOTES.w", elsewhere_ / "NOTES.w");
    fs::create_symlink(elsewhere_ / "NOTES.w", "NOTES.w");
    testing::internal::CaptureStderr();
    // The picture behind the link is the one just written, so the link alone is the reason for the
    // 0.
    EXPECT_EQ(window_.read_from_disk(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(window_.saved, nullptr);
    EXPECT_TRUE(said.empty()) << said;  // hide is the one that tells the user
}

TEST_F(SaveFilesTest, AFailedWriteKeepsThePreviousFileAndLeavesNothingBehind) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.file);
        paint_screen(BLUE);
        ASSERT_TRUE(w.write());
        const std::string previous = contents(w.file);
        // The file must be larger than the limit set below, or the second write would fit and not
        // fail.
        ASSERT_GT(previous.size(), 1000u);

        // A disk that fills up after the first kilobyte of the new file.
        paint_screen(YELLOW);
        struct rlimit old_limit {};
        getrlimit(RLIMIT_FSIZE, &old_limit);
        struct rlimit small = old_limit;
        // Only the soft limit is lowered, since a process without privileges could not raise the
        // hard one again.
        small.rlim_cur = 1000;
        // Going over the limit sends SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write fail with an error that the writer can handle.
        auto old_signal = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        testing::internal::CaptureStderr();
        const bool written = w.write();
        const std::string said = testing::internal::GetCapturedStderr();
        // Limit and signal are put back before the checks, so a failed check cannot leave them in
        // force for later tests.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        signal(SIGXFSZ, old_signal);

        EXPECT_FALSE(written);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(w.file), std::string::npos) << said;
        EXPECT_TRUE(contents(w.file) == previous) << "the previous file was lost";
        EXPECT_EQ(names_here(), std::set<std::string>{w.file}) << "left a file behind";
        fs::remove(w.file);
    }
}

TEST_F(SaveFilesTest, ANewFileHasMode0644LessTheUmask) {
    // 0002 would give 0664 if the base mode were 0666, so it shows that the base is 0644. 0022
    // leaves 0644 as it is, and 0077 brings it down to 0600.
    for (const mode_t mask : {0002, 0022, 0077}) {
        for (const Writer& w : kWriters) {
            SCOPED_TRACE(std::string(w.file) + " umask " + std::to_string(mask));
            const mode_t old_mask = umask(mask);
            const bool written = w.write();
            // Restored before the ASSERT, which leaves the test at once when it fails.
            umask(old_mask);
            ASSERT_TRUE(written);
            struct stat info {};
            ASSERT_EQ(lstat(w.file, &info), 0);
            // The mask drops the file type but keeps the set-id and sticky bits, so those must be
            // clear as well.
            EXPECT_EQ(info.st_mode & 07777, 0644 & ~mask);
            // The next round has to create the file anew, as the rule is about new files.
            fs::remove(w.file);
        }
    }
}

}  // namespace
