// The OK box: a modal box with a message, OK and CANCEL.
#pragma once

#include <cstdint>

#include "gui/button.h"
#include "gui/panel.h"
#include "gui/point.h"

// A modal 201 x 61 box with a one-line message, "  OK  " and "CANCEL". show keeps the
// screen under it, waits for a click or Enter / Esc, puts the screen back and answers 1 for
// OK and 0 for CANCEL.
class OKbox : public Point {
  public:
    Button ok_button;
    Button cancel_button;
    Panel panel;
    char text[90];  // at most 89 characters: a longer message is cut
    void* saved;
    int16_t answer;  // 2 until answered

    OKbox();
    ~OKbox();
    OKbox(const OKbox&) = delete;
    OKbox& operator=(const OKbox&) = delete;
    void init(int x, int y, const char* message);
    int show();
};
