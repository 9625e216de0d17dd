// Panel and Bevel: light-grey rectangles with raised or sunk edges.
#pragma once

#include <cstdint>

#include "gui/point.h"

// A light-grey rectangle with a raised or sunk edge, one or two pixels wide.
class Panel : public Point {
  public:
    int16_t width;
    int16_t height;
    int16_t raised;
    int16_t thin;

    Panel();
    ~Panel();
    void init(int x, int y, int width, int height, int raised, int thin);
    virtual void show();
};

// A raised panel with a sunk one four pixels inside it.
class Bevel : public Point {
  public:
    Panel outer;
    Panel inner;

    Bevel();
    virtual void show();
    virtual ~Bevel();
    void init(int x, int y, int width, int height, int thin);
};
