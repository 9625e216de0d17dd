// A picture captured from the screen: a little house drawn with the graphics library, then
// taken into a Bitmap. Press on it, carry it and let go: it moves there. Two presses close
// together turn it into its negative and back.
//
// A Bitmap can put back the screen only by drawing itself again in XOR, which restores the
// screen when it was shown with XOR too. This picture is shown with COPY (XOR would mix its
// colours with the grey below), so a second Bitmap keeps the screen under it.
#include <algorithm>

#include "examples/tour/tour.h"

namespace {

constexpr int kLeft = 150;
constexpr int kTop = 322;
constexpr int kWidth = 100;
constexpr int kHeight = 60;

Bitmap picture;
Bitmap under;  // the screen where the picture is now
bool negative = false;

void draw_house(int left, int top) {
    setfillstyle(SOLID_FILL, LIGHTBLUE);
    bar(left, top, left + kWidth - 1, top + kHeight - 1);
    setfillstyle(SOLID_FILL, GREEN);
    bar(left, top + 48, left + kWidth - 1, top + kHeight - 1);
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, YELLOW);
    fillellipse(left + 82, top + 13, 8, 8);
    setfillstyle(SOLID_FILL, RED);
    bar(left + 20, top + 26, left + 55, top + 48);
    setcolor(BROWN);
    setfillstyle(SOLID_FILL, BROWN);
    const int roof[] = {left + 16, top + 26, left + 37, top + 8, left + 59, top + 26};
    fillpoly(3, roof);
    setfillstyle(SOLID_FILL, WHITE);
    bar(left + 26, top + 31, left + 34, top + 39);
    setfillstyle(SOLID_FILL, BLACK);
    bar(left + 42, top + 34, left + 49, top + 48);
}

void caption() {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(DARKGRAY);
    the_mouse.hide();
    gprintxy(kLeft, kTop - 14, "%s", tour_text("A picture"));
    the_mouse.show();
}

void show_picture() {
    if (negative) {
        picture.show_NOT();
    } else {
        picture.show_COPY();
    }
}

// Puts the picture at (x, y), giving back the screen where it was.
void move_picture(int x, int y) {
    under.show_COPY();
    x = std::clamp(x, 0, getmaxx() - kWidth + 1);
    y = std::clamp(y, 12, 465 - kHeight);
    the_mouse.hide();
    under.capture(x, y, x + kWidth - 1, y + kHeight - 1);
    the_mouse.show();
    under.changexy(x, y);
    picture.changexy(x, y);
    show_picture();
}

}  // namespace

void init_picture() {
    negative = false;
    caption();
    the_mouse.hide();
    under.init(kLeft, kTop);
    under.capture(kLeft, kTop, kLeft + kWidth - 1, kTop + kHeight - 1);
    draw_house(kLeft, kTop);
    picture.init(kLeft, kTop);
    picture.capture(kLeft, kTop, kLeft + kWidth - 1, kTop + kHeight - 1);
    the_mouse.show();
    show_picture();
}

bool picture_press() {
    if (!picture.hit()) return false;
    const int from_x = the_mouse.mousex();
    const int from_y = the_mouse.mousey();
    // LBDCLK counts this press and waits for the release.
    if (picture.LBDCLK()) {
        negative = !negative;
        show_picture();
        status("%s", negative ? tour_text("Double click: the picture turned negative.")
                              : tour_text("Double click: the picture is itself again."));
        return true;
    }
    const int dx = the_mouse.mousex() - from_x;
    const int dy = the_mouse.mousey() - from_y;
    if (dx * dx + dy * dy > 9) {
        move_picture(picture.bitmapx() + dx, picture.bitmapy() + dy);
        status(tour_text("The picture moved to (%d, %d)."), picture.bitmapx(), picture.bitmapy());
    }
    return true;
}
