// Colour swatches and the close box drawn from them. Neither hides the mouse cursor; the
// caller does that around show.
#include "bgi/graphics.h"
#include "gui/gui.h"

Colorbutton::Colorbutton() : fill_color(0), width(0), height(0) {}

void Colorbutton::init(int new_x, int new_y, int new_width, int new_height, int new_fill_color) {
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
    width = static_cast<int16_t>(new_width);
    height = static_cast<int16_t>(new_height);
    fill_color = static_cast<int16_t>(new_fill_color);
}

void Colorbutton::show(int frame_color) {
    setcolor(frame_color);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    rectangle(x - 1, y - 1, x + width, y + height);
    setfillstyle(SOLID_FILL, fill_color);
    bar(x, y, x + width - 1, y + height - 1);
}

int Colorbutton::getcolor() {
    return fill_color;
}

int Colorbutton::hit() {
    int16_t px = static_cast<int16_t>(the_mouse.mousex());
    int16_t py = static_cast<int16_t>(the_mouse.mousey());
    return x <= px && px <= x + width - 1 && y <= py && py <= y + height - 1 ? 1 : 0;
}

int Colorbutton::clicked() {
    if (!the_mouse.LBP()) return 0;
    int on_fill = hit();
    while (the_mouse.LBP()) {
    }
    return on_fill;
}

void Closebutton::show() {
    setcolor(BLACK);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    wait_for_retrace();
    rectangle(x - 1, y - 1, x + width, y + height);
    // The closely spaced dots: what a close box has always looked like here.
    setfillstyle(CLOSE_DOT_FILL, fill_color);
    bar(x, y, x + width - 1, y + height - 1);
}
