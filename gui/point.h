// Point: the root of the widget family. Coordinates, sizes and colours are 16-bit.
#pragma once

#include <cstdint>

#include "bgi/graphics.h"

// A coloured pixel with a position and the viewport current at construction.
class Point {
  public:
    int16_t x;
    int16_t y;
    int16_t color;
    viewporttype viewport;

    Point();
    virtual void draw();
    virtual void setloc(int x, int y);
    virtual void erase();
    void create(int x, int y, int color);
    void move(int x, int y);
    void restoreviewport();
    void Setcolor(int color);
    int Getcolor();
    int Getx();
    int Gety();
};
