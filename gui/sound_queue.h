// The sound queue: notes played in the background from the timer interrupt.
#pragma once

#include <atomic>
#include <cstdint>

#include "pc/dos.h"

// init_sound() speeds the timer up to 1193182 / 2386 = 500.08 interrupts a second and puts
// soundsystem in vector 8. Each handler call is one time unit (2.000 ms): a queued note
// sounds for its duration + 1 calls, then the next starts. Every 27th call is passed on to
// the handler that was there before, so the BIOS tick count advances about 18.52 times a
// second (1.7 % fast) while the queue is installed.
//
// The variables below are shared with the handler, which a real-time machine runs on its
// timer thread: each is an atomic, and the queue entries are touched only with the timer
// interrupt held off (disable/enable) or from the handler itself.
//
// Out-of-range input:
//   - freq: 0 to 18 Hz leave the tone that sounds; a negative freq is its low 16 bits, as
//     in 16-bit arithmetic (-1: 65535 Hz, -25536: 40000 Hz), so it lies above hearing like
//     the 40000 Hz rest. Beyond the 16-bit range (below -32768, above 65535) a freq counts
//     as the nearest end of it: it never wraps into an audible tone.
//   - duration: a 16-bit count of calls; its low 16 bits are kept, so 0 is one call and a
//     negative duration d lasts 65536 + d + 1 calls (-1: 65536 calls, about 131 s).
//   - frequency (random tones): a random tone is taken as 16 bits, as the queue's are; with
//     frequency 0 every draw is 0 (the tone stays), with a negative one the draws are 0 or
//     negative, that is 0 or above 65000 Hz (above hearing).
//   - init_sound() while installed and restore_sound() while not installed do nothing, so
//     the system's own handler and timer rate are never lost. A handler chained on vector 8
//     after init_sound does not change that: restore_sound then still puts back the timer
//     rate and the handler init_sound found (which ends the chained one too).

// The rest: a note of 40000 Hz lies above hearing, so queued after a tune it is the silence
// the tune ends in. The speaker keeps sounding the last note it was given until something
// changes it, so a tune whose last note is audible goes on sounding after the queue has run
// dry: end every tune with a kSilentNote of duration 1 (empty_sound_queue queues one too).
constexpr int kSilentNote = 40000;

constexpr int16_t sound_queue_size = 8192;
constexpr uint16_t sound_timer_divisor = 2386;  // 0x0952: 500.08 interrupts a second
constexpr int16_t sound_chain_every = 27;       // calls per call of the previous handler

struct SoundEntry {
    int16_t duration;  // handler calls after the one that starts the note
    uint16_t freq;     // Hz
};

extern SoundEntry background[sound_queue_size];
extern std::atomic<int16_t> topindex;        // next free entry
extern std::atomic<int16_t> backindex;       // next entry to play; backindex <= topindex
extern std::atomic<int16_t> sound_in_queue;  // 1 while entries wait to be played
extern std::atomic<int16_t> backduration;    // calls the current note still lasts
extern std::atomic<int16_t> back_sound;      // 1: random tones while the queue is empty
extern std::atomic<int16_t> frequency;       // random tones are 0 to frequency - 1 Hz
extern std::atomic<int16_t> insound;         // 1 while the handler works on the queue
extern std::atomic<int16_t> tickcount;       // calls since the previous handler last ran
extern std::atomic<isr_t> oldint8;           // the handler that was in vector 8 before
// 1 from init_sound to restore_sound, whatever handlers were chained on vector 8 meanwhile.
extern int16_t sound_installed;

void init_sound();
void restore_sound();
// 0 when queued, -1 when the queue is full (then nothing changes).
int submit_sound(int freq, int duration);
// Drops every waiting note and queues one silent note (kSilentNote, duration 1). The note that
// sounds plays out its remaining calls first.
void empty_sound_queue();
// The timer interrupt handler; never called directly.
void soundsystem();

// Installs the queue for its lifetime and scales durations by `speed`.
class SoundQ {
  public:
    float speed;

    SoundQ();
    ~SoundQ();
    SoundQ(const SoundQ&) = delete;
    SoundQ& operator=(const SoundQ&) = delete;
    // Queues freq for duration * speed calls, truncated toward zero, low 16 bits kept. A
    // product beyond the 32-bit range counts as the nearest end of it (so a huge one gives
    // duration -1, the longest note, and a hugely negative one 0); NaN counts as 0.
    void play(int freq, int duration);
    // Any factor is taken: 0 makes every note one call long; a negative one gives negative
    // durations (see above).
    void adjust_speed(float s);
};
