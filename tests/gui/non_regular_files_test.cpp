// Something under a file's name that is not a regular file (a FIFO, a folder, a device) is
// refused at once by every reader and writer of the toolkit: a reader takes it for a damaged
// file (placeholder and one line), a writer fails. Nothing waits on a FIFO's other end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using gui_test::GuiTest;
using gui_test::ScratchDir;

// Should an open wait for the FIFO's other end after all, that end comes and goes for a
// while (a reader that drains what is written, a writer that writes nothing), so that the
// test ends either way.
class OtherEnd {
  public:
    explicit OtherEnd(std::string fifo)
        : thread_([this, fifo] {
              const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
              while (!done_ && std::chrono::steady_clock::now() < until) {
                  for (const int how : {O_WRONLY, O_RDONLY}) {
                      const int fd = ::open(fifo.c_str(), how | O_NONBLOCK);
                      if (fd < 0) continue;
                      char sink[4096];
                      if (how == O_RDONLY) {
                          for (int i = 0; i < 20; ++i) {
                              if (::read(fd, sink, sizeof sink) <= 0)
                                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                          }
                      }
                      ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}
    ~OtherEnd() {
        done_ = true;
        thread_.join();
    }

  private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

class NonRegularFilesTest : public GuiTest {
  protected:
    ScratchDir dir_;
};

// Makes `name` a FIFO, a folder or a link to a device.
void make_special(const std::string& kind, const std::string& name) {
    if (kind == "fifo") {
        ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
    } else if (kind == "folder") {
        fs::create_directory(name);
    } else {
        fs::create_symlink("/dev/zero", name);
    }
}

TEST_F(NonRegularFilesTest, ReadersTakeThemForDamagedFiles) {
    struct Reader {
        const char* file;
        std::function<void()> read;
        const char* message;  // after "sumbuddy: <file>: "
    } readers[] = {
        {"face.icn",
         [] {
             Icon icon;
             icon.init(100, 100, "face");
             ASSERT_NE(icon.picture, nullptr);  // the placeholder
         },
         "not a regular file"},
        {"frames.icn",
         [] {
             Acticon frames;
             frames.init(100, 100, "frames");
             EXPECT_EQ(frames.last_frame, -1);
         },
         "not a regular file"},
        {"play.btn",
         [] {
             Button button;
             button.init(100, 100, "play", 1);
             ASSERT_NE(button.picture, nullptr);
         },
         "not a regular file"},
        {"photo.bmp",
         [] {
             Bitmap bitmap;
             bitmap.init(100, 100);
             bitmap.load("photo.bmp");
         },
         "not a regular file"},
        {"Notes.w",
         [] {
             Gwindow window;
             window.init(30, 40, 150, 90, 0, LIGHTGRAY, BLACK, WHITE, "Notes");
             window.show();
             farfree(window.saved);  // as if it had gone to the save file
             window.saved = nullptr;
             window.hide();
         },
         "not a regular file; nothing to put back under the window, the screen stays as it is"},
    };
    for (const char* kind : {"fifo", "folder", "device"}) {
        for (const Reader& r : readers) {
            SCOPED_TRACE(std::string(kind) + " " + r.file);
            make_special(kind, r.file);
            {
                OtherEnd other(r.file);
                testing::internal::CaptureStderr();
                r.read();
                const std::string said = testing::internal::GetCapturedStderr();
                EXPECT_EQ(said, "sumbuddy: " + std::string(r.file) + ": " + r.message + "\n");
            }
            fs::remove(r.file);
        }
    }
}

TEST_F(NonRegularFilesTest, WritersFailAndLeaveThemAlone) {
    struct Writer {
        const char* file;
        std::function<bool()> write;  // true when the writer said it wrote
    } writers[] = {
        {"picture.bmp",
         [] {
             Bitmap bitmap;
             bitmap.init(10, 10);
             bitmap.capture(10, 10, 41, 41);
             testing::internal::CaptureStderr();
             bitmap.save("picture.bmp");
             return testing::internal::GetCapturedStderr().empty();
         }},
        {"Notes.w",
         [] {
             Gwindow window;
             window.init(30, 40, 150, 90, 0, LIGHTGRAY, BLACK, WHITE, "Notes");
             window.show();
             const bool written = window.write_to_disk() == 1;
             window.hide();
             return written;
         }},
    };
    for (const char* kind : {"fifo", "folder", "device"}) {
        for (const Writer& w : writers) {
            SCOPED_TRACE(std::string(kind) + " " + w.file);
            make_special(kind, w.file);
            {
                OtherEnd other(w.file);
                EXPECT_FALSE(w.write());
            }
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(w.file))) << "replaced";
            fs::remove(w.file);
        }
    }
}

}  // namespace
