// The speaker as a program plays it, through the machine and the window host, recorded by
// SDL's disk audio driver: the lengths it waited with delay() are the lengths heard, from
// the first tone on (the sound device opens only at the first tone).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/signal_analysis.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace {

using namespace signal_analysis;

// The end of the sound that starts at `from`: the last loud sample before 100 ms of quiet.
size_t end_of_sound(const std::vector<float>& x, size_t from) {
    size_t last = from;
    for (size_t i = from; i < x.size() && i < last + 4800; ++i) {
        if (std::fabs(x[i]) > 0.05) last = i;
    }
    return last;
}

// Has the sound device write what it is given to a file of this process's own.
std::filesystem::path record_to_file() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("sumbuddy-machine-sound-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    sdl_host::install();
    pc::reset();
    return file;
}

TEST(MachineSound, DelaysBetweenToneChangesAreTheLengthsHeard) {
    const std::filesystem::path file = record_to_file();

    delay(50);  // the window opens at the first present, as the program's first picture
    sound(440);
    delay(100);
    sound(880);
    delay(100);
    nosound();
    delay(300);
    // The right-answer run of the feedback: ten tones of 40 ms, rising.
    for (unsigned f = 100; f <= 18100; f += 2000) {
        sound(f);
        delay(40);
    }
    nosound();
    delay(300);
    ASSERT_TRUE(sdl_host::audio_open());
    sdl_host::close_audio();

    const std::vector<float> x = read_raw_floats(file);
    std::filesystem::remove(file);

    const size_t first = first_above(x, 0.05);
    ASSERT_LT(first, x.size()) << "nothing heard";
    const size_t first_end = end_of_sound(x, first);
    EXPECT_NEAR((first_end - first) / kRate, 0.200, 0.005);
    EXPECT_GT(amplitude(x, 440.12, first + 480, first + 4320), 0.2);
    EXPECT_GT(amplitude(x, 880.24, first + 5280, first + 9120), 0.2);

    const size_t run = first_above(x, 0.05, first_end + 4800);
    ASSERT_LT(run, x.size()) << "the feedback run was not heard";
    EXPECT_NEAR((end_of_sound(x, run) - run) / kRate, 0.400, 0.005);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "tone " << i);
        const double f = 1193182.0 / (1193181 / (100 + 2000 * i));
        // The middle 30 ms of each 40 ms tone hold its pitch and not the next one's.
        const size_t from = run + static_cast<size_t>((i * 0.040 + 0.005) * kRate);
        const size_t to = from + static_cast<size_t>(0.030 * kRate);
        EXPECT_GT(amplitude(x, f, from, to), 0.2);
        if (i < 9) {
            EXPECT_LT(amplitude(x, f + 2000, from, to), 0.02);
        }
    }
}

// A background player: channel 0 at 500.08 Hz, a handler that starts each note on the
// interrupt after the previous one's duration and passes every 27th interrupt on.
namespace player {
constexpr uint16_t kDivisor = 2386;
struct Note {
    unsigned freq_hz;
    int duration;  // handler calls after the one that starts it
};
constexpr Note kNotes[] = {{440, 100}, {880, 50}, {660, 30}, {40000, 1}};
isr_t old_handler = nullptr;
int next = 0;
int countdown = 5;
int since_chain = 0;

void handler() {
    outportb(0x20, 0x20);
    if (countdown > 0) {
        --countdown;
    } else if (next < 4) {
        countdown = kNotes[next].duration;
        sound(kNotes[next++].freq_hz);
    }
    if (++since_chain == 27) {
        since_chain = 0;
        old_handler();
    }
}

void set_rate(uint16_t divisor, isr_t vector) {
    disable();
    outportb(0x43, 0x34);
    outportb(0x40, static_cast<uint8_t>(divisor));
    outportb(0x40, static_cast<uint8_t>(divisor >> 8));
    setvect(8, vector);
    enable();
}
}  // namespace player

TEST(MachineSound, NotesOfATimerHandlerAreHeardWhileTheProgramWaits) {
    const std::filesystem::path file = record_to_file();
    delay(50);
    player::old_handler = getvect(8);
    player::set_rate(player::kDivisor, player::handler);
    delay(800);  // one long wait, in which the handler plays the whole sequence
    nosound();
    player::set_rate(0, player::old_handler);
    delay(300);
    ASSERT_TRUE(sdl_host::audio_open());
    sdl_host::close_audio();
    const std::vector<float> x = read_raw_floats(file);
    std::filesystem::remove(file);

    // 101, 51 and 31 calls of 2386 / 1193182 s; then the inaudible end of the sequence.
    const double call_s = player::kDivisor / 1193182.0;
    const size_t first = first_above(x, 0.05);
    ASSERT_LT(first, x.size()) << "nothing heard";
    EXPECT_NEAR((end_of_sound(x, first) - first) / kRate, 183 * call_s, 0.010);
    const auto at = [&](double calls) {
        return first + static_cast<size_t>(calls * call_s * kRate);
    };
    ASSERT_LT(at(183), x.size()) << "the sequence was cut short";
    EXPECT_GT(amplitude(x, 1193182.0 / (1193181 / 440), at(5), at(96)), 0.2);
    EXPECT_GT(amplitude(x, 1193182.0 / (1193181 / 880), at(106), at(147)), 0.2);
    EXPECT_GT(amplitude(x, 1193182.0 / (1193181 / 660), at(157), at(178)), 0.2);
}

}  // namespace
