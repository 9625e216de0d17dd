// The sound queue on the headless machine, in virtual time: which tone the speaker starts at
// which timer interrupt, what the queue holds, and the BIOS clock while it is installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "gui/gui.h"
#include "hosts/headless/headless.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace {

using headless::SpeakerChange;

class SoundQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::reset();
        reset_toolkit_state();
        bios_handler = getvect(8);
        start_us = headless::now_us();  // channel 0 is loaded at this time by init_sound
    }
    void TearDown() override {
        restore_sound();
        headless::reset();
    }

    // Time of handler call n (1 = the first after init_sound), rounded up to the microsecond.
    uint64_t call_us(uint64_t n) const {
        const uint64_t clocks = start_us * pc::kPitHz / 1000000 + n * sound_timer_divisor;
        return (clocks * 1000000 + pc::kPitHz - 1) / pc::kPitHz;
    }

    // Speaker changes from `from` on, after init_sound at start_us.
    static std::vector<SpeakerChange> heard_since(uint64_t from) {
        std::vector<SpeakerChange> out;
        for (const SpeakerChange& c : headless::speaker_timeline()) {
            if (c.time_us >= from) out.push_back(c);
        }
        return out;
    }

    isr_t bios_handler = nullptr;
    uint64_t start_us = 0;
};

// The tone the speaker gives for sound(f): 1193182 over the whole-number divisor.
uint32_t heard_hz(uint32_t freq_hz) {
    return pc::kPitHz / (1193181u / freq_hz);
}

void expect_timeline(const std::vector<SpeakerChange>& heard,
                     const std::vector<SpeakerChange>& expected) {
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "change " << i);
        EXPECT_EQ(heard[i].time_us, expected[i].time_us);
        EXPECT_EQ(heard[i].freq_hz, expected[i].freq_hz);
    }
}

TEST_F(SoundQueue, EachNoteLastsItsDurationPlusOneCallAndTheLastToneGoesOn) {
    init_sound();
    EXPECT_EQ(submit_sound(440, 100), 0);
    EXPECT_EQ(submit_sound(880, 100), 0);
    EXPECT_EQ(topindex, 2);
    EXPECT_EQ(sound_in_queue, 1);
    delay(100);
    EXPECT_EQ(backindex, 1) << "the second note waits";
    EXPECT_EQ(topindex, 2);
    delay(300);
    EXPECT_EQ(sound_in_queue, 0) << "drained when the last note started";
    EXPECT_EQ(topindex, 0);
    EXPECT_EQ(backindex, 0);
    const uint64_t stop = headless::now_us();
    restore_sound();

    // The first note starts on the sixth call; nothing switches the 880 Hz tone off but
    // restore_sound.
    expect_timeline(heard_since(start_us),
                    {{call_us(6), heard_hz(440)}, {call_us(6 + 101), heard_hz(880)}, {stop, 0}});
}

// Durations are 16-bit counts of calls; frequencies of 18 Hz and below leave the tone.
TEST_F(SoundQueue, DurationsAndFrequenciesAtTheirLimits) {
    struct Case {
        int freq;
        int duration;
        uint32_t heard;  // 0: the previous tone goes on
        uint64_t calls;  // how long the note lasts
    };
    const Case cases[] = {
        {440, 0, heard_hz(440), 1},
        {0, 1, 0, 2},
        {18, 3, 0, 4},
        // A negative frequency is its low 16 bits, as a 16-bit one is: above hearing. One
        // beyond the 16-bit range counts as the lowest in it.
        {-5, 2, heard_hz(65531), 3},
        {-25536, 1, heard_hz(40000), 2},
        {-32768, 1, heard_hz(32768), 2},
        {19, 10, heard_hz(19), 11},
        {-100000, 1, heard_hz(32768), 2},
        {40000, 1, heard_hz(40000), 2},
        {70000, 1, heard_hz(65535), 2},  // kept above hearing
        {660, 70000, heard_hz(660), 70000 - 65536 + 1},
        {880, -1, heard_hz(880), 65536},
        {440, 32767, heard_hz(440), 32768},
    };
    init_sound();
    submit_sound(1000, 0);  // a tone for the low ones to leave sounding
    for (const Case& c : cases) submit_sound(c.freq, c.duration);
    uint64_t total = 1;
    for (const Case& c : cases) total += c.calls;
    delay(static_cast<unsigned>(total * 2 + 100));
    restore_sound();

    std::vector<SpeakerChange> expected = {{call_us(6), heard_hz(1000)}};
    uint64_t call = 6 + 1;
    for (const Case& c : cases) {
        if (c.heard != 0) expected.push_back({call_us(call), c.heard});
        call += c.calls;
    }
    std::vector<SpeakerChange> heard = heard_since(start_us);
    ASSERT_FALSE(heard.empty());
    heard.pop_back();  // restore_sound's silence
    expect_timeline(heard, expected);
}

