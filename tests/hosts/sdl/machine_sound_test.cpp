// The speaker as a program plays it, through the machine and the window host, recorded by
// SDL's disk audio driver: the lengths it waited with delay() are the lengths heard, from
// the first tone on (the sound device opens only at the first tone).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "pc/dos.h"

namespace {

constexpr double kRate = 48000.0;

double amplitude(const std::vector<float>& x, double freq_hz, size_t from, size_t to) {
    const double w = 2.0 * std::numbers::pi * freq_hz / kRate;
    double s1 = 0.0;
    double s2 = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double s = x[i] + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double re = s1 - s2 * std::cos(w);
    const double im = s2 * std::sin(w);
    return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(to - from);
}

size_t first_above(const std::vector<float>& x, size_t from) {
    for (size_t i = from; i < x.size(); ++i) {
        if (std::fabs(x[i]) > 0.05) return i;
    }
    return x.size();
}

// The end of the sound that starts at `from`: the last loud sample before 100 ms of quiet.
size_t end_of_sound(const std::vector<float>& x, size_t from) {
    size_t last = from;
    for (size_t i = from; i < x.size() && i < last + 4800; ++i) {
        if (std::fabs(x[i]) > 0.05) last = i;
    }
    return last;
}

TEST(MachineSound, DelaysBetweenToneChangesAreTheLengthsHeard) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("sumbuddy-machine-sound-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

    delay(50);  // the window opens at the first present, as the program's first picture
    sound(440);
    delay(100);
    sound(880);
    delay(100);
    nosound();
    delay(300);
    // The right-answer run of the feedback: ten tones of 40 ms, rising.
    for (unsigned f = 100; f <= 18100; f += 2000) {
        sound(f);
        delay(40);
    }
    nosound();
    delay(300);
    ASSERT_TRUE(sdl_host::audio_open());
    sdl_host::close_audio();

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    std::vector<float> x(bytes.size() / sizeof(float));
    std::memcpy(x.data(), bytes.data(), x.size() * sizeof(float));

    const size_t first = first_above(x, 0);
    ASSERT_LT(first, x.size()) << "nothing heard";
    const size_t first_end = end_of_sound(x, first);
    EXPECT_NEAR((first_end - first) / kRate, 0.200, 0.005);
    EXPECT_GT(amplitude(x, 440.12, first + 480, first + 4320), 0.2);
    EXPECT_GT(amplitude(x, 880.24, first + 5280, first + 9120), 0.2);

    const size_t run = first_above(x, first_end + 4800);
    ASSERT_LT(run, x.size()) << "the feedback run was not heard";
    EXPECT_NEAR((end_of_sound(x, run) - run) / kRate, 0.400, 0.005);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "tone " << i);
        const double f = 1193182.0 / (1193181 / (100 + 2000 * i));
        // The middle 30 ms of each 40 ms tone hold its pitch and not the next one's.
        const size_t from = run + static_cast<size_t>((i * 0.040 + 0.005) * kRate);
        const size_t to = from + static_cast<size_t>(0.030 * kRate);
        EXPECT_GT(amplitude(x, f, from, to), 0.2);
        if (i < 9) {
            EXPECT_LT(amplitude(x, f + 2000, from, to), 0.02);
        }
    }
}

}  // namespace
