// Icon, the framed picture read from its picture file, and Acticon, the animated icon.
#pragma once

#include <cstdint>

#include "gui/point.h"

// A 32 x 32 picture (20 x 16 in the 320-wide mode) in a black frame, read from name.icn.
// A picture file that cannot be read gives a grey placeholder with a dark cross, and one
// line on standard error.
class Icon : public Point {
  public:
    int16_t pressed;
    void* picture;

    Icon();
    ~Icon();
    Icon(const Icon&) = delete;
    Icon& operator=(const Icon&) = delete;
    void init(int x, int y, const char* name);
    void show();
    void choose();
    int hit();
    int clicked();
    int ispressed();
};

// Up to 32 frames of 32 x 32 from one picture file, shown one by one or animated.
class Acticon : public Icon {
  public:
    void* frames[32];
    int16_t chosen;
    int16_t last_frame;

    Acticon();
    ~Acticon();
    void init(int x, int y, const char* name);
    void show(int n);
    void choose();
    int ispressed();
    void animate(int delay);
    void backforth(int delay);
};

// The animation state, shared by every Acticon of the program.
extern int16_t animate_started;
extern uint32_t animate_time;
extern int16_t animate_frame;
extern int16_t backforth_started;
extern uint32_t backforth_time;
extern int16_t backforth_frame;
extern int16_t backforth_forward;
