// The window host's sound, recorded by SDL's disk audio driver (raw 32-bit float samples,
// 48 kHz mono, written in real time) and measured from the samples.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../common/signal_analysis.h"
#include "host.h"
#include "hosts/sdl/sdl_host.h"

namespace {

using namespace signal_analysis;

struct Change {
    uint64_t after_us;  // after the start of the recording's script
    uint32_t freq_hz;
};

// Plays the changes through the host and returns what the device was given.
std::vector<float> record(const std::vector<Change>& changes, uint64_t duration_us) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("sumbuddy-sound-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

    host::Host& host = sdl_host::window_host();
    const std::vector<uint8_t> black(640 * 480, 0);
    host::Frame frame;
    frame.video = {black.data(), 640, 480, 16, 1};
    frame.palette = nullptr;
    host.present(frame);

    const uint64_t start = host.now_us() + 20000;
    for (const Change& c : changes) host.speaker(start + c.after_us, c.freq_hz);
    std::vector<host::InputEvent> events;
    while (host.now_us() < start + duration_us) {
        host.pump(events);  // opens the device at the first tone
        host.sleep_until_us(host.now_us() + 5000);
    }
    EXPECT_TRUE(sdl_host::audio_open());
    sdl_host::close_audio();

    std::vector<float> samples = read_raw_floats(file);
    std::filesystem::remove(file);
    return samples;
}

TEST(DiskAudio, TonesComeOutAtTheirPitchAndLength) {
    // 440 Hz for 100 ms, 880 Hz for 100 ms, silence; then 40 kHz (inaudible) for 100 ms.
    const auto x =
        record({{0, 440}, {100000, 880}, {200000, 0}, {400000, 40000}, {500000, 0}}, 900000);
    ASSERT_GT(x.size(), size_t(kRate * 0.5));
    const size_t start = first_above(x, 0.05);
    ASSERT_LT(start, x.size()) << "no sound recorded";
    const size_t end = last_above(x, 0.05);
    // The switch from 440 to 880 Hz: where the half periods shrink from 54.5 to 27.3 samples.
    const auto c = zero_crossings(x, start, end);
    size_t change = end;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        if (c[i + 1] - c[i] < 40) {
            change = c[i];
            break;
        }
    }
    EXPECT_NEAR(double(change - start) / kRate, 0.100, 0.0005);
    EXPECT_NEAR(double(end - start) / kRate, 0.200, 0.0005);
    EXPECT_NEAR(frequency(x, start + 50, change - 50), 440.0, 1.0);
    EXPECT_NEAR(frequency(x, change + 50, end - 50), 880.0, 2.0);
    EXPECT_NEAR(std::fabs(x[start + 2000]), 0.2, 0.05) << "moderate volume";

    // After the tones: the stop leaves nothing within 100 ms, and 40 kHz is never heard.
    double after = 0.0;
    for (size_t i = end + size_t(0.1 * kRate); i < x.size(); ++i) {
        after = std::max(after, std::fabs(double(x[i])));
    }
    EXPECT_LT(after, 1e-4);
}

}  // namespace
