// The root of the widget family: a coloured pixel placed relative to the viewport that was
// current when it was made.
#include "bgi/graphics.h"
#include "gui/gui.h"

// Position and colour start at 0 so that an unplaced widget never reads indeterminate values.
Point::Point() : x(0), y(0), color(0) {
    getviewsettings(&viewport);
}

void Point::draw() {
    putpixel(x, y, color);
}

void Point::setloc(int new_x, int new_y) {
    x = static_cast<int16_t>(new_x + viewport.left);
    y = static_cast<int16_t>(new_y + viewport.top);
}

void Point::erase() {}

void Point::create(int new_x, int new_y, int new_color) {
    setloc(new_x, new_y);
    color = static_cast<int16_t>(new_color);
}

void Point::move(int new_x, int new_y) {
    erase();
    setloc(new_x, new_y);
}

void Point::restoreviewport() {
    setviewport(viewport.left, viewport.top, viewport.right, viewport.bottom, viewport.clip);
}

void Point::Setcolor(int new_color) {
    color = static_cast<int16_t>(new_color);
}

int Point::Getcolor() {
    return color;
}

// The stored position already carries the viewport origin: it is returned as it stands.
int Point::Getx() {
    return x;
}

int Point::Gety() {
    return y;
}
