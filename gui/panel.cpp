// Panel: a light-grey surface with a raised or sunk edge. Bevel: a raised panel with a sunk
// one set four pixels inside it. Neither hides the mouse cursor; callers do that.
#include "bgi/graphics.h"
#include "gui/gui.h"

Panel::Panel() : width(0), height(0), raised(0), thin(0) {}

Panel::~Panel() {}

void Panel::init(int new_x, int new_y, int new_width, int new_height, int new_raised,
                 int new_thin) {
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
    width = static_cast<int16_t>(new_width);
    height = static_cast<int16_t>(new_height);
    raised = static_cast<int16_t>(new_raised);
    thin = static_cast<int16_t>(new_thin);
}

void Panel::show() {
    int top_left = raised ? WHITE : DARKGRAY;
    int bottom_right = raised ? DARKGRAY : WHITE;
    int right = x + width;
    int bottom = y + height;
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    wait_for_retrace();
    bar(x, y, right, bottom);
    if (thin) {
        setcolor(top_left);
        moveto(right, y);
        lineto(x, y);
        lineto(x, bottom);
        setcolor(bottom_right);
        moveto(x, bottom);
        lineto(right, bottom);
        lineto(right, y);
    } else {
        // Drawn second, the bottom-right outline owns the four pixels both outlines touch.
        setcolor(top_left);
        moveto(x, y);
        lineto(right, y);
        lineto(right - 1, y + 1);
        lineto(x + 1, y + 1);
        lineto(x + 1, bottom - 1);
        lineto(x, bottom);
        lineto(x, y);
        setcolor(bottom_right);
        moveto(right, bottom);
        lineto(x, bottom);
        lineto(x + 1, bottom - 1);
        lineto(right - 1, bottom - 1);
        lineto(right - 1, y + 1);
        lineto(right, y);
        lineto(right, bottom);
    }
}

Bevel::Bevel() {}

void Bevel::show() {
    outer.show();
    inner.show();
}

Bevel::~Bevel() {}

void Bevel::init(int new_x, int new_y, int new_width, int new_height, int new_thin) {
    outer.init(new_x, new_y, new_width, new_height, 1, new_thin);
    inner.init(new_x + 4, new_y + 4, new_width - 8, new_height - 8, 0, new_thin);
}
