// The PC speaker as audio: the timeline of speaker changes rendered as a band-limited
// square wave, a fixed latency behind the host clock.
//
// The program changes the speaker at host times (speaker(time_us, freq_hz)); the audio
// callback asks for blocks of samples whenever the device wants them, in bursts of any size.
// Each sample stands for one instant of the timeline, 1/rate apart, so every change lands on
// its own sample and a 40 ms tone is 40 ms of samples whatever the block size. The timeline
// is played `latency_us` behind real time, so a block never asks for changes that have not
// happened yet. Between the audio clock and the host clock there is drift (a sound card's
// crystal, a driver that sleeps in whole milliseconds); the two are brought back together
// while the speaker is silent, never in the middle of a tone.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace host_kit {

// One tone generator: the square wave of the speaker, band-limited at the sample rate,
// followed by a DC blocker. Not thread-safe; the audio callback owns it.
class SquareWave {
  public:
    static constexpr float kAmplitude = 0.2f;  // children wear headphones

    explicit SquareWave(double sample_rate);

    // A tone of freq_hz from the next sample on, or silence for 0. The phase runs on across
    // a change of frequency; a tone after silence starts at the beginning of a period.
    void set_frequency(uint32_t freq_hz);
    uint32_t frequency() const { return freq_hz_; }
    float next();

  private:
    double rate_;
    uint32_t freq_hz_ = 0;
    double phase_ = 0.0;  // 0..1, the square is high in the first half
    double step_ = 0.0;   // phase advance a sample
    int harmonics_ = -1;  // odd harmonics summed; 0 = PolyBLEP square, -1 = silent
    double dc_in_ = 0.0;  // DC blocker state: last input and output
    double dc_out_ = 0.0;
};

class SpeakerAudio {
  public:
    SpeakerAudio(double sample_rate, uint64_t latency_us);

    // Any thread. A change earlier than the one before it is taken as simultaneous with it.
    void change(uint64_t time_us, uint32_t freq_hz);

    // The audio callback: `frames` samples for the device, `now_us` the host clock now.
    void fill(float* out, int frames, uint64_t now_us);

    void set_latency_us(uint64_t latency_us);
    uint64_t latency_us() const { return latency_us_.load(); }
    void set_muted(bool muted) { muted_.store(muted); }
    bool muted() const { return muted_.load(); }

    // Resync allowances: while silent, any drift over kResyncUs is corrected at once;
    // during sound, only a drift over kMaxDriftUs (the device stalled for seconds, or the
    // clocks part by far more than crystals do).
    static constexpr double kResyncUs = 500.0;
    static constexpr double kMaxDriftUs = 2000000.0;
    // A change waiting when the device starts is played even when it is this old.
    static constexpr double kMaxBacklogUs = 1000000.0;

  private:
    struct Change {
        uint64_t time_us;
        uint32_t freq_hz;
    };
    static constexpr size_t kCapacity = 4096;

    double step_us_;
    std::atomic<uint64_t> latency_us_;
    std::atomic<bool> muted_{false};

    std::mutex mutex_;  // guards the ring
    std::array<Change, kCapacity> ring_{};
    size_t head_ = 0;  // oldest
    size_t count_ = 0;
    uint64_t last_time_us_ = 0;

    // Audio thread only.
    SquareWave wave_;
    bool started_ = false;
    double next_us_ = 0.0;  // timeline time of the next sample
};

}  // namespace host_kit
