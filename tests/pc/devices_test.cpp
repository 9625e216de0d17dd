// The devices on their own, with no machine and no host: each is given its time.
#include <gtest/gtest.h>

#include "pc/bios.h"
#include "pc/dos_kernel.h"
#include "pc/pit.h"
#include "pc/speaker.h"
#include "pc/vga.h"

namespace {

using pc::Pit;

// Times given to the Pit are its own input clocks, not microseconds, so a divisor of 100 makes a
// period of exactly 100 time units.
TEST(Devices, PitCountsDownAndGivesItsOutputByMode) {
    Pit pit;
    pit.power_on(1000);
    pit.control(0xB6, 1000);  // channel 2, low then high, square wave
    EXPECT_FALSE(pit.write(2, 100, 1000));
    EXPECT_TRUE(pit.write(2, 0, 1000)) << "the high byte completes the divisor";
    EXPECT_EQ(pit.divisor(2), 100u);
    EXPECT_EQ(pit.mode(2), Pit::Mode::SquareWave);
    struct Case {
        uint64_t now;
        bool out;
    };
    // Loaded at 1000 with divisor 100, the wave is high for clocks 0 to 49 of each period and low
    // for 50 to 99; 1100 starts the next period.
    for (const Case c : {Case{1000, true}, Case{1049, true}, Case{1050, false}, Case{1099, false},
                         Case{1100, true}}) {
        EXPECT_EQ(pit.output(2, c.now), c.out) << c.now;
    }
    // The latch freezes 100 - 30 = 70. The two reads at 1090 take its low and high bytes and so
    // release it; the third then sees the live count, 100 - 90 = 10.
    pit.control(0x80, 1030);  // latch channel 2: the count then stays until read
    EXPECT_EQ(pit.read(2, 1090), 70);
    EXPECT_EQ(pit.read(2, 1090), 0);
    EXPECT_EQ(pit.read(2, 1090), 10) << "unlatched: the count now";
    pit.control(0xB4, 2000);  // rate generator: low for the last clock of each period
    pit.write(2, 4, 2000);
    pit.write(2, 0, 2000);
    EXPECT_TRUE(pit.output(2, 2002));
    EXPECT_FALSE(pit.output(2, 2003));
    pit.control(0x3E, 0);  // mode 7 is the square wave again
    EXPECT_EQ(pit.mode(0), Pit::Mode::SquareWave);
    pit.control(0x30, 0);  // 0 written is 65536
    // Both bytes must be written even for zero, and the resulting 65536 needs a type wider than 16
    // bits.
    pit.write(0, 0, 0);
    pit.write(0, 0, 0);
    EXPECT_EQ(pit.divisor(0), 65536u);
}

TEST(Devices, SpeakerSoundsOnlyWithBothGatesAndPutsTheBeepBack) {
    Pit pit;
    pit.power_on(0);
    pc::Speaker speaker;
    speaker.power_on(0);
    pc::Speaker::Change c{};
    // Divisor 1193 gives 1193182 / 1193 = 1000 Hz in whole numbers. A change is reported once,
    // when changed() is called, so each step below has to ask for it.
    speaker.tone(pit, 1193, 100);
    ASSERT_TRUE(speaker.changed(pit, 100, &c));
    EXPECT_EQ(c.freq_hz, 1000u);
    EXPECT_FALSE(speaker.changed(pit, 150, &c)) << "no change, nothing to report";
    speaker.write_port(0x01);  // gate on, speaker off
    ASSERT_TRUE(speaker.changed(pit, 200, &c));
    EXPECT_EQ(c.freq_hz, 0u);
    // The gates are opened again before the beep with no changed() call between, so the next
    // report is the beep itself and not the returning 1000 Hz tone.
    speaker.write_port(0x03);
    speaker.beep(pit, 300);
    ASSERT_TRUE(speaker.changed(pit, 300, &c));
    EXPECT_EQ(c.freq_hz, pc::kPitHz / pc::Speaker::kBeepDivisor);
    EXPECT_FALSE(speaker.end_beep_if_due(pit, 300 + pc::Speaker::kBeepUs - 1));
    EXPECT_TRUE(speaker.end_beep_if_due(pit, 300 + pc::Speaker::kBeepUs));
    ASSERT_TRUE(speaker.changed(pit, 300 + pc::Speaker::kBeepUs, &c));
    EXPECT_EQ(c.freq_hz, 1000u) << "the program's tone is back";
    speaker.tone(pit, 2386, 50);  // stamped earlier than the last change: never goes back
    ASSERT_TRUE(speaker.changed(pit, 50, &c));
    EXPECT_EQ(c.time_us, 300 + pc::Speaker::kBeepUs);
}

TEST(Devices, BiosKeyboardRingHoldsFifteenKeys) {
    pc::Bios bios;
    bios.power_on();
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(bios.push_key(static_cast<uint8_t>('a' + i), 0));
    EXPECT_FALSE(bios.push_key('z', 0)) << "one slot always stays empty";
    for (int i = 0; i < 15; ++i) EXPECT_EQ(bios.take_key(), 'a' + i);
    EXPECT_FALSE(bios.key_waiting());
    // Equal head and tail mean empty, which is why a sixteenth key could not be stored: a full
    // ring would look the same.
    EXPECT_EQ(bios.read(pc::Bios::kKeyHead, 2, 0x12), bios.read(pc::Bios::kKeyTail, 2, 0x12));
    EXPECT_EQ(bios.read(pc::Bios::kVideoMode, 1, 0x12), 0x12u);
    for (uint32_t i = 0; i < 3; ++i) bios.count_tick();
    // The last argument is the video mode the caller supplies, as the read of kVideoMode shows;
    // here the 3 expected is the tick count.
    EXPECT_EQ(bios.read(pc::Bios::kTicks, 4, 3), 3u);
    bios.set_ticks(pc::Bios::kTicksPerDay - 1);
    bios.count_tick();
    EXPECT_EQ(bios.ticks(), 0u);
    EXPECT_EQ(bios.take_midnight(), 1);
    EXPECT_EQ(bios.take_midnight(), 0);
}

TEST(Devices, VgaRetraceIsTheLastMillisecondOfEachFrame) {
    // Whole-number division gives 14285, while the retrace begins at about 13285.7. The checks at
    // 13284 and 13286 stand on either side of that fraction.
    const uint64_t frame = 1000000 / pc::Vga::kRefreshHz;  // 14285.7 us
    EXPECT_FALSE(pc::Vga::in_retrace(0));
    EXPECT_FALSE(pc::Vga::in_retrace(frame - 1001));
    EXPECT_TRUE(pc::Vga::in_retrace(frame - 999));
    EXPECT_EQ(pc::Vga::status(frame - 500), 0x09);
    const uint64_t next = pc::Vga::next_retrace_us(0);
    EXPECT_TRUE(pc::Vga::in_retrace(next));
    EXPECT_FALSE(pc::Vga::in_retrace(next - 1));
    EXPECT_EQ(pc::Vga::next_retrace_us(next + 10), next + 10) << "inside it: now";
    pc::Vga vga;
    vga.set_mode(pc::VideoMode::Graphics640x200x16);
    EXPECT_EQ(vga.pages(), 4);
    EXPECT_EQ(vga.page(4), nullptr);
    const uint32_t g = vga.generation();
    vga.show_page(3);
    EXPECT_NE(vga.generation(), g);
    EXPECT_EQ(vga.visible().pixels, vga.page(3));
    vga.set_mode(static_cast<pc::VideoMode>(0x55));  // no such mode: the text mode
    EXPECT_FALSE(vga.graphics());
}

TEST(Devices, FarPointersReachOnlyTheMemoryGivenWithThem) {
    pc::DosKernel dos;
    static const char buffer[64] = {};
    const uint16_t seg = dos.segment_of(buffer, sizeof buffer);
    struct Case {
        uint16_t off;
        size_t bytes;
        bool ok;
    };
    // An access fits when offset plus length is at most 64, so zero bytes at offset 64 pass.
    // 0xFFFF + 2 would wrap to 1 in 16 bits and seem to fit, so the sum must be wider.
    for (const Case c : {Case{0, 64, true}, Case{1, 64, false}, Case{63, 1, true},
                         Case{64, 0, true}, Case{64, 1, false}, Case{0xFFFF, 2, false}}) {
        EXPECT_EQ(dos.checked(seg, c.off, c.bytes) != nullptr, c.ok) << c.off << " + " << c.bytes;
    }
    EXPECT_EQ(dos.checked(0x1234, 0, 1), nullptr) << "a segment nobody gave";
}

}  // namespace
