// A tune from the sound queue as the window host plays it, recorded by SDL's disk audio
// driver (48 kHz mono float samples, written in real time) and measured from the samples:
// each note starts and ends where the queue's arithmetic puts it (duration + 1 handler calls
// of 2386 / 1193182 s), at the pitch of the speaker's whole-number divisor, and the 40000 Hz
// rest is silence.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/dos.h"
#include "signal_analysis.h"

namespace {

using namespace signal_analysis;

struct Note {
    int freq_hz;
    int duration;  // handler calls after the one that starts it
};

// 24 notes, the 40000 Hz rest in the middle; neighbours differ enough in pitch that the
// change shows in the lengths of the half periods. The high ones sit where the divisor's
// rounding moves the pitch by several Hz (3000 Hz is heard as 3005.5 Hz).
constexpr Note kTune[] = {
    {523, 40},  {659, 40},  {784, 40},   {1047, 60}, {784, 25},  {659, 25},  {523, 60},  {1568, 30},
    {2000, 30}, {3000, 50}, {40000, 60}, {1319, 40}, {880, 40},  {1175, 40}, {698, 40},  {2637, 30},
    {1760, 30}, {3500, 50}, {988, 35},   {587, 35},  {1397, 45}, {740, 45},  {2349, 60}, {1047, 80},
};
constexpr size_t kNotes = std::size(kTune);
constexpr size_t kRest = 10;
constexpr double kCallS = 2386 / 1193182.0;

double heard_hz(int freq_hz) {
    return 1193182.0 / (1193181 / freq_hz);
}

// The first zero crossing in [from, to) after which the half periods are those of `freq`
// (within a quarter of the way to `previous`), for four in a row.
size_t change_to(const std::vector<float>& x, size_t from, size_t to, double previous,
                 double freq) {
    const auto c = zero_crossings(x, from, to);
    const double half_new = kRate / freq / 2;
    const double half_old = kRate / previous / 2;
    const double tolerance = std::max(1.5, std::fabs(half_new - half_old) / 4);
    for (size_t i = 0; i + 4 < c.size(); ++i) {
        bool all = true;
        for (size_t k = i; k < i + 4; ++k) {
            all = all && std::fabs(double(c[k + 1] - c[k]) - half_new) <= tolerance;
        }
        if (all) return c[i];
    }
    return x.size();
}

// The pitch in [from, to) from its first and last zero crossings, each placed between its two
// samples by linear interpolation.
double precise_frequency(const std::vector<float>& x, size_t from, size_t to) {
    const auto c = zero_crossings(x, from, to);
    if (c.size() < 3) return 0.0;
    const auto at = [&](size_t i) {
        const double a = x[i - 1];
        const double b = x[i];
        return double(i - 1) + a / (a - b);
    };
    return (c.size() - 1) / 2.0 * kRate / (at(c.back()) - at(c.front()));
}

TEST(SoundQueueAudio, ATuneIsHeardAtTheQueuesTimesAndPitches) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("sumbuddy-sound-queue-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    // The disk driver paces itself by sleeping whole milliseconds a buffer: 10 ms for the
    // host's 512 frames (10.67 ms), which runs this "sound card" 6.7 % fast, so that after
    // half a second of unbroken sound it asks for moments the program has not reached yet.
    // No sound card is that far off; 11 ms keeps it a little slow, as a real one's drift is.
    setenv("SDL_DISKAUDIODELAY", "11", 1);
    sdl_host::install();

    delay(50);
    double tune_s = 0;
    {
        SoundQ q;
        for (const Note& n : kTune) {
            q.play(n.freq_hz, n.duration);
            tune_s += (n.duration + 1) * kCallS;
        }
        q.play(40000, 1);  // the end of the tune
        delay(static_cast<unsigned>(tune_s * 1000) + 100);
    }
    delay(300);
    ASSERT_TRUE(sdl_host::audio_open());
    sdl_host::close_audio();
    const std::vector<float> x = read_raw_floats(file);
    std::filesystem::remove(file);

    // Where each note should start, counted from the first one's start.
    std::vector<double> start_s(kNotes + 1, 0.0);
    for (size_t i = 0; i < kNotes; ++i) {
        start_s[i + 1] = start_s[i] + (kTune[i].duration + 1) * kCallS;
    }
    const size_t first = first_above(x, 0.05);
    ASSERT_LT(first, x.size()) << "nothing heard";
    const auto sample = [&](double s) { return first + static_cast<size_t>(s * kRate); };
    ASSERT_LT(sample(start_s[kNotes]) + 4800, x.size()) << "the tune was cut short";

    std::vector<size_t> found(kNotes + 1, x.size());
    found[0] = first;
    for (size_t i = 1; i < kNotes; ++i) {
        const size_t from = sample(start_s[i] - 0.005);
        const size_t to = sample(start_s[i] + 0.010);
        if (i == kRest) {
            // The rest starts where the sound stops, and the next note where it comes back.
            size_t last = from;
            for (size_t k = from; k < to; ++k) {
                if (std::fabs(x[k]) > 0.05) last = k;
            }
            found[i] = last + 1;
        } else if (i == kRest + 1) {
            found[i] = first_above(x, 0.05, from);
        } else {
            found[i] =
                change_to(x, from, to, heard_hz(kTune[i - 1].freq_hz), heard_hz(kTune[i].freq_hz));
        }
    }
    // The end of the tune: the last note's sound stops at the silent note.
    found[kNotes] = last_above(x, 0.05) + 1;

    double worst_ms = 0;
    for (size_t i = 0; i <= kNotes; ++i) {
        SCOPED_TRACE(testing::Message() << "note " << i);
        ASSERT_LT(found[i], x.size()) << "its start was not found";
        const double error_ms = (double(found[i] - first) / kRate - start_s[i]) * 1000;
        worst_ms = std::max(worst_ms, std::fabs(error_ms));
        EXPECT_NEAR(error_ms, 0.0, 2.0);
    }
    std::printf("worst start error %.3f ms over %zu notes\n", worst_ms, kNotes);

    for (size_t i = 0; i < kNotes; ++i) {
        SCOPED_TRACE(testing::Message() << "note " << i << ", " << kTune[i].freq_hz << " Hz");
        // The middle of the note, 3 ms clear of either end.
        const size_t from = found[i] + 144;
        const size_t to = found[i + 1] - 144;
        if (i == kRest) {
            double loudest = 0;
            for (size_t k = from; k < to; ++k) loudest = std::max(loudest, double(std::fabs(x[k])));
            EXPECT_LT(loudest, 0.01) << "the rest must be silent";
            continue;
        }
        // The speaker reports whole hertz to the host: up to 1 Hz below 1193182 / divisor.
        const double f = precise_frequency(x, from, to);
        EXPECT_GT(f, heard_hz(kTune[i].freq_hz) - 1.1);
        EXPECT_LT(f, heard_hz(kTune[i].freq_hz) + 0.1);
    }
}

}  // namespace
