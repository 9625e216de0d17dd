// The PC speaker: PIT channel 2 gives the tone, port 0x61 gates it (bit 0 the channel's
// gate, bit 1 the speaker itself). The host hears of every change of what sounds: a tone of
// 1193182 / divisor Hz while both bits are set, else silence.
//
// The BIOS's own beep (a full keyboard buffer, the console bell) borrows the speaker for
// kBeepUs and then puts back what the program had; a program that sets the speaker
// meanwhile takes it over.
#include <algorithm>

#include "pc/machine_state.h"

namespace pc {

void Machine::report_speaker(uint64_t time_us) {
    const uint32_t freq = (port61 & 3) == 3 ? kPitHz / pit[2].divisor : 0;
    if (freq == reported_freq) return;
    reported_freq = freq;
    reported_time = std::max(reported_time, time_us);
    host().speaker(reported_time, freq);
}

void Machine::speaker_power_on() {
    std::lock_guard<std::mutex> lock(pit_mutex);
    port61 = 0;
    beeping = false;
    refresh_toggle = false;
    reported_time = host().now_us();
    report_speaker(reported_time);
}

// Port 0x61 written: bits 0 and 1 switch the tone.
void Machine::speaker_port(uint8_t value) {
    std::lock_guard<std::mutex> lock(pit_mutex);
    beeping = false;
    port61 = value & 0x0F;
    report_speaker(now_us());
}

// Port 0x61 read: the written bits, bit 4 the memory refresh (toggling at every read), bit
// 5 the output of channel 2.
uint8_t Machine::speaker_port_read() {
    const uint64_t now_count = us_to_pit(now_us());
    std::lock_guard<std::mutex> lock(pit_mutex);
    refresh_toggle = !refresh_toggle;
    uint8_t v = port61;
    if (refresh_toggle) v |= 0x10;
    const Pit& p = pit[2];
    if ((port61 & 1) && (now_count - p.base_count) % p.divisor < p.divisor / 2) v |= 0x20;
    return v;
}

// The runtime's sound(): channel 2 in mode 3 with 1193181 / f, speaker on. 18 Hz and below
// leave the tone as it was.
void Machine::speaker_tone(unsigned freq_hz) {
    if (freq_hz <= 18) return;
    const uint32_t divisor = std::clamp<uint32_t>(1193181u / freq_hz, 1, 65535);
    const uint64_t now = now_us();
    std::lock_guard<std::mutex> lock(pit_mutex);
    beeping = false;
    Pit& p = pit[2];
    p.access = 3;
    p.mode = 3;
    p.high_next = false;
    p.divisor = divisor;
    p.base_count = us_to_pit(now);
    port61 |= 3;
    report_speaker(now);
}

void Machine::speaker_off() {
    std::lock_guard<std::mutex> lock(pit_mutex);
    beeping = false;
    port61 &= static_cast<uint8_t>(~3u);
    report_speaker(now_us());
}

void Machine::beep() {
    const uint64_t now = now_us();
    std::lock_guard<std::mutex> lock(pit_mutex);
    if (!beeping) {
        saved_port61 = port61;
        saved_divisor = pit[2].divisor;
        beeping = true;
    }
    beep_end = now + kBeepUs;
    pit[2].divisor = kBeepDivisor;
    port61 |= 3;
    report_speaker(now);
}

void Machine::end_beep_if_due(uint64_t now) {
    std::lock_guard<std::mutex> lock(pit_mutex);
    if (!beeping || now < beep_end) return;
    beeping = false;
    port61 = saved_port61;
    pit[2].divisor = saved_divisor;
    report_speaker(beep_end);
}

uint64_t Machine::beep_end_us() {
    std::lock_guard<std::mutex> lock(pit_mutex);
    return beeping ? beep_end : UINT64_MAX;
}

void Machine::silence_for_exit() {
    std::lock_guard<std::mutex> lock(pit_mutex);
    beeping = false;
    port61 &= static_cast<uint8_t>(~3u);
    report_speaker(now_us());
}

}  // namespace pc
