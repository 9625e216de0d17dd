// Button: a push button with a text label or a picture from its button picture file.
#pragma once

#include <cstdint>

#include "gui/point.h"

// A raised light-grey push button with a text label or a 20 x 20 picture read from
// name.btn. A picture file that cannot be read gives a grey placeholder with a dark cross,
// and one line on standard error.
class Button : public Point {
  public:
    int16_t width;  // covers columns x .. x + width - 1 and rows y .. y + height - 1
    int16_t height;
    char label[40];  // at most 39 characters: a longer caption is cut
    int16_t has_picture;
    void* picture;

    Button();
    ~Button();
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;
    // Placed through setloc, relative to the viewport current now; leaves the text
    // justification at centre, centre. A picture name longer than 9 characters is cut.
    void init(int x, int y, const char* name, int picture_flag);
    void getpic(const char* name);
    virtual void show();
    virtual void press();
    // The last column and the last row are outside.
    int hit();
    // 0 at once with the left button up; else waits for the release: 1 if it went down inside.
    int pressed();
};
