// Colour swatches and the close box.
#pragma once

#include <cstdint>

#include "gui/point.h"

// A flat rectangle of one colour in a one-pixel frame. The fill covers columns x to
// x + width - 1 and rows y to y + height - 1; the frame lies one pixel outside it.
class Colorbutton : public Point {
  public:
    int16_t fill_color;
    int16_t width;
    int16_t height;

    Colorbutton();
    // x and y are stored as given (not through setloc). Draws nothing.
    void init(int x, int y, int width, int height, int fill_color);
    // Frame in `frame_color`, then the solid fill. Leaves the mouse cursor alone.
    void show(int frame_color);
    int getcolor();
    // 1 with the pointer on the fill, both ends included.
    int hit();
    // 0 at once with the left button up; otherwise waits for the release and says whether
    // the button went down on the fill.
    int clicked();
};

// The close box of a window: a black frame around a dotted fill, drawn at the retrace.
class Closebutton : public Colorbutton {
  public:
    void show();
};
