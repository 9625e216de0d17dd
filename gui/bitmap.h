// Bitmap: a free-standing picture of any size.
#pragma once

#include <cstdint>

#include "gui/point.h"

// A picture captured from the screen or loaded from a bitmap file (one image block, named in
// full), drawn at (x, y) with any raster operation, hit-tested, with its own click counting.
// A bitmap file that is short or damaged loads as a placeholder (grey with a dark cross) and
// one line on standard error; a file that cannot be opened leaves no picture.
class Bitmap : public Point {
  public:
    int16_t x_extent;     // width - 1 after capture; the first header word after load
    int16_t y_extent;     // height - 1 after capture; the second header word after load
    uint16_t image_size;  // bytes of `image`
    void* image;          // the image block, owned; null when there is no picture
    int16_t shown;        // 1 after a show operation, 0 after hide and init
    int16_t clicks;       // presses counted for click detection
    uint32_t last_click;  // tick count of the last counted press or reset of the count

    Bitmap();
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    void init(int x, int y);
    void load(const char* filename);
    // Writes the block; a file that cannot be opened is not created (one line on standard
    // error) and the picture stays in memory either way.
    void save(const char* filename);
    // 1 on success; 0 when the block would pass 64 KB or no memory could be had.
    int capture(int left, int top, int right, int bottom);
    void show_XOR();
    void show_COPY();
    void show_AND();
    void show_NOT();
    void show_OR();
    // Draws the picture again with XOR: undoes show_XOR exactly.
    void hide();
    void moveto(int x, int y);
    void changexy(int x, int y);
    int is_shown();
    int xsize();
    int ysize();
    int bitmapx();
    int bitmapy();
    // Pointer strictly inside: the outermost columns and rows do not count.
    int hit();
    // 1 while the pointer is over the picture; counts a press there (waiting for release).
    // Presses no more than 9 ticks apart add up.
    int clicked();
    int LBSCLK();
    // 1 once two presses have added up; the count starts again.
    int LBDCLK();
};
