// Pull-down menus: a list that tracks the pointer while the left button is held, and the
// label in the menu bar that opens it.
//
// Press, drag, release (the list at x, y, `width` wide, 15 pixels a row):
//   pointer strictly inside a row          -> that row highlighted (two XOR writes)
//   pointer on a row boundary or the frame -> highlight stays where it was
//   pointer outside the list               -> highlight stays where it was
//   release strictly inside the list       -> the last highlighted row (11 if none)
//   release on the frame or outside        -> 11
#include <cstring>

#include "bgi/graphics.h"
#include "gui/gui.h"
#include "heap/alloc.h"

namespace {

constexpr int row_height = 15;
constexpr int highlight_rows = 10;
constexpr int no_choice = 11;
constexpr int max_items = 79;  // entries 1..79 of the 80-entry item table

// The highlight bar: a solid white block 99 x 14, made where it is not seen.
constexpr int bar_left = 10;
constexpr int bar_top = 10;
constexpr int bar_right = 108;
constexpr int bar_bottom = 23;

void wait_for_left_release() {
    while (the_mouse.LBP()) {
    }
}

}  // namespace

Gmenu::Gmenu()
    : shown(0),
      x(0),
      y(0),
      width(0),
      height(0),
      count(0),
      items{},
      choice(no_choice),
      highlight_x(0),
      highlight_y(0),
      saved_under(nullptr),
      highlight_bar(nullptr) {}

Gmenu::~Gmenu() {}

void Gmenu::init(int new_x, int new_y, int new_count, const char new_items[][10]) {
    if (new_count < 0) new_count = 0;
    if (new_count > max_items) new_count = max_items;
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
    width = 100;
    height = static_cast<int16_t>(row_height * new_count);
    count = static_cast<int16_t>(new_count);
    for (int n = 1; n <= count; ++n) {
        std::memcpy(items[n], new_items[n], sizeof items[n]);
        items[n][sizeof items[n] - 1] = '\0';
    }
    choice = no_choice;
    shown = 0;
    saved_under = nullptr;
    highlight_bar = nullptr;
}

int Gmenu::show() {
    shown = 1;
    bool highlighted = false;

    // The bar is drawn on the page that is never displayed. The 320-wide mode has no second
    // page, so there it is drawn on the screen and what it covered is put straight back.
    setactivepage(1);
    uint16_t bar_bytes = imagesize(bar_left, bar_top, bar_right, bar_bottom);
    bool one_page = getmaxx() == 319;
    void* covered = nullptr;
    if (one_page) {
        the_mouse.hide();
        covered = farmalloc(bar_bytes);
        if (covered != nullptr) getimage(bar_left, bar_top, bar_right, bar_bottom, covered);
    }
    if (!one_page || covered != nullptr) {
        setfillstyle(SOLID_FILL, WHITE);
        bar(bar_left, bar_top, bar_right, bar_bottom);
        highlight_bar = farmalloc(bar_bytes);
        if (highlight_bar != nullptr) {
            getimage(bar_left, bar_top, bar_right, bar_bottom, highlight_bar);
        }
    }
    if (covered != nullptr) {
        putimage(bar_left, bar_top, covered, COPY_PUT);
        farfree(covered);
    }
    if (one_page) the_mouse.show();
    setactivepage(0);

    int right = x + width;
    int bottom = y + height;
    uint16_t under_bytes = imagesize(x, y, right + 10, bottom + 10);
    saved_under = under_bytes != 0 && highlight_bar != nullptr ? farmalloc(under_bytes) : nullptr;
    if (saved_under == nullptr) {
        // Without both buffers the list cannot be put back: leave the screen alone.
        if (highlight_bar != nullptr) farfree(highlight_bar);
        highlight_bar = nullptr;
        wait_for_left_release();
        return no_choice;
    }

    the_mouse.hide();
    getimage(x, y, right + 10, bottom + 10, saved_under);
    setfillstyle(SOLID_FILL, DARKGRAY);
    wait_for_retrace();
    bar(x + 10, y + 10, right + 10, bottom + 10);
    setfillstyle(SOLID_FILL, WHITE);
    bar(x, y, right, bottom);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(BLACK);
    rectangle(x, y, right, bottom);
    setcolor(BLACK);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    for (int n = 1; n <= count; ++n) outtextxy(x + 5, y + row_height * (n - 1) + 4, items[n]);
    highlight_x = highlight_y = 0;
    the_mouse.show();

    while (the_mouse.LBP()) {
        int mx = the_mouse.mousex();
        int my = the_mouse.mousey();
        if (!the_mouse.LBP()) break;
        if (!(x < mx && mx < right && y < my && my < bottom)) continue;
        int row = 0;
        for (int k = 1; k <= highlight_rows; ++k) {
            if (y + row_height * (k - 1) < my && my < y + row_height * k) {
                row = k;
                break;
            }
        }
        if (row == 0 || row == choice) continue;
        the_mouse.hide();
        if (highlighted) putimage(highlight_x, highlight_y, highlight_bar, XOR_PUT);
        int row_top = y + row_height * (row - 1) + 1;
        putimage(x + 1, row_top, highlight_bar, XOR_PUT);
        highlight_x = static_cast<int16_t>(x + 1);
        highlight_y = static_cast<int16_t>(row_top);
        choice = static_cast<int16_t>(row);
        highlighted = true;
        the_mouse.show();
    }

    int mx = the_mouse.mousex();
    int my = the_mouse.mousey();
    if (x < mx && mx < right && y < my && my < bottom) return choice;
    return no_choice;
}