TEST_F(SoundQueue, AFullQueueRefusesANoteAndChangesNothing) {
    init_sound();
    for (int i = 0; i < sound_queue_size; ++i) {
        ASSERT_EQ(submit_sound(100 + i, 1), 0) << "note " << i;
    }
    EXPECT_EQ(submit_sound(5000, 7), -1);
    EXPECT_EQ(topindex, sound_queue_size);
    EXPECT_EQ(background[sound_queue_size - 1].freq, 100 + sound_queue_size - 1);
    EXPECT_EQ(background[sound_queue_size - 1].duration, 1);

    // The buffer is linear: notes already played free no room until the queue runs dry.
    delay(200);
    EXPECT_GT(backindex, 40);
    EXPECT_EQ(submit_sound(5000, 7), -1);
    EXPECT_EQ(topindex, sound_queue_size);

    // Emptied: every entry cleared, and the one silent note queued.
    empty_sound_queue();
    EXPECT_EQ(topindex, 1);
    EXPECT_EQ(backindex, 0);
    EXPECT_EQ(sound_in_queue, 1);
    EXPECT_EQ(background[0].freq, 40000);
    EXPECT_EQ(background[0].duration, 1);
    int dirty = 0;
    for (int i = 1; i < sound_queue_size; ++i) {
        dirty += background[i].freq != 0 || background[i].duration != 0;
    }
    EXPECT_EQ(dirty, 0);
    delay(20);
    EXPECT_EQ(sound_in_queue, 0);
    EXPECT_EQ(submit_sound(5000, 7), 0);
}

TEST_F(SoundQueue, EmptyingLetsTheCurrentNoteFinishThenTwoSilentCalls) {
    init_sound();
    submit_sound(440, 100);
    submit_sound(880, 100);
    submit_sound(660, 100);
    delay(100);  // some 50 calls into the first note
    empty_sound_queue();
    EXPECT_EQ(topindex, 1);
    submit_sound(550, 10);  // queued behind the silent note
    delay(400);
    EXPECT_EQ(sound_in_queue, 0);
    restore_sound();

    std::vector<SpeakerChange> heard = heard_since(start_us);
    ASSERT_FALSE(heard.empty());
    heard.pop_back();
    expect_timeline(heard, {{call_us(6), heard_hz(440)},
                            {call_us(6 + 101), heard_hz(40000)},
                            {call_us(6 + 101 + 2), heard_hz(550)}});
}

TEST_F(SoundQueue, SpeedScalesDurationsTruncatingTowardZero) {
    struct Case {
        float speed;
        int duration;
        int16_t queued;
    };
    const Case cases[] = {
        {1.0f, 10, 10},
        {2.0f, 10, 20},
        {0.5f, 10, 5},
        {0.25f, 3, 0},
        {1.5f, 3, 4},
        {0.0f, 100, 0},
        {-0.5f, 3, -1},                                      // toward zero: -1.5 gives -1
        {4000.0f, 10, static_cast<int16_t>(40000 - 65536)},  // low 16 bits
        {1e30f, 10, -1},  // beyond 32 bits: the largest, whose low bits are all ones
        {-1e30f, 10, 0},  // the smallest: low bits all zero
        {std::numeric_limits<float>::quiet_NaN(), 10, 0},
        {std::numeric_limits<float>::infinity(), 10, -1},
    };
    SoundQ q;
    EXPECT_EQ(q.speed, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", duration " << c.duration);
        q.adjust_speed(c.speed);
        const int16_t top = topindex;
        q.play(440, c.duration);
        ASSERT_EQ(topindex, top + 1);
        EXPECT_EQ(background[top].duration, c.queued);
        EXPECT_EQ(background[top].freq, 440);
    }
}

