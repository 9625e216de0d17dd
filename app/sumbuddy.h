// The drill: its global objects and settings, and every function of the program.
//
// Coordinates are pixels of the 640 x 480 16-colour mode; the program works in it
// throughout. Integers that the program keeps are 16-bit, as on the machine it was made for.
#pragma once

#include <cstdint>
#include <ctime>

#include "bgi/graphics.h"
#include "gui/gui.h"
#include "gui/translation.h"

// ---- Texts in the language in force ------------------------------------------------------

// The drill's text domain: its catalogs are po/sumbuddy/<language>.po.
inline constexpr const char* kTextDomain = "sumbuddy";
// A text the screen draws, in the code page in force (the text itself in English).
inline const char* drawn_text(const char* text) {
    return toolkit::tr_drawn(kTextDomain, text);
}
inline const char* drawn_text_in(const char* context, const char* text) {
    return toolkit::tr_drawn(kTextDomain, context, text);
}
// A message for standard error, in UTF-8.
inline const char* message_text(const char* text) {
    return toolkit::tr(kTextDomain, text);
}
// Marks a text for the catalogs where it is looked up later.
#define N_(text) text

// ---- Global objects, in the order they are constructed -------------------------------

extern Screen screen;
extern char filemenuarray[80][10];    // rows 1-6 filled by init_menu; row 0 stays empty
extern char optionmenuarray[80][10];  // rows 1-3 filled by init_menu
extern Gmenu filemenu;
extern Gmenu optionmenu;
extern Gmenubutton filemenubutton;
extern Gmenubutton optionmenubutton;
extern Icon icons[10];  // the digit keys; index = digit

// ---- Settings (the dialogs' ranges in brackets) ---------------------------------------

extern int16_t num_cards;  // cards in one drill [1, 100]; 5 from main
extern int16_t max_num;    // highest random operand [9, 12]; 12 from main
extern int16_t table;      // second operand to practise [-1, 12]; -1 = random

// ---- Saved text state and score -------------------------------------------------------

extern textsettingstype old;  // text settings saved by a screen area that changes them
extern int16_t oldcolor;      // drawing colour saved together with old
extern int16_t total_right;   // right answers in the current drill

// ---- Texts and picture names ----------------------------------------------------------

extern const char numbers[13][3];  // " 0" ... " 9", "10", "11", "12"
extern const char digits[10][2];   // "0" ... "9"
extern const char icon_names[10][6];
extern Icon launchadd;
extern Icon launchsub;
extern Icon launchmult;
extern Icon launchdiv;
extern const char launchnames[4][9];

// Random numbers: random(), randomize() and the generator under them are the toolkit's
// (gui/gui.h), shared with its sound queue.

// ---- Program entry and main screen ----------------------------------------------------

// The whole program: start-up, the main loop until File, Exit, and closegraph. Returns 0.
int sumbuddy_main();
void init_screen();
void init_mouse();
void init_menu();
void init_icons();
void redraw_blank();

// ---- The flash card -------------------------------------------------------------------

void setup_card();
void shutdown_card();
// The digit whose icon was clicked, or -1 when the press was not on a digit icon.
int get_icon_hit();
// What get_answer took last: the digits as clicked, and when the last one was pressed (on
// the host clock).
struct AnswerTaken {
    char digits[4];
    uint64_t last_press_us;
};
extern AnswerTaken last_answer;
// Reads as many digits as `expected` has; 1 when they make `expected`, else 0.
int get_answer(int expected);

// ---- The four drills ------------------------------------------------------------------

enum class Drill : int16_t { addition, subtraction, multiplication, division };

// The operands of one card under the current settings, drawn with random().
void draw_operands(Drill drill, int16_t* a, int16_t* b);
// The answer the card asks for.
int16_t correct_result(Drill drill, int16_t a, int16_t b);
// One whole drill of num_cards cards.
void run_drill(Drill drill);
void addition();
void subtraction();
void multiplication();
void division();
// Counting circles: top != 0 for the first operand's rows; op = 1 makes the second
// operand's circles red (subtraction), 0 green (addition).
void draw_circles(int top, int count, int op);

// ---- Feedback -------------------------------------------------------------------------

// "RIGHT!" (answer_ok == 1) or "SORRY", ten tones, the score line, a second's pause.
void make_sound(int answer_ok);

// ---- Number selection box and the option dialogs ----------------------------------------

// A modal dialog that steps a number between bounds with minus and plus and ends with OK.
// While it exists the pointer is confined to it.
class NumberSelectionBox {
  public:
    int16_t left;
    int16_t right;
    int16_t top;
    int16_t bottom;
    Bevel bevel;
    Icon plus;
    Icon minus;
    Icon ok;

    NumberSelectionBox(int x, int y, int w, int h);
    ~NumberSelectionBox();
    NumberSelectionBox(const NumberSelectionBox&) = delete;
    NumberSelectionBox& operator=(const NumberSelectionBox&) = delete;

    void showheader(int x, int y, int value, const char* text);
    int run(int min, int max, int value, const char* text);
};

void set_num_cards();
void set_table();
void set_max_num();