void Gmenu::hide() {
    shown = 0;
    the_mouse.hide();
    wait_for_retrace();
    if (saved_under != nullptr) putimage(x, y, saved_under, COPY_PUT);
    if (saved_under != nullptr) farfree(saved_under);
    if (highlight_bar != nullptr) farfree(highlight_bar);
    saved_under = nullptr;
    highlight_bar = nullptr;
    choice = no_choice;
    the_mouse.show();
}

int Gmenu::isshown() {
    return shown;
}

Gmenubutton::Gmenubutton()
    : up(0),
      x(0),
      y(0),
      text_color(0),
      fill_color(0),
      pressed_text_color(0),
      pressed_fill_color(0),
      label{} {}

Gmenubutton::~Gmenubutton() {}

void Gmenubutton::init(int new_x, int new_y, int new_text_color, int new_fill_color,
                       int new_pressed_text_color, int new_pressed_fill_color,
                       const char* new_label) {
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
    text_color = static_cast<int16_t>(new_text_color);
    fill_color = static_cast<int16_t>(new_fill_color);
    pressed_text_color = static_cast<int16_t>(new_pressed_text_color);
    pressed_fill_color = static_cast<int16_t>(new_pressed_fill_color);
    up = 1;
    std::strncpy(label, new_label, sizeof label - 1);
    label[sizeof label - 1] = '\0';
    show();
}

namespace {

void draw_menubutton(const Gmenubutton& b, int text_color, int fill_color) {
    setfillstyle(SOLID_FILL, fill_color);
    wait_for_retrace();
    the_mouse.hide();
    bar(b.x, b.y, b.x + textwidth(b.label) + 8, b.y + 10);
    setcolor(text_color);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(b.x + 4, b.y + 2, b.label);
}

}  // namespace

void Gmenubutton::show() {
    draw_menubutton(*this, text_color, fill_color);
    up = 1;
    the_mouse.show();
}

void Gmenubutton::press() {
    draw_menubutton(*this, pressed_text_color, pressed_fill_color);
    up = 0;
    the_mouse.show();
}

int Gmenubutton::hit() {
    int mx = the_mouse.mousex();
    int my = the_mouse.mousey();
    return x <= mx && mx <= x + textwidth(label) + 8 && y <= my && my <= y + 10;
}
