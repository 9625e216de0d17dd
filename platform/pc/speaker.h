// The PC speaker: PIT channel 2 gives the tone, port 0x61 gates it (bit 0 the channel's
// gate, bit 1 the speaker itself). What sounds is a tone of 1193182 / divisor Hz while both
// bits are set, else silence.
//
// The BIOS's own beep (a full keyboard buffer, the console bell) borrows the speaker for
// kBeepUs and then puts back what the program had; a program that sets the speaker
// meanwhile takes it over.
//
// The speaker works on the PIT its owner gives it and reports what sounds through
// `changed`, which gives each change of the sound once, in time order. Not thread-safe:
// its owner guards it together with the PIT.
#pragma once

#include <cstdint>

#include "pc/pit.h"

namespace pc {

class Speaker {
  public:
    static constexpr uint8_t kPort = 0x61;
    static constexpr int kChannel = 2;
    static constexpr uint16_t kBeepDivisor = 1331;  // about 896 Hz
    static constexpr uint64_t kBeepUs = 100000;

    struct Change {
        uint64_t time_us;
        uint32_t freq_hz;  // 0: silence
    };

    void power_on(uint64_t now_us);

    // Port 0x61 written: bits 0 and 1 switch the tone.
    void write_port(uint8_t value);
    // Port 0x61 read: the written bits, bit 4 the memory refresh (toggling at every read),
    // bit 5 the output of channel 2.
    uint8_t read_port(const Pit& pit, uint64_t now_count);

    // The runtime's sound() and nosound(): channel 2 in mode 3, speaker on; speaker off.
    void tone(Pit& pit, uint32_t divisor, uint64_t now_us);
    void off();
    // The program loaded channel 2 through the ports: it has the speaker back.
    void program_took_channel() { beeping_ = false; }

    // The BIOS beep, and its end when due (true when it ended).
    void beep(Pit& pit, uint64_t now_us);
    bool end_beep_if_due(Pit& pit, uint64_t now_us);
    uint64_t beep_end_us() const { return beeping_ ? beep_end_us_ : UINT64_MAX; }

    // The sound now, if it differs from the last one reported (then true, and it counts as
    // reported). A change is never stamped earlier than the one before it.
    bool changed(const Pit& pit, uint64_t time_us, Change* out);
    // The host was last told of a tone.
    bool sounding() const { return reported_freq_ != 0; }
    // Silence from time_us on, if the host was last told of a tone (then true): the next
    // changed() reports the tone again.
    bool silence(uint64_t time_us, Change* out);

  private:
    uint8_t port_ = 0;
    bool refresh_ = false;
    bool beeping_ = false;
    uint64_t beep_end_us_ = 0;
    uint8_t saved_port_ = 0;
    uint32_t saved_divisor_ = 0;
    uint32_t reported_freq_ = 0;
    uint64_t reported_us_ = 0;
};

}  // namespace pc
