// The programmable interval timer (8253/8254), ports 0x40-0x43: three 16-bit down-counters
// on a 1193182 Hz clock. Channel 0 raises the timer interrupt, channel 2 drives the speaker
// (channel 1 refreshed memory and is left alone).
//
// Time is a PIT clock count given by the caller; each channel counts from the clock at which
// its divisor was loaded. The class is not thread-safe: its owner guards it.
#pragma once

#include <cstdint>

namespace pc {

// PIT input clock, Hz.
constexpr uint32_t kPitHz = 1193182;

// Conversions between microseconds and PIT clocks, exact.
constexpr uint64_t us_to_pit(uint64_t us) {
    return us / 1000000 * kPitHz + us % 1000000 * kPitHz / 1000000;
}
constexpr uint64_t pit_to_us_ceil(uint64_t count) {
    return count / kPitHz * 1000000 + (count % kPitHz * 1000000 + kPitHz - 1) / kPitHz;
}

class Pit {
  public:
    // Control word bits 3-1.
    enum class Mode : uint8_t {
        InterruptOnTerminalCount = 0,
        OneShot = 1,
        RateGenerator = 2,
        SquareWave = 3,
        SoftwareStrobe = 4,
        HardwareStrobe = 5,
    };
    // Control word bits 5-4.
    enum class Access : uint8_t { Latch = 0, Low = 1, High = 2, LowThenHigh = 3 };
    static constexpr uint8_t kControlPort = 0x43;
    static constexpr int kChannels = 3;

    // Every channel in mode 3 with divisor 65536, loaded at `now`.
    void power_on(uint64_t now);

    // Port 0x43: channel in bits 7-6 (3: read-back, ignored), access in bits 5-4, mode in
    // bits 3-1.
    void control(uint8_t value, uint64_t now);
    // Port 0x40 + channel: true when the byte completed a divisor, which counts from `now`.
    bool write(int channel, uint8_t value, uint64_t now);
    // Port 0x40 + channel: the latched count or the count now, a byte at a time.
    uint8_t read(int channel, uint64_t now);

    // Loads a divisor directly (as the runtime's sound() programs channel 2).
    void load(int channel, Mode mode, uint32_t divisor, uint64_t now);
    // Changes only the divisor (the BIOS's beep and its end), keeping the count's start.
    void set_divisor(int channel, uint32_t divisor) { channels_[channel].divisor = divisor; }

    uint32_t divisor(int channel) const { return channels_[channel].divisor; }
    Mode mode(int channel) const { return channels_[channel].mode; }
    // The PIT clock at which the channel's divisor began counting.
    uint64_t start(int channel) const { return channels_[channel].start; }
    // The channel's output line at `now`: in the square-wave mode high for the first half of
    // each period, in the rate generator low for the last clock, in the other modes high
    // once the count has run out.
    bool output(int channel, uint64_t now) const;

  private:
    struct Channel {
        uint32_t divisor = 65536;  // 0 written = 65536
        Access access = Access::LowThenHigh;
        Mode mode = Mode::SquareWave;
        bool high_next = false;  // low byte written, high byte expected
        uint8_t low = 0;
        bool latched = false;
        uint16_t latch = 0;
        bool read_high = false;
        uint64_t start = 0;
    };
    Channel channels_[kChannels];
};

}  // namespace pc
