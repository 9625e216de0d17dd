// Gwindow: movable, resizable windows that keep the screen under them.
#pragma once

#include <cstdint>

#include "gui/colorbutton.h"
#include "gui/point.h"

// A movable, resizable window drawn straight onto the screen: body, close box, title bar
// and a double black frame with a red dotted band. It covers columns x to x + width and
// rows y to y + height. show keeps the screen under it as an image block (in memory, or
// in the save file "<title>.w" after write_to_disk) and hide puts that back.
class Gwindow : public Point {
  public:
    Closebutton closebox;  // 15 x 15 at (x + 4, y + 4)
    int16_t width;
    int16_t height;
    int16_t extra;  // kept for the caller; no operation reads it
    int16_t body_color;
    int16_t title_color;
    int16_t titlebar_color;
    char title[48];  // also the base of the save file's name
    void* saved;     // the screen under the window, or null

    // Windows initialised less windows destroyed.
    static int16_t window_count;
    static int totalGwindows();

    Gwindow();
    ~Gwindow();
    Gwindow(const Gwindow&) = delete;
    Gwindow& operator=(const Gwindow&) = delete;
    // Stores everything (a title longer than 47 characters is cut) and counts the window.
    // Draws nothing.
    void init(int x, int y, int width, int height, int extra, int body_color, int title_color,
              int titlebar_color, const char* title);
    // Keeps the area under the window, then draws it. When the area cannot be kept (too
    // large for one block, or not enough memory) the bell sounds and it is drawn anyway.
    void show();
    void redraw();
    // Puts back the kept area (read from the save file when it is not in memory). With
    // nothing to put back the screen stays as it is and standard error says so.
    void hide();
    int closeboxhit();
    int sizecornerhit();
    int titlebarhit();
    // Drags the window, or its bottom-right corner, as a dotted outline until the left
    // button is released; then draws it at its new place or size.
    void move();
    void resize();
    // Moves the kept area to the save file: 1 when written, else 0 with the area kept.
    int write_to_disk();
    // Reads the kept area back from the save file: 1 when read, else 0.
    int read_from_disk();
};

// The save file's name for a title, into `name` (14 bytes, "<base>.w"). The base is the
// title cut to 11 characters, with only what a file name on the host cannot safely hold
// changed to '_': '/', '\\', control bytes and a leading '.'. An empty base becomes "_",
// and a base that starts with a DOS device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9,
// CLOCK$, in any case) followed by its end or a '.' gets a '_' after the device name
// ("PRN.txt" gives "PRN_.txt.w"). The same title always gives the same name.
void window_file_name(char* name, const char* title);
