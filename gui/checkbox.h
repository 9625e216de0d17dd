// Check boxes and radio buttons.
#pragma once

#include <cstdint>

#include "gui/point.h"

// A sunk 11 x 11 square with its label to the right; a black cross when checked. It never
// toggles itself: the caller tests hit and calls check or uncheck.
class Gcheckbox : public Point {
  public:
    int16_t checked;
    char* label;    // the box's own copy, from the heap
    int16_t width;  // covers columns x .. x + width and rows y .. y + 10

    Gcheckbox();
    ~Gcheckbox();
    Gcheckbox(const Gcheckbox&) = delete;
    Gcheckbox& operator=(const Gcheckbox&) = delete;
    void init(int x, int y, const char* label);
    void show();  // redraws the cross when checked
    void check();
    void uncheck();
    int is_checked();
    int hit();
};

// The same control drawn as a ring with a dark-grey dot when checked. It has no link to
// other radio buttons, and show never draws the dot.
class Gradio : public Gcheckbox {
  public:
    void show();
    void check();
    void uncheck();
};
