// The sound queue: a linear buffer of notes that the timer interrupt handler plays on the
// speaker, with the timer sped up to about 500 interrupts a second.
//
// The handler allocates nothing and takes no lock: it runs with the timer interrupt off, as
// every interrupt handler does, and the main program makes its changes to the queue with
// the interrupt held off (disable/enable). It acknowledges the interrupt controller on
// every call, also on those that pass the interrupt on to the previous handler, which
// acknowledges it once more: a second end-of-interrupt with none in service does nothing.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gui/gui.h"
#include "pc/dos.h"

SoundEntry background[sound_queue_size];
std::atomic<int16_t> topindex{0};
std::atomic<int16_t> backindex{0};
std::atomic<int16_t> sound_in_queue{0};
std::atomic<int16_t> backduration{0};
std::atomic<int16_t> back_sound{0};
std::atomic<int16_t> frequency{0};
std::atomic<int16_t> insound{0};
std::atomic<int16_t> tickcount{0};
std::atomic<isr_t> oldint8{nullptr};
int16_t sound_installed = 0;

namespace {

// Whether the queue is installed: guards against saving our own handler as the previous
// one. Another handler chained on vector 8 since init_sound leaves it installed; a vector
// that holds again the handler init_sound found there (a machine put back to power-on)
// does not.
bool installed() {
    return sound_installed == 1 && getvect(8) != oldint8.load();
}

// Channel 0 (port 0x43 control word 0x34: low then high byte, mode 2 rate generator,
// binary), loaded through port 0x40.
void set_timer_divisor(uint16_t divisor) {
    outportb(0x43, 0x34);
    outportb(0x40, static_cast<uint8_t>(divisor & 0xFF));
    outportb(0x40, static_cast<uint8_t>(divisor >> 8));
}

// A program that ends without restoring the queue (exit() from anywhere, or the window
// closed while a tune plays) still leaves the timer as it found it.
void restore_at_exit() {
    restore_sound();
}

// A 16-bit frequency: a negative one is its low 16 bits (65536 + freq, above hearing), as
// the 16-bit arithmetic has it; beyond the 16-bit range, the nearest end of it.
uint16_t freq_16(int freq) {
    if (freq < INT16_MIN) freq = INT16_MIN;
    if (freq > UINT16_MAX) freq = UINT16_MAX;
    return static_cast<uint16_t>(freq & 0xFFFF);
}

}  // namespace

void init_sound() {
    if (installed()) return;
    sound_installed = 1;
    backduration = 5;
    randomize();
    topindex = 0;
    backindex = 0;
    sound_in_queue = 0;
    insound = 0;
    back_sound = 0;
    oldint8 = getvect(8);
    disable();
    set_timer_divisor(sound_timer_divisor);
    setvect(8, soundsystem);
    enable();
    // Registered after the machine has started whatever runs the handler, so that at exit
    // the queue is taken out before the machine stops it.
    static bool exit_hook = false;
    if (!exit_hook) {
        exit_hook = true;
        std::atexit(restore_at_exit);
    }
}

void restore_sound() {
    if (sound_installed != 1) return;  // never put back a vector that was never saved
    sound_installed = 0;
    nosound();
    disable();
    set_timer_divisor(0);  // 65536: the normal 18.2 ticks a second
    setvect(8, oldint8.load());
    enable();
}

int submit_sound(int freq, int duration) {
    disable();
    const int16_t top = topindex;
    if (top >= sound_queue_size) {
        enable();
        return -1;
    }
    background[top] = {static_cast<int16_t>(duration), freq_16(freq)};
    topindex = static_cast<int16_t>(top + 1);
    sound_in_queue = 1;
    enable();
    return 0;
}

void empty_sound_queue() {
    disable();
    sound_in_queue = 0;
    std::memset(background, 0, sizeof background);
    topindex = 0;
    backindex = 0;
    enable();
    submit_sound(kSilentNote, 1);
}

void soundsystem() {
    outportb(0x20, 0x20);  // end of interrupt to the controller
    if (insound == 0) {
        insound = 1;
        if (backduration != 0) {
            backduration = static_cast<int16_t>(backduration - 1);
        } else if (sound_in_queue == 1) {
            const int16_t back = backindex;
            const SoundEntry note = background[back];
            backduration = note.duration;
            backindex = static_cast<int16_t>(back + 1);
            sound(note.freq);
            if (back + 1 == topindex) {
                sound_in_queue = 0;
                topindex = 0;
                backindex = 0;
            }
        } else if (back_sound == 1) {
            sound(static_cast<uint16_t>(random(frequency)));
        }
        insound = 0;
    }
    const int16_t calls = static_cast<int16_t>(tickcount + 1);
    if (calls >= sound_chain_every) {
        tickcount = 0;
        const isr_t previous = oldint8.load();
        if (previous) previous();
    } else {
        tickcount = calls;
    }
}

SoundQ::SoundQ() {
    init_sound();
    speed = 1.0f;
}

SoundQ::~SoundQ() {
    restore_sound();
}

void SoundQ::play(int freq, int duration) {
    const double scaled = std::trunc(static_cast<double>(duration) * static_cast<double>(speed));
    int32_t d;
    if (std::isnan(scaled)) {
        d = 0;
    } else if (scaled >= 2147483647.0) {
        d = INT32_MAX;
    } else if (scaled <= -2147483648.0) {
        d = INT32_MIN;
    } else {
        d = static_cast<int32_t>(scaled);
    }
    submit_sound(freq, static_cast<int16_t>(d & 0xFFFF));
}

void SoundQ::adjust_speed(float s) {
    speed = s;
}
