// The tour's start-up, its one polling loop, and the two services every area shares: the
// status line and the OK box question.
#include "examples/tour/tour.h"

#include <cstdarg>
#include <cstdio>

#include "pc/dos.h"

namespace {

constexpr int kStatusTop = 466;
char status_line[80];

// Tour, Quit and a closed window ask the same: the notes typed into the form would be lost.
bool confirm_quit() {
    const bool yes = ask(220, 200, tour_text("Quit the tour?")) == 1;
    quit_requested();  // a close while the box was up is answered by the box
    return yes;
}

void draw_title_bar() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, getmaxx(), 10);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    setcolor(BLACK);
    gprintxy(320, 9, "Toolkit tour");
}

void init_screen_and_mouse() {
    screen.VGA_480_16();
    screen.fill(LIGHTGRAY);
    the_mouse.init();  // leaves the pointer unarmed
    the_mouse.changeto(1);
    the_mouse.position(getmaxx() / 2, getmaxy() / 2);
    the_mouse.arm();
    the_mouse.show();
}

// What a menu command does.
bool run_command(MenuCommand command) {
    switch (command) {
        case MenuCommand::about:
            ask(220, 200, tour_text("Every widget of the toolkit"));
            return true;
        case MenuCommand::quit:
            return confirm_quit();
        case MenuCommand::open_window:
            open_notes_window();
            return false;
        case MenuCommand::park_window:
            park_notes_window();
            return false;
        case MenuCommand::play:
            play_tune();
            return false;
        case MenuCommand::stop:
            stop_tune();
            return false;
        case MenuCommand::faster:
            tune_faster();
            return false;
        case MenuCommand::slower:
            tune_slower();
            return false;
        case MenuCommand::none:
            return false;
    }
    return false;
}

}  // namespace

void status(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(status_line, sizeof status_line, format, args);
    va_end(args);

    the_mouse.hide();
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(0, kStatusTop, getmaxx(), getmaxy());
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(BLUE);
    gprintxy(10, kStatusTop + 4, "%s", status_line);
    the_mouse.show();
}

const char* status_text() {
    return status_line;
}

int ask(int x, int y, const char* question) {
    flushkeys();  // keys typed before the box opened are not an answer
    OKbox box;
    box.init(x, y, question);
    return box.show();
}

int tour_main() {
    init_screen_and_mouse();
    draw_title_bar();
    init_menu_bar();
    init_controls();
    show_controls();
    init_animations();
    show_animations();
    init_picture();
    init_notes_window();
    open_notes_window();
    SoundQ music;  // the sound queue is installed from here to the end of the tour
    init_tune(music);
    take_quit_requests(1);  // closing the window asks, as Tour, Quit does
    status("%s", tour_text("Welcome! Try every control. Tour, Quit ends the tour."));

    bool done = false;
    while (!done) {
        step_animations(chosen_animation());
        keep_tune_going(loop_tune_checked());
        if (quit_requested()) {
            done = confirm_quit();
            continue;
        }
        if (!the_mouse.LBP()) continue;

        const MenuCommand command = menu_bar_press();
        if (command != MenuCommand::none) {
            done = run_command(command);
        } else if (notes_window_press() || controls_press() || picture_press()) {
            // the area that was pressed has handled it
        } else {
            while (the_mouse.LBP()) {
            }
        }
    }
    take_quit_requests(0);
    end_tune();
    closegraph();
    return 0;
}
