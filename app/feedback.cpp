// Feedback after every answer: a message in a sunk panel right of the digit row, a run of
// ten tones on the speaker, the score line, and a second's pause.
#include "app/sumbuddy.h"
#include "pc/dos.h"

namespace {

constexpr int kTones = 10;
constexpr unsigned kToneMs = 40;

// Rising for a right answer, falling for a wrong one.
constexpr unsigned kRightFirstHz = 100;
constexpr int kRightStepHz = 2000;
constexpr unsigned kWrongFirstHz = 20000;
constexpr int kWrongStepHz = -2000;

void play_run(unsigned first_hz, int step_hz) {
    for (int i = 0; i < kTones; ++i) {
        sound(static_cast<unsigned>(static_cast<int>(first_hz) + step_hz * i));
        delay(kToneMs);
    }
}

}  // namespace

void make_sound(int answer_ok) {
    Panel panel;
    textsettingstype saved_text;
    gettextsettings(&saved_text);
    const int saved_color = getcolor();

    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    setfillstyle(SOLID_FILL, LIGHTGRAY);  // for both bars below
    panel.init(400, 400, 175, 35, 0, 0);
    the_mouse.unarm();
    panel.show();

    if (answer_ok == 1) {
        setcolor(GREEN);
        bar(1, 440, 640, 480);  // the old score line
        ++total_right;
        // TRANSLATORS: the score line along the bottom, in big letters: at most 26
        // characters with a score of 100.
        gprintxy(5, 478, drawn_text("Total Right: %d"), total_right);
        // TRANSLATORS: the feedback after a right answer, in big letters in a box: at most
        // 7 characters. Said to a six-year-old.
        gprintxy(405, 430, "%s", drawn_text("RIGHT!"));
        play_run(kRightFirstHz, kRightStepHz);
    } else {
        setcolor(RED);
        // TRANSLATORS: the feedback after a wrong answer, in big letters in a box: at most
        // 7 characters. Kind, not scolding: the child tries the next card.
        gprintxy(405, 430, "%s", drawn_text("SORRY"));
        play_run(kWrongFirstHz, kWrongStepHz);
    }
    nosound();
    delay(1000);

    settextjustify(saved_text.horiz, saved_text.vert);
    settextstyle(saved_text.font, saved_text.direction, saved_text.charsize);
    setcolor(saved_color);
    bar(390, 390, 585, 445);  // the panel and its message
    the_mouse.arm();
}
