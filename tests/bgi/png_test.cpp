// PNG files: colour numbers out through a palette, RGB back in, damage refused.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bgi/video.h"
#include "snapshot/png_file.h"

namespace {

// The name is appended to the build's output directory as it stands, so subdirectories have to be
// created by the caller.
std::string out(const char* name) {
    return std::string(SUMBUDDY_OUTPUT_DIR) + "/" + name;
}

TEST(Png, ColourNumbersComeBackAsTheirPaletteColours) {
    // Two rows of three, with both ends of the byte range. Pixel i lands at rgb[3 * i]: the 14 at
    // i = 2 is checked against bytes 6, 7 and 8.
    const uint8_t pixels[6] = {0, 1, 14, 15, 7, 255};
    const std::string path = out("png_roundtrip.png");
    ASSERT_TRUE(snapshot::write_png(path, pixels, 3, 2, bgi::palette()));
    snapshot::Image image;
    ASSERT_TRUE(snapshot::read_png(path, &image));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    for (int i = 0; i < 6; ++i) {
        const bgi::Rgb c = bgi::palette()[pixels[i]];
        EXPECT_EQ(image.rgb[3 * i], c.r);
        EXPECT_EQ(image.rgb[3 * i + 1], c.g);
        EXPECT_EQ(image.rgb[3 * i + 2], c.b);
    }
    std::remove(path.c_str());
}

TEST(Png, MissingOrDamagedFilesAreRefused) {
    snapshot::Image image;
    // A nonzero width beforehand makes the zero below prove that a failed read resets the image.
    image.width = 5;
    EXPECT_FALSE(snapshot::read_png(out("no_such_file.png"), &image));
    EXPECT_EQ(image.width, 0);
    EXPECT_FALSE(snapshot::read_png(out("x.png"), nullptr));

    // A good file cut short, and one with its data scrambled.
    std::vector<uint8_t> pixels(64 * 64, 3);
    const std::string good = out("png_good.png");
    ASSERT_TRUE(snapshot::write_png(good, pixels.data(), 64, 64, bgi::palette()));
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // In turn: an empty file, the signature alone, a cut inside the 25-byte IHDR chunk that
    // follows it, half the file, and the loss of the 12-byte IEND chunk plus one byte before it.
    for (size_t cut : {size_t{0}, size_t{8}, size_t{30}, bytes.size() / 2, bytes.size() - 13}) {
        const std::string bad = out("png_cut.png");
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before read_png opens it.
        std::ofstream(bad, std::ios::binary).write(bytes.data(), static_cast<long>(cut));
        EXPECT_FALSE(snapshot::read_png(bad, &image)) << "cut at " << cut;
        EXPECT_TRUE(image.rgb.empty());
        std::remove(bad.c_str());
    }
    std::vector<char> scrambled = bytes;
    // The signature and IHDR fill bytes 0 to 32 and IEND the last 12, so both stay whole and only
    // what lies between is damaged. XOR with a nonzero value changes every byte it touches.
    for (size_t i = 40; i < scrambled.size() - 12; i += 3) scrambled[i] ^= 0x5A;
    const std::string bad = out("png_scrambled.png");
    std::ofstream(bad, std::ios::binary)
        .write(scrambled.data(), static_cast<long>(scrambled.size()));
    EXPECT_FALSE(snapshot::read_png(bad, &image));
    std::remove(bad.c_str());
    std::remove(good.c_str());

    EXPECT_FALSE(snapshot::write_png(out("bad.png"), nullptr, 4, 4, bgi::palette()));
    EXPECT_FALSE(snapshot::write_png(out("bad.png"), pixels.data(), 0, 4, bgi::palette()));
    EXPECT_FALSE(snapshot::write_png("/no/such/dir/x.png", pixels.data(), 4, 4, bgi::palette()));
}

// A disk that fills up (here the file-size limit) part way through a picture: the write fails
// and says why, and what had the name before is as it was, with nothing left beside it.
TEST(Png, AFailedWriteKeepsThePreviousPictureAndLeavesNothingBehind) {
    namespace fs = std::filesystem;
    const fs::path dir = out("png_short_write");
    // Leftovers of an interrupted run would show up in names() below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<uint8_t> noise(160 * 100);
    uint32_t state = 12345;
    // The fixed seed gives the same noise each run. It hardly compresses, so 16000 pixels overrun
    // the 4000-byte limit that the flat picture fits.
    for (uint8_t& p : noise) p = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 24);
    const std::vector<uint8_t> flat(noise.size(), 1);
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto names = [&dir] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir))
            found.push_back(entry.path().filename());
        return found;
    };
    const fs::path kept = dir / "kept.png";
    ASSERT_TRUE(snapshot::write_png(kept, flat.data(), 160, 100, bgi::palette()));
    const std::string before = read(kept);
    ASSERT_LT(before.size(), 4000u);

    struct rlimit old_limit {};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    // Only the soft limit is lowered; with the hard one unchanged, the process may raise it again.
    struct rlimit small = old_limit;
    small.rlim_cur = 4000;
    // By default SIGXFSZ ends the process; ignored, the oversized write fails with EFBIG instead.
    auto old_signal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    errno = 0;
    const bool replaced = snapshot::write_png(kept, noise.data(), 160, 100, bgi::palette());
    // Saved at once, since later calls may overwrite errno.
    const int replace_error = errno;
    const bool made = snapshot::write_png(dir / "new.png", noise.data(), 160, 100, bgi::palette());
    const int make_error = errno;
    // The limit covers the whole process, so it is lifted before the checks can report anything.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_signal);

    EXPECT_FALSE(replaced);
    EXPECT_EQ(replace_error, EFBIG);
    EXPECT_FALSE(made);
    EXPECT_EQ(make_error, EFBIG);
    // Comparing inside EXPECT_TRUE keeps binary file contents out of a failure message.
    EXPECT_TRUE(read(kept) == before) << "the previous picture was lost";
    EXPECT_EQ(names(), std::vector<std::string>{"kept.png"}) << "left a file behind";

    // Without the limit the same picture takes the name, and nothing else is left.
    ASSERT_TRUE(snapshot::write_png(kept, noise.data(), 160, 100, bgi::palette()));
    snapshot::Image image;
    ASSERT_TRUE(snapshot::read_png(kept, &image));
    EXPECT_EQ(image.width, 160);
    EXPECT_EQ(names(), std::vector<std::string>{"kept.png"});
    fs::remove_all(dir);
}

}  // namespace