TEST_F(SoundQueue, RandomTonesBelowTheBoundWhileTheQueueIsEmpty) {
    init_sound();
    back_sound = 1;
    frequency = 1000;
    srand15(4321);
    delay(400);
    const uint64_t stop = headless::now_us();
    restore_sound();

    // The first five calls count down the start; from the sixth on each call draws a tone.
    srand15(4321);
    std::vector<SpeakerChange> expected;
    uint32_t tone = 0;
    int low = 0;
    for (uint64_t call = 6; call_us(call) <= stop; ++call) {
        const int f = random(1000);
        ASSERT_GE(f, 0);
        ASSERT_LT(f, 1000);
        if (f <= 18) {
            ++low;
        } else if (heard_hz(f) != tone) {
            tone = heard_hz(f);
            expected.push_back({call_us(call), tone});
        }
    }
    EXPECT_GT(low, 0) << "the seed should draw some tones of 18 Hz and below";
    expected.push_back({stop, 0});
    expect_timeline(heard_since(start_us), expected);
}

// A bound of 0 draws only 0 (the tone stays); a negative one draws 0 or negative values,
// which as 16-bit frequencies lie above hearing.
TEST_F(SoundQueue, RandomTonesWithABoundOfZeroOrBelowAreNeverHeard) {
    for (const int bound : {0, -1000, -32768}) {
        SCOPED_TRACE(testing::Message() << "frequency " << bound);
        headless::reset();
        start_us = headless::now_us();
        init_sound();
        back_sound = 1;
        frequency = static_cast<int16_t>(bound);
        delay(200);
        restore_sound();
        std::vector<SpeakerChange> heard = heard_since(start_us);
        if (!heard.empty() && heard.back().freq_hz == 0) heard.pop_back();  // restore_sound
        if (bound == 0) {
            EXPECT_TRUE(heard.empty());
        }
        for (const SpeakerChange& c : heard) EXPECT_GT(c.freq_hz, 20000u);
    }
}

TEST_F(SoundQueue, TheBiosClockRunsFromEvery27thCallWhileInstalled) {
    init_sound();
    EXPECT_EQ(getvect(8), soundsystem);
    EXPECT_EQ(oldint8.load(), bios_handler);
    const uint32_t t0 = getticks();
    delay(10000);
    const uint32_t ticks = getticks() - t0;
    // 10 s at 1193182 / 2386 calls a second, one tick per 27 calls.
    EXPECT_EQ(ticks, 10 * 1193182 / 2386 / 27);
    EXPECT_NEAR(ticks / 10.0, 18.52, 0.1);

    // The toolkit's tick waits follow the faster clock: 185 ticks take 9.93 to 9.99 s (the
    // wait starts within a tick), where they take 10.10 to 10.16 s at the normal rate.
    const uint64_t before = headless::now_us();
    dlay(185);
    const double tick_s = 27 * 2386 / 1193182.0;
    EXPECT_GT((headless::now_us() - before) / 1e6, 184 * tick_s);
    EXPECT_LE((headless::now_us() - before) / 1e6, 185 * tick_s);

    restore_sound();
    EXPECT_EQ(getvect(8), bios_handler);
    const uint32_t t1 = getticks();
    delay(10000);
    EXPECT_EQ(getticks() - t1, 182u) << "back at 1193182 / 65536 ticks a second";
}

// Neither a second init_sound nor a restore_sound without one may lose the system's handler.
TEST_F(SoundQueue, InstallingTwiceOrRestoringUninstalledKeepsTheSystemsHandler) {
    restore_sound();
    EXPECT_EQ(getvect(8), bios_handler);

    init_sound();
    submit_sound(440, 1000);
    init_sound();  // ignored: the queue plays on
    EXPECT_EQ(oldint8.load(), bios_handler);
    EXPECT_EQ(topindex, 1);
    restore_sound();
    EXPECT_EQ(getvect(8), bios_handler);
    restore_sound();
    EXPECT_EQ(getvect(8), bios_handler);

    const uint32_t t0 = getticks();
    delay(10000);
    EXPECT_EQ(getticks() - t0, 182u) << "the normal rate";
    EXPECT_EQ(inportb(0x61) & 3, 0) << "the speaker off";

    // And the queue installs again afterwards, also on a machine put back to power-on while
    // it was installed.
    {
        SoundQ q;
        EXPECT_EQ(getvect(8), soundsystem);
    }
    EXPECT_EQ(getvect(8), bios_handler);
    init_sound();
    headless::reset();
    init_sound();
    EXPECT_EQ(getvect(8), soundsystem);
    EXPECT_EQ(oldint8.load(), bios_handler);
}

