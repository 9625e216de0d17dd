// The speaker: what the host hears, and when.
#include <cstdlib>
#include <functional>
#include <vector>

#include "pc/machine.h"
#include "pc_fixture.h"

namespace {

using Speaker = pc_test::PcTest;

// Each test drives the speaker through library calls, raw port writes or a printed bell, then
// compares the headless host's recorded timeline with the changes expected. Times count from the
// last reset, and a frequency of 0 means silence. The table test replays its cases through
// heard(), which turns the timeline into Change values in milliseconds; the bell tests read the
// timeline directly, in microseconds.
struct Change {
    uint64_t time_ms;
    uint32_t freq_hz;
    bool operator==(const Change&) const = default;
};

std::vector<Change> heard() {
    std::vector<Change> out;
    for (const headless::SpeakerChange& c : headless::speaker_timeline()) {
        // A failed check does not stop the loop: the entry is still added, its time rounded down
        // to the millisecond.
        EXPECT_EQ(c.time_us % 1000, 0u) << "changes fall on the millisecond here";
        out.push_back({c.time_us / 1000, c.freq_hz});
    }
    return out;
}

// Only the timer channel is loaded; port 0x61 is left alone, so a silent speaker stays silent. The
// control word must come first because it sets the byte order: 2711 is 0x0A97, sent as 0x97 and
// then 0x0A.
void by_hand(uint16_t divisor) {
    outportb(0x43, 0xB6);  // channel 2, low then high byte, square wave
    outportb(0x42, static_cast<uint8_t>(divisor));
    outportb(0x42, static_cast<uint8_t>(divisor >> 8));
}

TEST_F(Speaker, SequencesGiveTheirTimeline) {
    struct Case {
        const char* name;
        std::function<void()> play;
        std::vector<Change> heard;
    };
    const std::vector<Case> cases = {
        {"two tones and silence",
         [] {
             sound(440);
             delay(100);
             sound(880);
             delay(100);
             nosound();
         },
         {{0, 440}, {100, 880}, {200, 0}}},
        {"the same tone twice is one change",
         [] {
             sound(1000);
             delay(40);
             sound(1000);
             delay(40);
             nosound();
         },
         {{0, 1000}, {80, 0}}},
        {"18 Hz and below leave the tone",
         [] {
             sound(440);
             delay(50);
             // 1193181 / 18 is 66287, too large for a 16-bit divisor, while 19 gives 62799, which
             // fits. So 440 runs on through 18 and 0 until 150 ms.
             sound(18);
             delay(50);
             sound(0);
             delay(50);
             sound(19);
             delay(50);
             nosound();
         },
         {{0, 440}, {150, 19}, {200, 0}}},
        {"tones above hearing are passed on",
         [] {
             // Whole-number divisors make high tones coarse: 18100 gives divisor 65 and is heard
             // as 18356 Hz, and 40000 gives 29, heard as 41144 Hz.
             sound(18100);
             delay(40);
             sound(40000);
             delay(40);
             nosound();
         },
         {{0, 1193182 / (1193181 / 18100)}, {40, 1193182 / 29}, {80, 0}}},
        {"silence when nothing sounds is no change",
         [] {
             nosound();
             delay(10);
             nosound();
         },
         {}},
        {"by hand through the ports",
         [] {
             by_hand(2711);
             delay(10);  // the divisor alone sounds nothing
             // Setting the two low bits by read and write keeps the port's other bits as they
             // were.
             outportb(0x61, inportb(0x61) | 3);
             delay(100);
             // The speaker is already on, so the new divisor changes the tone with no silence
             // between.
             by_hand(1355);
             delay(100);
             outportb(0x61, inportb(0x61) & 0xFC);
         },
         {{10, 1193182 / 2711}, {110, 1193182 / 1355}, {210, 0}}},
        {"the speaker needs both bits",
         [] {
             by_hand(1000);
             // Bit 0 gates the timer channel and bit 1 lets its output through; either alone adds
             // nothing to the timeline, so the first change is at 20 ms.
             outportb(0x61, 0x01);
             delay(10);
             outportb(0x61, 0x02);
             delay(10);
             outportb(0x61, 0x03);
             delay(10);
             outportb(0x61, 0x00);
         },
         {{20, 1193}, {30, 0}}},
        {"a divisor of 0 is 65536",
         [] {
             by_hand(0);
             outportb(0x61, 3);
             delay(5);
             nosound();
         },
         {{0, 18}, {5, 0}}},
        {"a divisor written in one byte",
         [] {
             outportb(0x43, 0x96);  // channel 2, low byte only
             outportb(0x42, 200);
             outportb(0x61, 3);
             delay(5);
             nosound();
         },
         {{0, 1193182 / 200}, {5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every expected list starts from time 0 and a silent speaker, so nothing may carry over
        // from the case before.
        headless::reset();
        c.play();
        EXPECT_EQ(heard(), c.heard);
    }
}

TEST_F(Speaker, TheBellBeepsAndIsNotWritten) {
    EXPECT_EQ(dos_printf("one%ctwo %d\n", 7, 3), 10) << "the bell counts as printed";
    EXPECT_EQ(headless::console_output(), "onetwo 3\n");
    // Waits past the longest beep accepted below, so that its end is in the timeline too.
    delay(500);
    const auto& t = headless::speaker_timeline();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].time_us, 0u);
    EXPECT_GT(t[0].freq_hz, 500u);
    EXPECT_LT(t[0].freq_hz, 1200u);
    EXPECT_EQ(t[1].freq_hz, 0u);
    EXPECT_GE(t[1].time_us, 50000u);
    EXPECT_LE(t[1].time_us, 250000u);
    // A long text is written whole.
    std::string long_text(3000, 'x');
    dos_printf("%s", long_text.c_str());
    // The 9 characters are the first line without its bell, since the output adds up within a
    // test.
    EXPECT_EQ(headless::console_output().size(), 9u + 3000u);
}

TEST_F(Speaker, ABeepGivesBackTheProgramsTone) {
    sound(440);
    delay(10);
    dos_printf("\a");
    delay(500);
    const auto& t = headless::speaker_timeline();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].freq_hz, 440u);
    EXPECT_EQ(t[2].freq_hz, 440u) << "the program's tone again after the beep";
    // The beep lasts exactly 100 ms, and its end restores 440 Hz instead of silence.
    EXPECT_EQ(t[2].time_us, t[1].time_us + 100000);
    nosound();
}

}  // namespace
