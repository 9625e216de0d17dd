/*
 * Turns a buffer of colour numbers into RGB and compares an RGB image with a stored PNG inside
 * GoogleTest assertions. visible_page() hands the screen's pixels to picture(), and the image that
 * comes back is what a test passes to matches(). The palette is read at that moment, so a later
 * palette change does not alter an image already taken. matches() asks accepting() on each call
 * whether to rewrite or compare, and derives its two side files from the expected path with
 * beside(). Nothing is kept in memory between calls; what remains of a failure is on disk until a
 * later pass or acceptance removes it.
 */
#include "golden.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "bgi/video.h"

namespace golden {
namespace {

bool accepting() {
    const char* accept = std::getenv("SUMBUDDY_ACCEPT_GOLDEN");
    // Only the exact text "1" turns acceptance on; "true", an empty value or an unset variable all
    // mean compare. The null test comes first because a string_view must not be built from a null
    // pointer.
    return accept != nullptr && std::string_view(accept) == "1";
}

// "dir/name.png" -> "dir/name<suffix>"
std::string beside(const std::string& expected_png, const char* suffix) {
    std::string stem = expected_png;
    // A path without the ending keeps its whole name, so "a/b" with ".diff.png" gives
    // "a/b.diff.png", the same as "a/b.png" does.
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0)
        stem.resize(stem.size() - 4);
    return stem + suffix;
}

std::string this_program() {
    char buffer[4096];
    // readlink adds no terminating zero, so the string is built from the returned length. A
    // failure yields a placeholder, which keeps the message readable.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "<test program>";
    return std::string(buffer, static_cast<size_t>(n));
}

// The expected picture at a third of its brightness, differing pixels in magenta.
snapshot::Image diff_picture(const snapshot::Image& want, const snapshot::Image& got) {
    // Both pictures must have the same size, because got is indexed with offsets taken from want.
    // Starting from a copy leaves the expected values in place for the dimming: 200 becomes 66,
    // and no dimmed channel exceeds 85.
    snapshot::Image diff = want;
    for (size_t i = 0; i < diff.rgb.size(); i += 3) {
        const bool differs = want.rgb[i] != got.rgb[i] || want.rgb[i + 1] != got.rgb[i + 1] ||
                             want.rgb[i + 2] != got.rgb[i + 2];
        if (differs) {
            diff.rgb[i] = 255;
            diff.rgb[i + 1] = 0;
            diff.rgb[i + 2] = 255;
        } else {
            for (size_t c = 0; c < 3; ++c)
                diff.rgb[i + c] = static_cast<uint8_t>(diff.rgb[i + c] / 3);
        }
    }
    return diff;
}

// Here i is the byte offset of the pixel's red value, not the pixel's number. The int conversions
// make the stream print numbers instead of characters.
std::string rgb_text(const snapshot::Image& image, size_t i) {
    std::ostringstream out;
    out << "(" << int{image.rgb[i]} << ", " << int{image.rgb[i + 1]} << ", "
        << int{image.rgb[i + 2]} << ")";
    return out.str();
}

}  // namespace

snapshot::Image picture(const std::vector<uint8_t>& colours, int width, int height) {
    const bgi::Rgb* palette = bgi::palette();
    snapshot::Image image;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A size that is not positive, or does not match the buffer, returns the image before anything
    // is filled in. A negative size makes count meaningless, but it is rejected here before count
    // is used.
    if (width <= 0 || height <= 0 || colours.size() != count) return image;
    image.width = width;
    image.height = height;
    image.rgb.resize(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const bgi::Rgb c = palette[colours[i]];
        image.rgb[3 * i] = c.r;
        image.rgb[3 * i + 1] = c.g;
        image.rgb[3 * i + 2] = c.b;
    }
    return image;
}

snapshot::Image visible_page() {
    const bgi::VideoView view = bgi::visible_page();
    const size_t count = static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
    return picture(std::vector<uint8_t>(view.pixels, view.pixels + count), view.width, view.height);
}

std::string accept_command() {
    std::string command = "SUMBUDDY_ACCEPT_GOLDEN=1 " + this_program();
    // Outside a running test there is no test info, and the command then has no filter and reruns
    // the whole program.
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
        command +=
            std::string(" --gtest_filter='") + test->test_suite_name() + "." + test->name() + "'";
    return command;
}

::testing::AssertionResult matches(const std::string& expected_png,
                                   const snapshot::Image& picture) {
    const std::string actual_png = beside(expected_png, ".actual.png");
    const std::string diff_png = beside(expected_png, ".diff.png");
    if (accepting()) {
        if (!snapshot::write_png(expected_png, picture))
            return ::testing::AssertionFailure() << "could not write " << expected_png;
        // Files left by an earlier mismatch would contradict the new expected picture.
        std::remove(actual_png.c_str());
        std::remove(diff_png.c_str());
        std::printf("rewrote %s\n", expected_png.c_str());
        return ::testing::AssertionSuccess();
    }

    snapshot::Image want;
    if (!snapshot::read_png(expected_png, &want)) {
        snapshot::write_png(actual_png, picture);
        return ::testing::AssertionFailure()
               << "no expected picture " << expected_png << " (what was drawn is in " << actual_png
               << ")\nto make it: " << accept_command();
    }

    std::ostringstream what;
    // Sizes are compared first because the pixel loop below uses one offset for both buffers.
    if (want.width != picture.width || want.height != picture.height) {
        what << "the picture is " << picture.width << " x " << picture.height << ", expected "
             << want.width << " x " << want.height;
        // Pictures of two sizes get no diff, so one from an earlier run must not stay behind.
        std::remove(diff_png.c_str());
    } else {
        size_t differing = 0;
        size_t first = 0;
        for (size_t i = 0; i < want.rgb.size(); i += 3) {
            if (want.rgb[i] == picture.rgb[i] && want.rgb[i + 1] == picture.rgb[i + 1] &&
                want.rgb[i + 2] == picture.rgb[i + 2])
                continue;
            if (differing++ == 0) first = i;
        }
        if (differing == 0) {
            std::remove(actual_png.c_str());
            std::remove(diff_png.c_str());
            return ::testing::AssertionSuccess();
        }
        // The byte offset becomes a pixel number, then column and row: at width 640, offset 1929
        // is pixel 643, which is (3, 1).
        const size_t pixel = first / 3;
        const size_t width = static_cast<size_t>(want.width);
        what << differing << " pixels differ, the first at (" << pixel % width << ", "
             << pixel / width << "): expected " << rgb_text(want, first) << ", drawn "
             << rgb_text(picture, first);
        snapshot::write_png(diff_png, diff_picture(want, picture));
        what << "\ndifferences in magenta: " << diff_png;
    }
    snapshot::write_png(actual_png, picture);
    return ::testing::AssertionFailure()
           << what.str() << "\nexpected: " << expected_png << "\ndrawn:    " << actual_png
           << "\nif the change is deliberate, accept it with:\n  " << accept_command();
}

}  // namespace golden
