// Gradio: a check box drawn as a ring, with a dark-grey dot when checked. It knows no other
// radio button; the caller unchecks the rest of a group.
#include "bgi/graphics.h"
#include "gui/gui.h"

void Gradio::show() {
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    the_mouse.hide();
    bar(x, y, x + width, y + 10);
    // Dark upper-left half and light lower-right half: a ring pressed into the surface.
    setcolor(BLACK);
    arc(x + 5, y + 5, 45, 225, 5);
    setcolor(WHITE);
    arc(x + 5, y + 5, 225, 45, 5);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(BLACK);
    if (label != nullptr) gprintxy(x + 15, y + 2, "%s", label);
    the_mouse.show();
}

void Gradio::check() {
    the_mouse.hide();
    setfillstyle(SOLID_FILL, DARKGRAY);
    setcolor(BLACK);
    fillellipse(x + 5, y + 5, 3, 3);
    the_mouse.show();
    checked = 1;
}

void Gradio::uncheck() {
    the_mouse.hide();
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    setcolor(LIGHTGRAY);
    fillellipse(x + 5, y + 5, 3, 3);
    the_mouse.show();
    checked = 0;
}
