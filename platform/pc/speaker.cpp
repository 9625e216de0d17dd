/*
 * Derives the sound from the port's two low bits and channel 2's divisor, and hands out only the
 * differences. Switching the tone or beeping changes state alone; the caller then has to ask for
 * the change, which is measured against the last one reported. A beep borrows port and divisor,
 * and its end restores them unless the program took the speaker meanwhile.
 */
#include "pc/speaker.h"

#include <algorithm>

namespace pc {

void Speaker::power_on(uint64_t now_us) {
    const uint32_t heard = reported_freq_;  // what the host was told last, until changed()
    *this = Speaker{};
    reported_freq_ = heard;
    reported_us_ = now_us;
}

void Speaker::write_port(uint8_t value) {
    beeping_ = false;
    port_ = value & 0x0F;
}

uint8_t Speaker::read_port(const Pit& pit, uint64_t now_count) {
    refresh_ = !refresh_;
    uint8_t v = port_;
    if (refresh_) v |= 0x10;
    if ((port_ & 1) && pit.output(kChannel, now_count)) v |= 0x20;
    return v;
}

void Speaker::tone(Pit& pit, uint32_t divisor, uint64_t now_us) {
    beeping_ = false;
    pit.load(kChannel, Pit::Mode::SquareWave, divisor, us_to_pit(now_us));
    port_ |= 3;
}

void Speaker::off() {
    beeping_ = false;
    port_ &= static_cast<uint8_t>(~3u);
}

void Speaker::beep(Pit& pit, uint64_t now_us) {
    // A beep during a beep only moves the end; saving again would keep the beep's own divisor as
    // the program's.
    if (!beeping_) {
        saved_port_ = port_;
        saved_divisor_ = pit.divisor(kChannel);
        beeping_ = true;
    }
    beep_end_us_ = now_us + kBeepUs;
    pit.set_divisor(kChannel, kBeepDivisor);
    port_ |= 3;
}

bool Speaker::end_beep_if_due(Pit& pit, uint64_t now_us) {
    if (!beeping_ || now_us < beep_end_us_) return false;
    beeping_ = false;
    port_ = saved_port_;
    pit.set_divisor(kChannel, saved_divisor_);
    return true;
}

bool Speaker::changed(const Pit& pit, uint64_t time_us, Change* out) {
    // Whole hertz, so 1193182 / 1331 gives 896, and divisors that round down to the same frequency
    // count as no change.
    const uint32_t freq = (port_ & 3) == 3 ? kPitHz / pit.divisor(kChannel) : 0;
    if (freq == reported_freq_) return false;
    reported_freq_ = freq;
    reported_us_ = std::max(reported_us_, time_us);
    *out = Change{reported_us_, freq};
    return true;
}

bool Speaker::silence(uint64_t time_us, Change* out) {
    if (reported_freq_ == 0) return false;
    reported_freq_ = 0;
    reported_us_ = std::max(reported_us_, time_us);
    *out = Change{reported_us_, 0};
    return true;
}

}  // namespace pc
