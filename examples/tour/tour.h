// The toolkit tour: one screen that uses every widget of the toolkit, as a small program
// would. Each area of the screen has its own file and its own few functions; tour.cpp
// puts them together in one polling loop.
//
// Screen plan (640 x 480, 16 colours):
//   title bar with the Tour, Window and Sound menus .................. y 0-10
//   left column: colour swatches, check boxes, radio buttons,
//                text buttons, picture buttons, animated icons ....... x 10-280
//   the notes window with its three text fields ...................... x 300-620
//   a picture that can be dragged and double-clicked ................. bottom left
//   a status line .................................................... y 466-479
#pragma once

#include "gui/gui.h"
#include "gui/translation.h"

// ---- texts ----------------------------------------------------------------------------
// The tour's text domain: its catalogs are po/sumbuddy-tour/<language>.po. Each of its texts
// is drawn, so each is no longer than its English one, and the layout holds in every
// language (the status line takes up to 78 characters).
inline constexpr const char* kTourDomain = "sumbuddy-tour";
inline const char* tour_text(const char* text) {
    return toolkit::tr_drawn(kTourDomain, text);
}
#define N_(text) text

// ---- tour.cpp -------------------------------------------------------------------------
// Runs the tour until Quit, or closing its window, is confirmed; 0 when it ends normally.
int tour_main();
// One line of news at the bottom of the screen (printf-style), and what it says now.
void status(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* status_text();
// Asks a yes/no question with the OK box; 1 for OK (or Enter), 0 for CANCEL (or Esc).
int ask(int x, int y, const char* question);

// ---- menu_bar.cpp ---------------------------------------------------------------------
enum class MenuCommand {
    none,
    about,
    quit,
    open_window,
    park_window,
    play,
    stop,
    faster,
    slower,
};
void init_menu_bar();
// Tracks a press on the menu bar; none when the press was elsewhere or nothing was chosen.
MenuCommand menu_bar_press();

// ---- controls.cpp ---------------------------------------------------------------------
// How the animated icons move: the radio buttons choose.
enum class Animation { slow, fast, still };
void init_controls();
void show_controls();
// Handles a press in the left column; returns true when it was there.
bool controls_press();
Animation chosen_animation();
bool loop_tune_checked();
bool capitals_checked();

// ---- animations.cpp -------------------------------------------------------------------
void init_animations();
void show_animations();
// Called on every pass of the loop: steps the icons when their time has come.
void step_animations(Animation how);

// ---- picture.cpp ----------------------------------------------------------------------
void init_picture();
// Handles a press on the picture: released elsewhere, the picture moves there; two presses
// close together turn it negative and back. True when the press was on the picture.
bool picture_press();

// ---- notes_window.cpp -----------------------------------------------------------------
void init_notes_window();
void open_notes_window();
// Asks first; true when the window was closed.
bool close_notes_window();
bool notes_window_open();
void park_notes_window();
void recolour_notes_window(int body_color);
void set_form_capitals(bool capitals);
void clear_notes_form();
// What the form's first field holds.
const char* notes_form_name();
// Handles a press on the window (close box, title bar, size corner, a text field).
bool notes_window_press();

// ---- tune.cpp -------------------------------------------------------------------------
// The tune plays through `queue`, which the caller keeps installed while the tour runs.
void init_tune(SoundQ& queue);
void play_tune();
void stop_tune();
void tune_faster();
void tune_slower();
// Called on every pass: starts the tune again when it has ended and looping is on.
void keep_tune_going(bool loop);
void end_tune();
