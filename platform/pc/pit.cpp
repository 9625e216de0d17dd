/*
 * Works out each channel's count instead of stepping it: a channel keeps its divisor and the clock
 * at which that was loaded, and reads, latches and the output line follow from the elapsed clocks
 * modulo the divisor. A control word sets how the next data bytes are put together, and a
 * completed divisor restarts the count. The difference is unsigned, so the caller's time must not
 * lie before the channel's start.
 */
#include "pc/pit.h"

namespace pc {

void Pit::power_on(uint64_t now) {
    for (Channel& c : channels_) {
        c = Channel{};
        c.start = now;
    }
}

void Pit::control(uint8_t value, uint64_t now) {
    const int ch = value >> 6;
    if (ch == 3) return;
    Channel& c = channels_[ch];
    const auto access = static_cast<Access>((value >> 4) & 3);
    // Latching freezes only the count; access, mode and a half-written divisor stay as they are.
    // Right after a load the count is the full divisor, so 65536 is kept as 0 in 16 bits.
    if (access == Access::Latch) {
        c.latch = static_cast<uint16_t>(c.divisor - (now - c.start) % c.divisor);
        c.latched = true;
        c.read_high = false;
        return;
    }
    c.access = access;
    uint8_t mode = (value >> 1) & 7;
    if (mode >= 6) mode -= 4;  // 6 and 7 are the rate generator and square wave again
    c.mode = static_cast<Mode>(mode);
    c.high_next = false;
    c.read_high = false;
}

bool Pit::write(int ch, uint8_t value, uint64_t now) {
    Channel& c = channels_[ch];
    uint32_t divisor = 0;
    switch (c.access) {
        case Access::Low:
            divisor = value;
            break;
        case Access::High:
            divisor = static_cast<uint32_t>(value) << 8;
            break;
        default:
            // The old divisor keeps counting until the high byte arrives: 0xA9 then 0x04 loads
            // 0x04A9, 1193.
            if (!c.high_next) {
                c.low = value;
                c.high_next = true;
                return false;
            }
            divisor = c.low | static_cast<uint32_t>(value) << 8;
            c.high_next = false;
    }
    c.divisor = divisor == 0 ? 65536 : divisor;
    c.start = now;
    return true;
}

uint8_t Pit::read(int ch, uint64_t now) {
    Channel& c = channels_[ch];
    const uint16_t count =
        c.latched ? c.latch : static_cast<uint16_t>(c.divisor - (now - c.start) % c.divisor);
    switch (c.access) {
        case Access::High:
            c.latched = false;
            return static_cast<uint8_t>(count >> 8);
        case Access::Low:
            c.latched = false;
            return static_cast<uint8_t>(count);
        default: {
            const auto result = static_cast<uint8_t>(c.read_high ? count >> 8 : count);
            // The latch is held until the high byte is read, so both halves come from one count.
            if (c.read_high) c.latched = false;
            c.read_high = !c.read_high;
            return result;
        }
    }
}

void Pit::load(int ch, Mode mode, uint32_t divisor, uint64_t now) {
    Channel& c = channels_[ch];
    c.access = Access::LowThenHigh;
    c.mode = mode;
    c.high_next = false;
    c.divisor = divisor == 0 ? 65536 : divisor;
    c.start = now;
}

bool Pit::output(int ch, uint64_t now) const {
    const Channel& c = channels_[ch];
    const uint64_t elapsed = now - c.start;
    switch (c.mode) {
        case Mode::SquareWave:
            // An odd divisor gives the extra clock to the low half: 1331 is high for 665 clocks
            // and low for 666.
            return elapsed % c.divisor < c.divisor / 2;
        case Mode::RateGenerator:
            return elapsed % c.divisor != c.divisor - 1;
        default:
            return elapsed >= c.divisor;
    }
}

}  // namespace pc