// A handler another part of the program chains on vector 8 after the queue's (as a resident
// program would) passes every call on to the queue's handler. The queue is still installed:
// a second init_sound changes nothing, and restore_sound puts the timer back as the system
// had it and ends both handlers.
isr_t chained_to = nullptr;
int chained_calls = 0;
void chained_handler() {
    ++chained_calls;
    chained_to();
}

TEST_F(SoundQueue, AHandlerChainedAfterTheQueueDoesNotHideThatItIsInstalled) {
    init_sound();
    chained_to = getvect(8);
    setvect(8, chained_handler);
    chained_calls = 0;
    EXPECT_EQ(submit_sound(440, 10), 0);
    delay(100);
    EXPECT_GT(chained_calls, 40);
    EXPECT_FALSE(headless::speaker_timeline().empty()) << "the queue played through the chain";

    init_sound();  // still installed: nothing changes
    EXPECT_EQ(oldint8.load(), bios_handler);
    EXPECT_EQ(getvect(8), chained_handler);

    restore_sound();
    EXPECT_EQ(getvect(8), bios_handler);
    EXPECT_EQ(inportb(0x61) & 3, 0) << "the speaker off";
    const int calls = chained_calls;
    const size_t changes = headless::speaker_timeline().size();
    const uint32_t t0 = getticks();
    submit_sound(880, 10);  // nothing plays it now
    delay(10000);
    EXPECT_EQ(getticks() - t0, 182u) << "the normal rate";
    EXPECT_EQ(chained_calls, calls);
    EXPECT_EQ(headless::speaker_timeline().size(), changes);
}

// A program that ends while a tune plays (here: the window closed, as the host reports it)
// leaves the timer rate, the vector and the speaker as the system had them.
void report_machine_at_exit() {
    // Channel 0's count, latched a few times: it runs down from the divisor.
    unsigned highest = 0;
    for (int i = 0; i < 20; ++i) {
        outportb(0x43, 0x00);
        const unsigned lo = inportb(0x40);
        const unsigned hi = inportb(0x40);
        highest = std::max(highest, lo | hi << 8);
        delay(1);
    }
    const int16_t index = backindex;
    const int16_t left = backduration;
    const size_t changes = headless::speaker_timeline().size();
    delay(100);
    const bool still = index == backindex && left == backduration &&
                       changes == headless::speaker_timeline().size();
    std::fprintf(
        stderr, "vector %s, count %s, speaker %s, handler %s\n",
        getvect(8) == oldint8.load() && getvect(8) != soundsystem ? "bios" : "ours",
        highest > sound_timer_divisor ? "normal" : "fast",
        (inportb(0x61) & 3) == 0 && headless::speaker_timeline().back().freq_hz == 0 ? "off" : "on",
        still ? "still" : "running");
}

TEST_F(SoundQueue, ClosingTheWindowWhileATunePlaysRestoresTheTimer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, as a program starts
    EXPECT_EXIT(
        {
            std::atexit(report_machine_at_exit);  // runs after the queue's own exit hook
            SoundQ tune;                          // never destroyed: exit() ends the program
            for (int i = 0; i < 50; ++i) tune.play(200 + 50 * i, 20);
            headless::after(300000, [] {
                host::InputEvent quit{};
                quit.type = host::InputEvent::Type::Quit;
                quit.time_us = headless::now_us();
                headless::send(quit);
            });
            delay(5000);
            std::fprintf(stderr, "the tune outlived the window\n");
            std::exit(1);
        },
        testing::ExitedWithCode(0), "vector bios, count normal, speaker off, handler still");
}

}  // namespace
