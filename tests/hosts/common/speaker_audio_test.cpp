// The speaker timeline as samples: driven here by a simulated sound device whose callbacks
// come in blocks of any size and whose clock may run apart from the host's.
#include "hosts/common/speaker_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "signal_analysis.h"

namespace {

using host_kit::SpeakerAudio;
using host_kit::SquareWave;

using namespace signal_analysis;

constexpr double kThreshold = 0.05;  // the tones are 0.2 high

struct Change {
    uint64_t time_us;
    uint32_t freq_hz;
};

// A sound device: callbacks of `block` samples; the host clock advances `clock_ratio` host
// microseconds per device microsecond.
struct Device {
    int block = 512;
    double clock_ratio = 1.0;
    uint64_t first_callback_us = 0;
    std::vector<float> samples = {};

    void run(SpeakerAudio& audio, double duration_us) {
        const size_t total = static_cast<size_t>(duration_us * kRate / 1e6);
        while (samples.size() < total) {
            const double device_us = samples.size() * 1e6 / kRate;
            const auto now = static_cast<uint64_t>(first_callback_us + device_us * clock_ratio);
            const size_t at = samples.size();
            samples.resize(at + block);
            audio.fill(&samples[at], block, now);
        }
    }
    // Host time at which sample i is heard (the start of its block's callback plus its
    // place in the block).
    double heard_us(size_t i) const { return first_callback_us + i * 1e6 / kRate * clock_ratio; }
};

size_t first_loud(const std::vector<float>& x) {
    return first_above(x, kThreshold);
}

size_t last_loud(const std::vector<float>& x) {
    return last_above(x, kThreshold);
}

void play(SpeakerAudio& audio, const std::vector<Change>& changes) {
    for (const Change& c : changes) audio.change(c.time_us, c.freq_hz);
}

uint64_t latency_for(int block) {
    return std::max<uint64_t>(30000, static_cast<uint64_t>(block * 1e6 / kRate) + 5000);
}

// 440 Hz for 100 ms, then 880 Hz for 100 ms, starting at 1 s.
const std::vector<Change> kTwoTones = {{1000000, 440}, {1100000, 880}, {1200000, 0}};

struct TwoTones {
    size_t start, change, end;  // first loud sample, the switch, last loud sample
    double low_hz, high_hz;
};

TwoTones measure_two_tones(const std::vector<float>& x) {
    TwoTones t{};
    t.start = first_loud(x);
    t.end = last_loud(x);
    const auto c = zero_crossings(x, t.start, t.end);
    t.change = t.end;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        if (c[i + 1] - c[i] < 40) {  // 440 Hz half periods are 54.5 samples, 880 Hz 27.3
            t.change = c[i];
            break;
        }
    }
    t.low_hz = frequency(x, t.start + 50, t.change - 50);
    t.high_hz = frequency(x, t.change + 50, t.end - 50);
    return t;
}

TEST(SpeakerAudio, ToneLengthsAndPitchesAreExactWhateverTheDeviceDoes) {
    struct Case {
        int block;
        double clock_ratio;
    };
    const Case cases[] = {
        {64, 1.0},
        {480, 1.0},
        {512, 1.0},
        {1024, 1.0},
        {4096, 1.0},
        // a device that runs 2% slow or fast against the host clock
        {512, 1.02},
        {512, 0.98},
        {4096, 0.98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "block " << c.block << ", clock " << c.clock_ratio);
        SpeakerAudio audio(kRate, latency_for(c.block));
        play(audio, kTwoTones);
        Device device{.block = c.block, .clock_ratio = c.clock_ratio, .first_callback_us = 700000};
        device.run(audio, 1000000);
        const TwoTones t = measure_two_tones(device.samples);
        EXPECT_NEAR(static_cast<double>(t.change - t.start), 4800.0, 3.0);
        EXPECT_NEAR(static_cast<double>(t.end - t.start), 9600.0, 3.0);
        EXPECT_NEAR(t.low_hz, 440.0, 440.0 * 0.002);
        EXPECT_NEAR(t.high_hz, 880.0, 880.0 * 0.002);
        // Heard one latency after it was asked for, give or take a block.
        const double late = device.heard_us(t.start) - 1000000.0;
        EXPECT_NEAR(late, static_cast<double>(audio.latency_us()), c.block * 1e6 / kRate + 1000.0);
    }
}

TEST(SpeakerAudio, DriftIsCorrectedInSilenceNotDuringATone) {
    // A device 1% slow: after a minute of silence a tone still comes one latency late, and
    // a ten-second tone run that drifts by 100 ms keeps its lengths exact.
    SpeakerAudio audio(kRate, 30000);
    std::vector<Change> changes;
    const uint64_t run_start = 60000000;
    for (int i = 0; i <= 250; ++i) {  // 250 tones of 40 ms, alternating pitches
        changes.push_back({run_start + i * 40000ull, i == 250 ? 0u : (i % 2 ? 1000u : 2000u)});
    }
    play(audio, changes);
    Device device{.block = 512, .clock_ratio = 0.99, .first_callback_us = 0};
    device.run(audio, 71000000 / 0.99);
    const auto& x = device.samples;
    const size_t start = first_loud(x);
    ASSERT_LT(start, x.size());
    EXPECT_NEAR(device.heard_us(start) - run_start, 30000.0, 512 * 1e6 / kRate + 1000.0);
    // Every 1000 Hz tone of the run is 40 ms of samples: 40 periods exactly, its rising
    // zero crossings 48 samples apart and the run's end exactly 10 s after its start.
    EXPECT_NEAR(static_cast<double>(last_loud(x) - start), 480000.0, 3.0);
}

