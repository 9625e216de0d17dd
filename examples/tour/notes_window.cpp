// The notes window: a Gwindow holding a small form of three text fields. Drag it by its
// title bar, resize it from its bottom-right corner, close it with its close box, open it
// again from the Window menu. Window, Park puts the screen it covers into the file NOTES.w;
// closing it then brings that screen back from the file.
//
// In the form, Up and Down move between the fields, Enter confirms, Esc leaves, and a
// press elsewhere leaves too (and does what it would do anyway).
#include <cstring>

#include "examples/tour/tour.h"

namespace {

constexpr int kFields = 3;
constexpr int kCapacity = 20;  // characters a field takes
const char* const kLabels[kFields] = {N_("Name"), N_("Town"), N_("Pet")};

Gwindow notes;
Gstring fields[kFields];
bool window_open = false;
bool parked = false;  // the screen under the window is in NOTES.w, not in memory
int body_color = WHITE;
int capitals = 0;

int field_x() {
    return notes.x + 70;
}
int field_y(int i) {
    return notes.y + 48 + 30 * i;
}

// Places the fields inside the window again, keeping what they hold.
void place_fields() {
    for (int i = 0; i < kFields; ++i) {
        char text[82];
        std::strcpy(text, fields[i].getstring());
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        fields[i].init(field_x(), field_y(i), kCapacity, capitals);
        fields[i].setincolors(BLACK, WHITE);
        fields[i].preset(text);
    }
}

// What the window shows inside its frame: the labels, the fields and a hint.
void draw_contents() {
    place_fields();
    the_mouse.hide();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setcolor(BLACK);
    for (int i = 0; i < kFields; ++i)
        gprintxy(notes.x + 14, field_y(i), "%s", tour_text(kLabels[i]));
    setcolor(DARKGRAY);
    gprintxy(notes.x + 14, notes.y + 150, "%s", tour_text("Up/Down: next field, Enter: done"));
    the_mouse.show();
    for (Gstring& field : fields) field.show();
}

void drag() {
    notes.move();  // through hide and show: the screen under the window is in memory again
    parked = false;
    draw_contents();
}

void resize() {
    notes.resize();
    parked = false;
    draw_contents();
}

void confirm_form() {
    status(tour_text("Thank you, %s from %s, and hello to %s!"), fields[0].getstring(),
           fields[1].getstring(), fields[2].getstring());
}

int field_hit() {
    for (int i = 0; i < kFields; ++i) {
        if (fields[i].hit()) return i;
    }
    return -1;
}

// Edits the form from field `i` until Enter, Esc or a press outside the fields.
void edit_form(int i) {
    while (true) {
        while (the_mouse.LBP()) {
        }
        fields[i].get_form_mouse_input();
        if (fields[i].returnhit()) {
            confirm_form();
            return;
        }
        if (fields[i].escapehit()) return;
        if (fields[i].uparrowhit()) {
            i = (i + kFields - 1) % kFields;
        } else if (fields[i].dnarrowhit()) {
            i = (i + 1) % kFields;
        } else {
            const int other = field_hit();
            if (other < 0) return;  // the press is the main loop's to handle
            i = other;
        }
    }
}

}  // namespace

void init_notes_window() {
    window_open = false;
    parked = false;
    body_color = WHITE;
    capitals = 0;
    notes.init(300, 40, 320, 170, 0, body_color, WHITE, BLUE, "NOTES");
    for (Gstring& field : fields) {
        field.init(0, 0, kCapacity, capitals);
    }
}

bool notes_window_open() {
    return window_open;
}

void open_notes_window() {
    if (window_open) {
        status("%s", tour_text("The notes window is open already."));
        return;
    }
    notes.show();
    draw_contents();
    window_open = true;
    parked = false;
}

bool close_notes_window() {
    if (!window_open) return false;
    if (ask(220, 200, tour_text("Close the notes window?")) != 1) return false;
    notes.hide();
    window_open = false;
    parked = false;
    status("%s", tour_text("Window, Open brings the notes back."));
    return true;
}

void park_notes_window() {
    if (!window_open) {
        status("%s", tour_text("Open the notes window first."));
        return;
    }
    if (parked) {
        status("%s", tour_text("The screen under the window is parked in NOTES.w already."));
    } else if (notes.write_to_disk()) {
        parked = true;
        status("%s", tour_text("The screen under the window is parked in NOTES.w."));
    } else {
        status("%s", tour_text("Could not write NOTES.w; the screen stays in memory."));
    }
}

void recolour_notes_window(int color) {
    body_color = color;
    notes.body_color = static_cast<int16_t>(color);
    if (window_open) {
        notes.redraw();
        draw_contents();
    }
}

void set_form_capitals(bool on) {
    capitals = on ? 1 : 0;
    for (Gstring& field : fields) field.uppercase = static_cast<int16_t>(capitals);
}

void clear_notes_form() {
    for (Gstring& field : fields) field.preset("");
    if (window_open) draw_contents();
}

const char* notes_form_name() {
    return fields[0].getstring();
}

bool notes_window_press() {
    if (!window_open) return false;
    if (notes.closeboxhit()) {
        if (notes.closebox.clicked()) close_notes_window();
        return true;
    }
    if (notes.titlebarhit()) {
        drag();
        return true;
    }
    if (notes.sizecornerhit()) {
        resize();
        return true;
    }
    const int i = field_hit();
    if (i >= 0) {
        edit_form(i);
        return true;
    }
    return false;
}
