// A rectangle of the visible page compared with an expected PNG kept in tests/gui/golden/.
//
// On a difference the actual picture is written as <name>.actual.png into the build
// directory, and the failure says where both are. To accept a deliberate change, run the
// test with SUMBUDDY_ACCEPT_GOLDEN=1: it rewrites the expected picture in the source tree.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bgi/video.h"
#include "snapshot/png_file.h"

namespace gui_test {

inline void expect_golden_picture(const std::string& name, int left, int top, int width,
                                  int height) {
    bgi::VideoView view = bgi::visible_page();
    ASSERT_LE(left + width, view.width);
    ASSERT_LE(top + height, view.height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            pixels[static_cast<size_t>(j) * width + i] =
                view.pixels[(top + j) * view.width + left + i];
        }
    }
    const std::string expected = std::string(SUMBUDDY_GOLDEN_DIR) + "/" + name + ".png";
    const char* accept = std::getenv("SUMBUDDY_ACCEPT_GOLDEN");
    if (accept != nullptr && std::string(accept) == "1") {
        ASSERT_TRUE(snapshot::write_png(expected, pixels.data(), width, height, bgi::palette()));
        std::printf("rewrote %s\n", expected.c_str());
        return;
    }
    const std::string actual = std::string(SUMBUDDY_OUTPUT_DIR) + "/" + name + ".actual.png";
    snapshot::Image want, got;
    ASSERT_TRUE(snapshot::write_png(actual, pixels.data(), width, height, bgi::palette()));
    ASSERT_TRUE(snapshot::read_png(actual, &got));
    ASSERT_TRUE(snapshot::read_png(expected, &want))
        << "no " << expected << "; run with SUMBUDDY_ACCEPT_GOLDEN=1 to make it";
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    size_t differing = 0;
    for (size_t i = 0; i < got.rgb.size(); i += 3) {
        differing += got.rgb[i] != want.rgb[i] || got.rgb[i + 1] != want.rgb[i + 1] ||
                     got.rgb[i + 2] != want.rgb[i + 2];
    }
    EXPECT_EQ(differing, 0u) << "pixels differ: see " << actual << " beside " << expected
                             << "; to accept it, rerun with SUMBUDDY_ACCEPT_GOLDEN=1";
    if (differing == 0) std::remove(actual.c_str());
}

}  // namespace gui_test
