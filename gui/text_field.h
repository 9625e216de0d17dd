// Gstring: the one-line text entry field.
#pragma once

#include <cstdint>

// A text field in a sunk frame with a blinking caret, driven by polling: input() blinks
// the caret and handles at most one key; the get_*input loops repeat it until an ending
// key (or the left button) and leave flags saying which. Not a Point.
class Gstring {
  public:
    int16_t x;           // left edge of the text
    int16_t y;           // vertical centre line of the text
    int16_t insert_pos;  // x + the index the next character goes before
    int16_t width;       // capacity x textwidth("x") + 2
    int16_t uppercase;   // exactly 1: a-z are stored as A-Z
    char text[82];
    int16_t shown;
    int16_t escape_hit;
    int16_t return_hit;
    int16_t tab_hit;  // no key sets it; 0 from construction
    int16_t uparrow_hit;
    int16_t dnarrow_hit;
    int16_t text_color;
    int16_t fill_color;
    int16_t caret_x;
    int16_t caret_on;  // 1 while the caret counts as drawn

    // The caret's clock, one for every field: the caret changes every 5 ticks.
    static uint8_t blink_started;
    static uint32_t blink_time;

    Gstring();
    ~Gstring();
    // An empty field for n characters (at most 81) at the current text size.
    void init(int x, int y, int n, int upper);
    // Empty again, colours back to black on light grey, not shown; place and size stay.
    void reset();
    // The text (cut to the capacity) for the next show; draws nothing.
    void preset(const char* s);
    char* getstring();
    void setincolors(int text, int fill);
    void show();
    int isshown();
    // 1 with the pointer inside the frame (all four borders outside).
    int hit();
    void input();
    void get_input();             // until Enter or Escape
    void get_form_input();        // until Enter, Escape, Up or Down
    void get_form_mouse_input();  // ... or the left button
    int returnhit();
    int escapehit();
    int uparrowhit();
    int dnarrowhit();
    int tabhit();
    void showcurs();
    void hidecurs();
    void check_for_blink();
};
