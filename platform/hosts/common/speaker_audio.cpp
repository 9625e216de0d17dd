#include "hosts/common/speaker_audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host_kit {

namespace {

// Highest harmonic worth keeping: a little under the Nyquist frequency, so the last one is
// not smeared by the device's own reconstruction filter.
constexpr double kCutoffFraction = 0.45;
// Up to this many odd harmonics the wave is summed exactly; lower tones, whose aliases come
// only from harmonics above the 65th (weaker than -36 dB), use the PolyBLEP square.
constexpr int kMaxHarmonics = 32;
// DC blocker pole: about 15 Hz at 48 kHz; what a stopped tone leaves decays in ~10 ms.
constexpr double kDcPole = 0.998;

// The PolyBLEP correction of a step of height 2 at phase 0, for a phase t (0..1) that
// advances by dt a sample.
double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

SquareWave::SquareWave(double sample_rate) : rate_(sample_rate) {}

void SquareWave::set_frequency(uint32_t freq_hz) {
    if (freq_hz == freq_hz_) return;
    if (freq_hz_ == 0) phase_ = 0.0;
    freq_hz_ = freq_hz;
    step_ = freq_hz / rate_;
    if (freq_hz == 0 || step_ >= 0.5) {
        // Off, or at or above the Nyquist frequency: nothing of it can be heard.
        harmonics_ = -1;
        return;
    }
    const double cutoff = kCutoffFraction * rate_;
    // Odd harmonics 1, 3, ... 2K-1 at or below the cutoff; the fundamental always.
    const int count = static_cast<int>((cutoff / freq_hz + 1.0) / 2.0);
    harmonics_ = std::max(1, count);
    if (harmonics_ > kMaxHarmonics) harmonics_ = 0;
}

float SquareWave::next() {
    double x = 0.0;
    if (harmonics_ == 0) {
        x = phase_ < 0.5 ? 1.0 : -1.0;
        x += poly_blep(phase_, step_);
        double half = phase_ + 0.5;
        if (half >= 1.0) half -= 1.0;
        x -= poly_blep(half, step_);
    } else if (harmonics_ > 0) {
        // Fourier series of the square: 4/pi * sum of sin(k theta) / k over odd k.
        const double theta = 2.0 * std::numbers::pi * phase_;
        double s = std::sin(theta);
        double c = std::cos(theta);
        const double s2 = 2.0 * s * c;        // sin 2 theta
        const double c2 = 1.0 - 2.0 * s * s;  // cos 2 theta
        double sum = s;
        for (int i = 1; i < harmonics_; ++i) {
            const double sn = s * c2 + c * s2;  // rotate by 2 theta
            c = c * c2 - s * s2;
            s = sn;
            sum += s / (2 * i + 1);
        }
        x = 4.0 / std::numbers::pi * sum;
    }
    if (harmonics_ >= 0) {
        phase_ += step_;
        if (phase_ >= 1.0) phase_ -= 1.0;
    }
    x *= kAmplitude;
    // y[n] = x[n] - x[n-1] + R y[n-1]: no DC, so no offset outlives a tone.
    double y = x - dc_in_ + kDcPole * dc_out_;
    if (std::fabs(y) < 1e-12) y = 0.0;
    dc_in_ = x;
    dc_out_ = y;
    return static_cast<float>(y);
}

SpeakerAudio::SpeakerAudio(double sample_rate, uint64_t latency_us)
    : step_us_(1e6 / sample_rate), latency_us_(latency_us), wave_(sample_rate) {}

void SpeakerAudio::set_latency_us(uint64_t latency_us) {
    latency_us_.store(latency_us);
}

void SpeakerAudio::change(uint64_t time_us, uint32_t freq_hz) {
    std::lock_guard lock(mutex_);
    time_us = std::max(time_us, last_time_us_);
    last_time_us_ = time_us;
    if (count_ == kCapacity) {
        // Nobody plays (no device yet): only the newest state matters. Keep the newest.
        head_ = (head_ + 1) % kCapacity;
        --count_;
    }
    ring_[(head_ + count_) % kCapacity] = {time_us, freq_hz};
    ++count_;
}

void SpeakerAudio::fill(float* out, int frames, uint64_t now_us) {
    std::lock_guard lock(mutex_);
    const double target = static_cast<double>(now_us) - static_cast<double>(latency_us_.load());
    const double drift = target - next_us_;
    if (wave_.frequency() == 0) {
        // Silent: catch up with the host clock. A tone already waiting starts at its own
        // time, so its length is exact even when the device opened late.
        if (!started_ || std::fabs(drift) > kResyncUs) {
            double start = target;
            if (count_ > 0) {
                const double first = static_cast<double>(ring_[head_].time_us);
                if (first < start) start = std::max(first, target - kMaxBacklogUs);
            }
            if (!started_ || std::fabs(start - next_us_) > kResyncUs) next_us_ = start;
        }
    } else if (std::fabs(drift) > kMaxDriftUs) {
        next_us_ = target;
    }
    started_ = true;

    const bool muted = muted_.load();
    for (int i = 0; i < frames; ++i) {
        const double t = next_us_ + i * step_us_;
        while (count_ > 0 && static_cast<double>(ring_[head_].time_us) <= t) {
            wave_.set_frequency(ring_[head_].freq_hz);
            head_ = (head_ + 1) % kCapacity;
            --count_;
        }
        const float v = wave_.next();
        out[i] = muted ? 0.0f : v;
    }
    next_us_ += frames * step_us_;
}

}  // namespace host_kit