TEST(SpeakerAudio, ToneWaitingWhenTheDeviceStartsIsPlayedWhole) {
    // The device opened 600 ms after a 400 ms run of the feedback tones began.
    SpeakerAudio audio(kRate, 30000);
    std::vector<Change> changes;
    for (int i = 0; i < 10; ++i) changes.push_back({i * 40000ull, 100u + 2000u * i});
    changes.push_back({400000, 0});
    play(audio, changes);
    Device device{.block = 1024, .first_callback_us = 600000};
    device.run(audio, 1000000);
    const size_t start = first_loud(device.samples);
    EXPECT_LT(start, 4u);
    EXPECT_NEAR(static_cast<double>(last_loud(device.samples) - start), 19200.0, 3.0);
}

TEST(SpeakerAudio, InaudibleTonesAreSilentAndStoppedTonesLeaveNothing) {
    struct Case {
        uint32_t freq_hz;
        bool silent;  // during the tone
    };
    const Case cases[] = {{40000, true}, {24000, true}, {23999, false}, {440, false},
                          {19, false},   {100, false},  {18100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freq_hz << " Hz");
        SpeakerAudio audio(kRate, 30000);
        play(audio, {{100000, c.freq_hz}, {600000, 0}});
        Device device{.block = 512, .first_callback_us = 30000};
        device.run(audio, 1000000);
        const auto& x = device.samples;
        // The tone is rendered at 100..600 ms (device time = timeline time here).
        double peak_in = 0.0;
        for (size_t i = 5000; i < 28000; ++i) peak_in = std::max(peak_in, std::fabs(double{x[i]}));
        if (c.silent) {
            EXPECT_EQ(peak_in, 0.0);
        } else {
            EXPECT_GT(peak_in, 0.15);
        }
        // 100 ms after the stop: below -66 dB of the tone; 200 ms after: nothing at all.
        double peak_after = 0.0;
        for (size_t i = 33600; i < 38400; ++i) {
            peak_after = std::max(peak_after, std::fabs(double{x[i]}));
        }
        EXPECT_LT(peak_after, 1e-4);
        double tail = 0.0;
        for (size_t i = 38400; i < x.size(); ++i) tail = std::max(tail, std::fabs(double{x[i]}));
        EXPECT_LT(tail, 1e-6);
    }
}

TEST(SquareWave, IsBandLimitedForEveryFeedbackTone) {
    // Rising and falling feedback runs, and low tones on either side of the summed range.
    std::vector<uint32_t> tones = {350, 700};
    for (uint32_t f = 100; f <= 18100; f += 2000) tones.push_back(f);
    for (uint32_t f = 20000; f >= 2000; f -= 2000) tones.push_back(f);
    for (const uint32_t f : tones) {
        SCOPED_TRACE(testing::Message() << f << " Hz");
        SquareWave wave(kRate);
        wave.set_frequency(f);
        std::vector<float> x(48000);  // one second: 1 Hz resolution
        for (float& v : x) v = wave.next();
        const double fundamental = amplitude(x, f, 0, x.size());
        EXPECT_NEAR(fundamental, 0.2 * 4.0 / std::numbers::pi, 0.005);
        // Where the harmonics above the Nyquist frequency would fold back to.
        double worst = 0.0;
        for (uint32_t k = 3; k < 400; k += 2) {
            const double h = static_cast<double>(k) * f;
            if (h < kRate / 2) continue;
            double alias = std::fmod(h, kRate);
            if (alias > kRate / 2) alias = kRate - alias;
            const double ratio = alias / f;
            const bool on_harmonic =
                std::fabs(ratio - std::round(ratio)) < 1e-9 && static_cast<int>(ratio) % 2 == 1;
            if (alias < 20.0 || alias > 16000.0 || on_harmonic) continue;
            worst = std::max(worst, amplitude(x, alias, 0, x.size()));
        }
        EXPECT_LT(worst, fundamental * 1e-3) << "alias above -60 dB";
    }
}

TEST(SpeakerAudio, MutingSilencesWithoutShiftingTheTimeline) {
    SpeakerAudio audio(kRate, 30000);
    play(audio, {{100000, 440}, {200000, 0}, {500000, 880}, {600000, 0}});
    Device device{.block = 480, .first_callback_us = 30000};
    audio.set_muted(true);
    device.run(audio, 300000);
    for (const float v : device.samples) ASSERT_EQ(v, 0.0f);
    audio.set_muted(false);
    device.run(audio, 1000000);
    const size_t start = first_loud(device.samples);
    EXPECT_NEAR(static_cast<double>(start), 24000.0, 3.0);  // 500 ms
    EXPECT_NEAR(static_cast<double>(last_loud(device.samples) - start), 4800.0, 3.0);
    EXPECT_NEAR(frequency(device.samples, start + 50, start + 4750), 880.0, 2.0);
}

}  // namespace
