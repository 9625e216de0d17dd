// Measuring recorded speaker sound: 48 kHz mono float samples, as the sound device is given
// them (or as SDL's disk audio driver writes them to a file).
#pragma once

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

namespace signal_analysis {

constexpr double kRate = 48000.0;

// The first sample at or after `from` louder than `level`; x.size() if none.
inline size_t first_above(const std::vector<float>& x, double level, size_t from = 0) {
    for (size_t i = from; i < x.size(); ++i) {
        if (std::fabs(x[i]) > level) return i;
    }
    return x.size();
}

// The last sample louder than `level`; 0 if none.
inline size_t last_above(const std::vector<float>& x, double level) {
    for (size_t i = x.size(); i-- > 0;) {
        if (std::fabs(x[i]) > level) return i;
    }
    return 0;
}

// Rising and falling zero crossings (sample index after the sign change) in [from, to).
inline std::vector<size_t> zero_crossings(const std::vector<float>& x, size_t from, size_t to) {
    std::vector<size_t> at;
    for (size_t i = from + 1; i < to && i < x.size(); ++i) {
        if ((x[i - 1] < 0) != (x[i] < 0)) at.push_back(i);
    }
    return at;
}

// The pitch in [from, to) from its zero crossings; 0 when there are too few.
inline double frequency(const std::vector<float>& x, size_t from, size_t to) {
    const auto c = zero_crossings(x, from, to);
    if (c.size() < 3) return 0.0;
    return (c.size() - 1) / 2.0 * kRate / static_cast<double>(c.back() - c.front());
}

// Amplitude of the component at freq_hz in [from, to) (Goertzel).
inline double amplitude(const std::vector<float>& x, double freq_hz, size_t from, size_t to) {
    const double w = 2.0 * std::numbers::pi * freq_hz / kRate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0;
    double s2 = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double s = x[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double re = s1 - s2 * std::cos(w);
    const double im = s2 * std::sin(w);
    return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(to - from);
}

// A file of raw native-endian 32-bit float samples.
inline std::vector<float> read_raw_floats(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace signal_analysis
