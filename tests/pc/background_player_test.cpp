// A background note player as a program would write one: it speeds channel 0 up to about
// 500 Hz, takes the timer vector, plays queued notes on the speaker by programming channel 2
// and port 0x61 from its handler, acknowledges the interrupt controller, and passes every
// 27th interrupt on to the handler it replaced. The notes must sound at the exact times of
// the interrupts that start them, and the BIOS clock must follow the chained calls.
#include <cstdint>
#include <vector>

#include "pc/machine.h"
#include "pc_fixture.h"

namespace {

using BackgroundPlayer = pc_test::PcTest;

constexpr uint16_t kDivisor = 2386;  // 1193182 / 2386 = 500.08 interrupts a second

struct Note {
    uint16_t freq_hz;
    uint16_t duration;  // handler calls after the one that starts it
};

// What the handler shares with the program.
isr_t old_handler = nullptr;
Note queue[16];
int top = 0;   // next free entry
int back = 0;  // next entry to play
bool waiting = false;
int countdown = 0;
int since_chain = 0;
int calls = 0;

// The runtime's tone, by hand: 18 Hz and below leave the tone as it is.
void speaker_on(uint16_t freq_hz) {
    if (freq_hz <= 18) return;
    const uint16_t divisor = static_cast<uint16_t>(1193181u / freq_hz);
    outportb(0x43, 0xB6);  // channel 2, low then high byte, square wave
    outportb(0x42, static_cast<uint8_t>(divisor));
    outportb(0x42, static_cast<uint8_t>(divisor >> 8));
    outportb(0x61, inportb(0x61) | 3);
}

void handler() {
    outportb(0x20, 0x20);
    ++calls;
    if (countdown > 0) {
        --countdown;
    } else if (waiting) {
        const Note n = queue[back++];
        countdown = n.duration;
        speaker_on(n.freq_hz);
        if (back == top) {
            waiting = false;
            top = back = 0;
        }
    }
    if (++since_chain == 27) {
        since_chain = 0;
        old_handler();
    }
}

void submit(Note n) {
    disable();
    queue[top++] = n;
    waiting = true;
    enable();
}

void install() {
    top = back = 0;
    waiting = false;
    countdown = 5;
    since_chain = 0;
    calls = 0;
    old_handler = pc_test::take_over_timer(handler, kDivisor);
}

void restore() {
    outportb(0x61, inportb(0x61) & 0xFC);
    pc_test::give_back_timer(old_handler);
}

// Time of interrupt n after channel 0 was loaded at `start_us`, rounded up to the microsecond.
uint64_t interrupt_us(uint64_t start_us, uint64_t n) {
    const uint64_t clocks = start_us * pc::kPitHz / 1000000 + n * kDivisor;
    return (clocks * 1000000 + pc::kPitHz - 1) / pc::kPitHz;
}

uint32_t heard_hz(uint16_t freq_hz) {
    return pc::kPitHz / (1193181u / freq_hz);
}

TEST_F(BackgroundPlayer, NotesSoundAtTheInterruptsThatStartThemAndTheClockFollows) {
    const uint64_t start = headless::now_us();
    install();
    submit({440, 100});
    submit({880, 50});
    submit({10, 20});  // too low: the 880 Hz tone goes on through it
    delay(150);
    // Appended while the first note plays, with the handler held off.
    submit({660, 30});
    submit({40000, 1});  // the end of a sequence: above hearing
    delay(350);
    EXPECT_FALSE(waiting) << "the queue has drained";
    const uint64_t stop_us = headless::now_us();
    const int calls_then = calls;
    restore();

    // The first note starts on the sixth interrupt; each one lasts its duration plus the
    // call that starts it.
    const std::vector<headless::SpeakerChange> expected = {
        {interrupt_us(start, 6), heard_hz(440)},
        {interrupt_us(start, 6 + 101), heard_hz(880)},
        {interrupt_us(start, 6 + 101 + 51 + 21), heard_hz(660)},
        {interrupt_us(start, 6 + 101 + 51 + 21 + 31), heard_hz(40000)},
        {stop_us, 0},
    };
    const auto& heard = headless::speaker_timeline();
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "change " << i);
        EXPECT_EQ(heard[i].time_us, expected[i].time_us);
        EXPECT_EQ(heard[i].freq_hz, expected[i].freq_hz);
    }

    // 500 ms at 500.08 a second, every 27th passed on to the BIOS's tick.
    EXPECT_EQ(calls_then, 250);
    EXPECT_EQ(peekl(0x40, 0x6C), static_cast<uint32_t>(calls_then / 27));
    // Put back: no more calls, and the tick runs at its normal rate again.
    const uint32_t ticks = peekl(0x40, 0x6C);
    delay(1000);
    EXPECT_EQ(calls, calls_then);
    EXPECT_NEAR(static_cast<double>(peekl(0x40, 0x6C) - ticks), 18.2, 1.0);
    EXPECT_EQ(getvect(8), old_handler);
}

}  // namespace
