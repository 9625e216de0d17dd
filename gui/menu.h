// Pull-down menus and their buttons in the menu bar.
#pragma once

#include <cstdint>

// A list of up to ten items that tracks the pointer while the left button is held.
class Gmenu {
  public:
    int16_t shown;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    int16_t count;
    char items[80][10];
    int16_t choice;  // highlighted item 1-10, 11 for none
    int16_t highlight_x;
    int16_t highlight_y;
    void* saved_under;
    void* highlight_bar;

    Gmenu();
    ~Gmenu();
    // Entries 1..count of `items` are copied (entry 0 is ignored).
    void init(int x, int y, int count, const char items[][10]);
    // Draws the list and tracks until release: the item released on, or 11.
    int show();
    void hide();
    int isshown();
};

// The label on a coloured strip in the menu bar.
class Gmenubutton {
  public:
    int16_t up;
    int16_t x;
    int16_t y;
    int16_t text_color;
    int16_t fill_color;
    int16_t pressed_text_color;
    int16_t pressed_fill_color;
    char label[20];

    Gmenubutton();
    ~Gmenubutton();
    // Stores everything, then draws the button up.
    void init(int x, int y, int text_color, int fill_color, int pressed_text_color,
              int pressed_fill_color, const char* label);
    void show();
    void press();
    int hit();
};
