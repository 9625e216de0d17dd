// The mouse cursor, through the mouse driver (interrupt 0x33).
#pragma once

#include <cstdint>

// 16 shapes of 34 words: 16 screen-mask rows, 16 cursor-mask rows (bit 15 leftmost),
// then the hot spot column and row. Shape n (1-16) is row n - 1.
extern const uint16_t cursor_shapes[16][34];

// No constructor: the one object, the_mouse, is all zero at load.
class Mcursor {
  public:
    int16_t shown;          // 1 while this object has the cursor shown
    int16_t current_shape;  // last shape given to changeto, 0 before any
    int16_t x;              // from the last status read (halved in the 320-wide mode)
    int16_t y;
    int16_t reg_ax;  // register block of the next/last driver call
    int16_t reg_bx;
    int16_t reg_cx;
    int16_t reg_dx;
    int16_t buttons;      // bit 0 left, bit 1 right
    int16_t click_count;  // left-button presses in the current click series
    uint32_t click_time;  // tick count at the start of the current click series
    int16_t disarmed;     // 1 while show is refused

    void mouse_interrupt();  // int 0x33 with reg_ax..reg_dx, AX..DX copied back
    int init();              // driver reset; -1 when a driver answered, else 0
    void show();
    void hide();
    void get_status();
    void position(int x, int y);
    void set_hor_bounds(int min, int max);
    void set_ver_bounds(int min, int max);
    void changeto(int n);
    void conditional_off(int x1, int y1, int x2, int y2);
    int mousex();
    int mx();
    int mousey();
    int my();
    int RBP();
    int LBP();
    int LBDCLK();
    int getcurrent();
    void arm();
    void unarm();
};

extern Mcursor the_mouse;
