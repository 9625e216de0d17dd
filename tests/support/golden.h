// Golden pictures: a picture compared with the expected PNG kept in the source tree.
//
// On a mismatch the comparison writes <name>.actual.png (what was drawn) and <name>.diff.png
// (the expected picture dimmed, every differing pixel in bright magenta) beside the expected
// <name>.png, and its message gives the command that accepts a deliberate change:
// SUMBUDDY_ACCEPT_GOLDEN=1 makes every comparison rewrite its expected picture instead.
//
//     EXPECT_TRUE(golden::matches(golden::path("main_screen"), golden::visible_page()));
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "snapshot/png_file.h"

namespace golden {

// The visible page of the graphics library as RGB, through the current palette.
snapshot::Image visible_page();
// A picture of colour numbers (width * height bytes, row 0 first) through the current palette.
snapshot::Image picture(const std::vector<uint8_t>& colours, int width = 640, int height = 480);

// Compares `picture` with the PNG at `expected_png`. With SUMBUDDY_ACCEPT_GOLDEN=1 in the
// environment it writes `picture` there instead and succeeds.
::testing::AssertionResult matches(const std::string& expected_png, const snapshot::Image& picture);

// The expected PNG's path: <dir>/<name>.png, where dir is the test target's golden folder
// (SUMBUDDY_GOLDEN_DIR, set by sumbuddy_golden_tests in CMake) unless given.
#ifdef SUMBUDDY_GOLDEN_DIR
inline std::string path(const std::string& name, const std::string& dir = SUMBUDDY_GOLDEN_DIR) {
    return dir + "/" + name + ".png";
}
#endif

// The command that reruns the current test with acceptance on (for messages).
std::string accept_command();

}  // namespace golden
