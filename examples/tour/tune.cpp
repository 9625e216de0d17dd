// A tune from the sound queue: it plays in the background, from the timer interrupt, while
// the tour goes on (also while the window is dragged). Play starts it, Stop ends it after
// the note that sounds, Faster and Slower change the speed from the note that sounds.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "examples/tour/tour.h"

namespace {

// Durations are in handler calls of 2 ms; each note is followed by a short silent gap (a
// tone above hearing), so that repeated notes are heard as two.
struct Note {
    int freq_hz;
    int calls;
};
constexpr int kC = 262, kD = 294, kE = 330, kF = 349, kG = 392, kA = 440;
constexpr int kQuarter = 180, kHalf = 380;
constexpr int kGapHz = kSilentNote;  // above hearing
constexpr int16_t kGapCalls = 20;

constexpr Note kTune[] = {
    {kC, kQuarter}, {kC, kQuarter}, {kG, kQuarter}, {kG, kQuarter}, {kA, kQuarter}, {kA, kQuarter},
    {kG, kHalf},    {kF, kQuarter}, {kF, kQuarter}, {kE, kQuarter}, {kE, kQuarter}, {kD, kQuarter},
    {kD, kQuarter}, {kC, kHalf},    {kG, kQuarter}, {kG, kQuarter}, {kF, kQuarter}, {kF, kQuarter},
    {kE, kQuarter}, {kE, kQuarter}, {kD, kHalf},    {kG, kQuarter}, {kG, kQuarter}, {kF, kQuarter},
    {kF, kQuarter}, {kE, kQuarter}, {kE, kQuarter}, {kD, kHalf},    {kC, kQuarter}, {kC, kQuarter},
    {kG, kQuarter}, {kG, kQuarter}, {kA, kQuarter}, {kA, kQuarter}, {kG, kHalf},    {kF, kQuarter},
    {kF, kQuarter}, {kE, kQuarter}, {kE, kQuarter}, {kD, kQuarter}, {kD, kQuarter}, {kC, kHalf},
};
constexpr int kNotes = static_cast<int>(std::size(kTune));

constexpr float kSlowest = 3.0f;
constexpr float kFastest = 0.25f;

SoundQ* music = nullptr;  // the program's queue, installed while the tour runs
bool playing = false;
int first_note = 0;  // the tune's note that the queue's entry 1 holds

// Queues the tune from note `from` on, behind one silent note.
void queue_from(int from) {
    empty_sound_queue();
    first_note = from;
    for (int i = from; i < kNotes; ++i) {
        music->play(kTune[i].freq_hz, kTune[i].calls);
        music->play(kGapHz, kGapCalls);
    }
    playing = true;
}

// The note that sounds now (entry 0 is the silent note that emptying the queue leaves).
int current_note() {
    disable();
    const int16_t entry = backindex;
    enable();
    return std::min(kNotes - 1, first_note + std::max(0, entry - 2) / 2);
}

void change_speed(float factor, const char* word) {
    const float speed = std::clamp(music->speed * factor, kFastest, kSlowest);
    music->adjust_speed(speed);
    if (playing) queue_from(current_note());
    status(tour_text("The tune plays %s (%.2f times as long a note)."), word,
           static_cast<double>(speed));
}

}  // namespace

void init_tune(SoundQ& queue) {
    music = &queue;
    playing = false;
    first_note = 0;
}

void play_tune() {
    queue_from(0);
    status("%s", tour_text("The tune plays in the background. Try dragging the window."));
}

void stop_tune() {
    empty_sound_queue();
    playing = false;
    status("%s", tour_text("The tune stops after the note that sounds."));
}

void tune_faster() {
    change_speed(0.75f, tour_text("faster"));
}

void tune_slower() {
    change_speed(1.0f / 0.75f, tour_text("slower"));
}

void keep_tune_going(bool loop) {
    if (!playing) return;
    disable();
    const int16_t waiting = sound_in_queue;
    enable();
    if (waiting) return;
    if (loop) {
        queue_from(0);
    } else {
        playing = false;
        status("%s", tour_text("The tune has ended."));
    }
}

void end_tune() {
    stop_tune();
    nosound();
}
