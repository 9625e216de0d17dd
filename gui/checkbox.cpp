// Gcheckbox: a sunk 11 x 11 square with its label to the right, crossed when checked. The
// box never toggles itself: the caller asks hit and calls check or uncheck.
#include <cstring>

#include "bgi/graphics.h"
#include "gui/gui.h"
#include "heap/alloc.h"

Gcheckbox::Gcheckbox() : checked(0), label(nullptr), width(0) {}

Gcheckbox::~Gcheckbox() {
    if (label != nullptr) farfree(label);
}

void Gcheckbox::init(int new_x, int new_y, const char* new_label) {
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
    // The old copy is freed before the new text is read, so a repeated init must not be given the
    // box's own label.
    if (label != nullptr) farfree(label);
    std::size_t bytes = std::strlen(new_label) + 1;
    label = static_cast<char*>(farmalloc(bytes));
    if (label != nullptr) std::memcpy(label, new_label, bytes);
    checked = 0;
    // The label starts 15 pixels in, so 25 leaves 10 past its end: a 40-pixel text gives width 65.
    // It is measured in the font current now, so show needs the same one.
    width = static_cast<int16_t>(textwidth(new_label) + 25);
}

void Gcheckbox::show() {
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    the_mouse.hide();
    bar(x, y, x + width, y + 10);
    // Black top and left edges, then white bottom and right ones, give the sunk look; the pen runs
    // on from corner to corner.
    moveto(x + 10, y);
    setcolor(BLACK);
    lineto(x, y);
    lineto(x, y + 10);
    setcolor(WHITE);
    lineto(x + 10, y + 10);
    lineto(x + 10, y);
    if (checked == 1) check();
    settextjustify(LEFT_TEXT, TOP_TEXT);
    // The edges leave the colour white when no cross was drawn.
    setcolor(BLACK);
    if (label != nullptr) gprintxy(x + 15, y + 2, "%s", label);
    the_mouse.show();
}

void Gcheckbox::check() {
    setcolor(BLACK);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    moveto(x + 1, y + 1);
    the_mouse.hide();
    lineto(x + 9, y + 9);
    // This stroke ends on the top and left edges, which are black already, so uncheck can clear
    // the inside alone and leave no trace of it.
    moveto(x + 9, y);
    lineto(x, y + 9);
    the_mouse.show();
    checked = 1;
}

void Gcheckbox::uncheck() {
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    the_mouse.hide();
    bar(x + 1, y + 1, x + 9, y + 9);
    the_mouse.show();
    checked = 0;
}

int Gcheckbox::is_checked() {
    return checked;
}

int Gcheckbox::hit() {
    int mx = the_mouse.mousex();
    int my = the_mouse.mousey();
    return mx >= x && mx <= x + width && my >= y && my <= y + 10;
}
