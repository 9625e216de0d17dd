// The number selection box and the three option dialogs built on it.
#include "app/sumbuddy.h"

namespace {

// Three icons 35 pixels apart must fit on the screen.
constexpr int kIconSpacing = 35;
// 640 - 3 * 35 = 535 is the furthest right that the first of the three icons may start.
constexpr int kRightmostIconColumn = 640 - 3 * kIconSpacing;

// Both min and max can be reached, and header is the text shown above the number.
struct OptionDialog {
    int16_t x, y, width, height;
    const char* header;
    int16_t min, max;
};

// Edits a copy of the setting and stores it when OK ends the box, as there is no way to cancel.
// The text state is restored before redraw_blank, which saves into the same old and oldcolor. The
// box outlives that call, so its destructor sets the pointer's shape and bounds last.
void run_option_dialog(const OptionDialog& dialog, int16_t* setting) {
    NumberSelectionBox box(dialog.x, dialog.y, dialog.width, dialog.height);
    gettextsettings(&old);
    oldcolor = static_cast<int16_t>(getcolor());
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(BLACK);
    box.showheader(dialog.x + 5, 50, *setting, dialog.header);
    *setting = static_cast<int16_t>(box.run(dialog.min, dialog.max, *setting, dialog.header));
    settextjustify(old.horiz, old.vert);
    settextstyle(old.font, old.direction, old.charsize);
    setcolor(oldcolor);
    redraw_blank();
}  // the box goes: the pointer is free again

}  // namespace

// Confines the pointer and places the controls, but draws nothing; showheader does the drawing.
NumberSelectionBox::NumberSelectionBox(int x, int y, int w, int h)
    : left(static_cast<int16_t>(x)),
      right(static_cast<int16_t>(x + w)),
      top(static_cast<int16_t>(y)),
      bottom(static_cast<int16_t>(y + h)) {
    the_mouse.unarm();
    // Given a place just above the box, the driver puts the pointer on its top edge.
    the_mouse.position(x + 55, y - 5);
    the_mouse.set_ver_bounds(y, y + h);
    the_mouse.set_hor_bounds(x, x + w);
    the_mouse.changeto(4);
    bevel.init(x, y, w, h, 1);

    // Centres the row of icons, 52 being about half of its 105 pixels. For the box at x = 230 with
    // width 135 this gives 230 + 67 - 52 = 245, so the icons start at 245, 280 and 315.
    int ix = x + w / 2 - 52;
    if (ix < 1)
        ix = 1;
    else if (ix > kRightmostIconColumn)
        ix = kRightmostIconColumn;
    minus.init(ix, bottom - 40, "minus");
    ok.init(ix + kIconSpacing, bottom - 40, "ok");
    plus.init(ix + 2 * kIconSpacing, bottom - 40, "plus");
    the_mouse.arm();
}

// Gives back the same bounds and pointer shape that init_mouse sets.
NumberSelectionBox::~NumberSelectionBox() {
    the_mouse.unarm();
    the_mouse.set_hor_bounds(10, getmaxx() - 10);
    the_mouse.set_ver_bounds(0, getmaxy() - 10);
    the_mouse.changeto(12);
    the_mouse.arm();
}

// Redraws the whole box for every new value. The bevel comes first because the icons and texts lie
// on top of it.
void NumberSelectionBox::showheader(int x, int y, int value, const char* text) {
    the_mouse.unarm();
    bevel.show();
    plus.show();
    ok.show();
    minus.show();
    gprintxy(x, y, "%s", text);
    gprintxy(left + (right - left) / 2, y + 8, "%d", value);
    the_mouse.arm();
}

// Each press moves the value by one, because the loop waits for the release before going on. At a
// bound the matching button does nothing: with max 12, plus is ignored at 12.
int NumberSelectionBox::run(int min, int max, int value, const char* text) {
    bool done = false;
    showheader(left + 5, 50, value, text);
    while (!done) {
        if (!the_mouse.LBP()) continue;
        if (ok.hit()) {
            ok.choose();
            while (the_mouse.LBP()) {
            }
            done = true;
            ok.show();
        }
        if (plus.hit() && value < max) {
            plus.choose();
            while (the_mouse.LBP()) {
            }
            ++value;
            showheader(left + 5, 50, value, text);
        } else if (minus.hit() && value > min) {
            minus.choose();
            while (the_mouse.LBP()) {
            }
            --value;
            showheader(left + 5, 50, value, text);
        }
    }
    return value;
}

void set_num_cards() {
    // TRANSLATORS: the header of the dialog for the number of cards: at most 15 characters.
    run_option_dialog({230, 40, 135, 70, drawn_text("Cards Per Turn"), 1, 100}, &num_cards);
}

void set_table() {
    // TRANSLATORS: the header of the dialog for the times table to practise (the second
    // number of every card; -1 draws it at random): at most 45 characters.
    run_option_dialog(
        {130, 40, 375, 70, drawn_text("Table to Practice (Use -1 for Random Numbers)"), -1, 12},
        &table);
}

void set_max_num() {
    // TRANSLATORS: the header of the dialog for the highest number the cards use: at most 21
    // characters.
    run_option_dialog({230, 40, 180, 70, drawn_text("Highest Random Number"), 9, 12}, &max_num);
}
