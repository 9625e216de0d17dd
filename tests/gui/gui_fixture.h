// A fresh machine in the 640 x 480 16-colour mode for every toolkit test, and small helpers
// for looking at what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bgi/video.h"
#include "gui/gui.h"
#include "heap/alloc.h"
#include "hosts/headless/headless.h"

namespace gui_test {

// The program the toolkit's tests run as: its name starts every message of the toolkit.
inline constexpr host::Program test_program{.name = "sumbuddy", .folder = ""};

class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::reset(test_program);
        heap::reset_accounting();
        reset_toolkit_state();
        Screen().VGA_480_16();
    }
};

// The visible page as it stands in video memory (no cursor).
inline std::vector<uint8_t> visible_pixels() {
    bgi::VideoView view = bgi::visible_page();
    return std::vector<uint8_t>(view.pixels, view.pixels + view.width * view.height);
}

inline int visible_pixel(int x, int y) {
    bgi::VideoView view = bgi::visible_page();
    return view.pixels[y * view.width + x];
}

// True when the driver's cursor shows anywhere on the composited picture.
inline bool cursor_on_screen() {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> composited = headless::composited_frame(&w, &h);
    return composited != visible_pixels();
}

// A temporary directory made the current one for the life of the object.
class ScratchDir {
  public:
    ScratchDir() : previous_(std::filesystem::current_path()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("sumbuddy_gui_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

  private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

}  // namespace gui_test
