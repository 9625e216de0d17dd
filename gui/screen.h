// Graphics modes and the vertical retrace.
#pragma once

#include <cstdint>

// 1 once any mode operation has called initgraph; never cleared.
extern int16_t graphics_initialized;

// Selects a graphics mode with its driver registered from memory, then resets the mouse.
class Screen {
  public:
    int VGA_480_16();   // 640 x 480, 16 colours
    int VGA_350_16();   // 640 x 350, 16 colours
    int VGA_200_16();   // 640 x 200, 16 colours
    int VGA_200_256();  // 320 x 200, 256 colours
    void fill(int color);
    // Detection function handed to installuserdriver for the 256-colour driver.
    static int alwayszero();
};

// The one Screen object.
extern Screen screen;

// Polls the VGA input status register (port 0x3DA) until vertical retrace (bit 3) is on.
void wait_for_retrace();
