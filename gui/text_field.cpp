// Gstring: a one-line text field with a blinking caret, stepped by polling.
//
// Keys, one a step (the index is where the next character goes, 0 to the capacity):
//   Enter, Escape        set their flag; nothing drawn
//   Up, Down             set their flag
//   Left, Home           index - 1 (not below 0), index 0
//   Right, End           index + 1 (not past the text), the end of the text
//   Delete, Backspace    remove the character after, before the caret; beep when none
//   any other code       inserted at the index (Tab as character 9); beep when full
// Every key but Enter and Escape ends by drawing the text again.
#include <cstring>

#include "bgi/graphics.h"
#include "gui/gui.h"
#include "pc/dos.h"

uint8_t Gstring::blink_started = 0;
uint32_t Gstring::blink_time = 0;

namespace {

// The buffer holds 81 characters and the NUL.
constexpr int most_characters = 81;
constexpr uint32_t blink_ticks = 5;

int char_width() {
    return textwidth("x");
}

int char_height() {
    return textheight("H");
}

// The number of characters the field's width holds in the current text style.
int capacity(const Gstring& field) {
    int cw = char_width();
    int n = cw > 0 ? (field.width - 2) / cw : 0;
    if (n < 0) n = 0;
    return n > most_characters ? most_characters : n;
}

int text_length(const Gstring& field) {
    return static_cast<int>(std::strlen(field.text));
}

// The insertion index, never past the end of the text.
int index_of(const Gstring& field) {
    int i = field.insert_pos - field.x;
    int len = text_length(field);
    if (i > len) i = len;
    return i < 0 ? 0 : i;
}

void set_index(Gstring& field, int i) {
    field.insert_pos = static_cast<int16_t>(field.x + i);
    field.caret_x = static_cast<int16_t>(field.x + i * char_width() - 1);
}

void fill_text_area(const Gstring& field) {
    int th = char_height();
    setfillstyle(SOLID_FILL, field.fill_color);
    bar(field.x - 2, field.y - th + 1, field.x + field.width + 2, field.y + th - 2);
}

void draw_text(const Gstring& field) {
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    wait_for_retrace();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(field.x, field.y, field.text);
}

void draw_caret(Gstring& field, bool erase) {
    viewporttype before;
    getviewsettings(&before);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(erase ? field.fill_color : field.text_color);
    // Near the field the pointer might be drawn over: keep it off the screen meanwhile.
    if (field.x - 20 < the_mouse.mousex() && the_mouse.mousex() < field.x + field.width + 20 &&
        field.y - 20 < the_mouse.mousey() && the_mouse.mousey() < field.y + 40) {
        the_mouse.hide();
    }
    int th = char_height();
    line(field.caret_x, field.y - th + 2, field.caret_x, field.y + th - 2);
    if (erase) {
        setwritemode(COPY_PUT);
        setcolor(field.text_color);
    }
    the_mouse.show();
    setviewport(before.left, before.top, before.right, before.bottom, before.clip);
}

// How a key's step ends.
enum class Ending { nothing, redraw, caret_and_redraw };

// A field that was never drawn has no caret on the screen to take away.
void erase_caret_after_loop(Gstring& field) {
    if (field.caret_on == 1 && field.shown) field.hidecurs();
}

}  // namespace

Gstring::Gstring()
    : x(0),
      y(0),
      insert_pos(0),
      width(0),
      uppercase(0),
      text{},
      shown(0),
      escape_hit(0),
      return_hit(0),
      tab_hit(0),
      uparrow_hit(0),
      dnarrow_hit(0),
      text_color(BLACK),
      fill_color(LIGHTGRAY),
      caret_x(0),
      caret_on(0) {}

Gstring::~Gstring() {}

void Gstring::init(int new_x, int new_y, int n, int upper) {
    if (n > most_characters) n = most_characters;
    if (n < 0) n = 0;
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
    insert_pos = x;
    width = static_cast<int16_t>(n * char_width() + 2);
    uppercase = static_cast<int16_t>(upper);
    reset();
}

void Gstring::reset() {
    insert_pos = x;
    text[0] = '\0';
    shown = escape_hit = return_hit = uparrow_hit = dnarrow_hit = 0;
    text_color = BLACK;
    fill_color = LIGHTGRAY;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    caret_x = static_cast<int16_t>(x - 1);
    // Counted as drawn although it is not: the first blink erases, the second shows.
    caret_on = 1;
}

void Gstring::preset(const char* s) {
    if (s == nullptr) s = "";
    std::size_t n = std::strlen(s);
    std::size_t most = static_cast<std::size_t>(capacity(*this));
    if (n > most) n = most;
    std::memcpy(text, s, n);
    text[n] = '\0';
}

char* Gstring::getstring() {
    return text;
}

void Gstring::setincolors(int new_text_color, int new_fill_color) {
    text_color = static_cast<int16_t>(new_text_color);
    fill_color = static_cast<int16_t>(new_fill_color);
}

void Gstring::show() {
    the_mouse.hide();
    int th = char_height();
    Panel frame;
    frame.init(x - 4, y - th - 1, width + 8, th + 10, 0, 1);
    frame.show();
    escape_hit = return_hit = 0;
    setcolor(text_color);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    fill_text_area(*this);
    setcolor(text_color);
    draw_text(*this);
    // The caret goes after the text, or before its last character when the field is full.
    int i = text_length(*this);
    if (i > capacity(*this) - 1) i = capacity(*this) - 1;
    set_index(*this, i < 0 ? 0 : i);
    shown = 1;
    the_mouse.show();
}

int Gstring::isshown() {
    return shown;
}

int Gstring::hit() {
    int th = char_height();
    return x - 4 < the_mouse.mx() && the_mouse.mx() < x + width + 4 &&
                   y - th - 1 < the_mouse.my() && the_mouse.my() < y + th + 2
               ? 1
               : 0;
}

void Gstring::showcurs() {
    draw_caret(*this, false);
}

void Gstring::hidecurs() {
    draw_caret(*this, true);
}

void Gstring::check_for_blink() {
    if (!blink_started) {
        blink_started = 1;
        blink_time = getticks();
    }
    uint32_t now = getticks();
    if (ticks_between(blink_time, now) < blink_ticks) return;
    if (caret_on == 1) {
        hidecurs();
        caret_on = 0;
    } else {
        showcurs();
        caret_on = 1;
    }
    blink_time = now;
}

void Gstring::input() {
    if (!shown) show();
    setcolor(text_color);
    check_for_blink();
    if (!kbhit()) return;
    int k = getch();
    bool extended = k == 0;
    if (extended) k = getch();

    int i = index_of(*this);
    int len = text_length(*this);
    int most = capacity(*this);
    Ending ending = Ending::caret_and_redraw;
    if (extended) {
        switch (k) {
            case 72:  // Up
                uparrow_hit = 1;
                ending = Ending::redraw;
                break;
            case 80:  // Down
                dnarrow_hit = 1;
                ending = Ending::redraw;
                break;
            case 75:  // Left
                hidecurs();
                set_index(*this, i > 0 ? i - 1 : 0);
                break;
            case 77:  // Right
                if (i >= len) {
                    ending = Ending::redraw;
                } else {
                    hidecurs();
                    set_index(*this, i + 1 > most ? most : i + 1);
                }
                break;
            case 71:  // Home
                hidecurs();
                set_index(*this, 0);
                break;
            case 79:  // End
                hidecurs();
                set_index(*this, len > most ? most : len);
                break;
            case 83:  // Delete
                if (i >= len) {
                    beep();
                    ending = Ending::redraw;
                } else {
                    hidecurs();
                    the_mouse.hide();
                    strdel(text, i + 1);
                    fill_text_area(*this);
                    draw_text(*this);
                    the_mouse.show();
                }
                break;
            default:
                ending = Ending::redraw;
                break;
        }
    } else if (k == 13 || k == 27) {  // Enter, Escape
        ending = Ending::nothing;
    } else if (k == 8) {  // Backspace
        if (i == 0) {
            beep();
            ending = Ending::redraw;
        } else if (i == len) {
            hidecurs();
            the_mouse.hide();
            text[len - 1] = '\0';
            wait_for_retrace();
            fill_text_area(*this);
            the_mouse.show();
            set_index(*this, len - 1);
        } else {
            hidecurs();
            the_mouse.hide();
            wait_for_retrace();
            fill_text_area(*this);
            strdel(text, i);
            settextjustify(LEFT_TEXT, CENTER_TEXT);
            settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
            outtextxy(x, y, text);
            the_mouse.show();
            set_index(*this, i - 1);
        }
    } else if (len >= most) {  // full
        beep();
        ending = Ending::redraw;
    } else {
        if (uppercase == 1 && k >= 'a' && k <= 'z') k = k - 'a' + 'A';
        hidecurs();
        if (i == len) {
            text[len] = static_cast<char>(k);
            text[len + 1] = '\0';
        } else {
            strins(text, i, static_cast<char>(k));
            the_mouse.hide();
            fill_text_area(*this);
            the_mouse.show();
        }
        set_index(*this, i + 1);
    }

    if (ending == Ending::caret_and_redraw && caret_on == 1) showcurs();
    if (ending != Ending::nothing) {
        settextjustify(LEFT_TEXT, CENTER_TEXT);
        wait_for_retrace();
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        the_mouse.hide();
        outtextxy(x, y, text);
        the_mouse.show();
    }
    if (!extended && k == 27) escape_hit = 1;
    if (!extended && k == 13) return_hit = 1;
}

void Gstring::get_input() {
    escape_hit = return_hit = 0;
    if (caret_on == 1) showcurs();
    while (!return_hit && !escape_hit) input();
    erase_caret_after_loop(*this);
}

void Gstring::get_form_input() {
    escape_hit = return_hit = uparrow_hit = dnarrow_hit = 0;
    while (!return_hit && !escape_hit && !uparrow_hit && !dnarrow_hit) input();
    erase_caret_after_loop(*this);
}

void Gstring::get_form_mouse_input() {
    escape_hit = return_hit = uparrow_hit = dnarrow_hit = 0;
    // Tested before every step, in this order: a button already down ends it at once.
    while (!return_hit && !escape_hit && !uparrow_hit && !dnarrow_hit && !the_mouse.LBP()) {
        input();
    }
    erase_caret_after_loop(*this);
}

int Gstring::returnhit() {
    return return_hit;
}

int Gstring::escapehit() {
    return escape_hit;
}

int Gstring::uparrowhit() {
    return uparrow_hit;
}

int Gstring::dnarrowhit() {
    return dnarrow_hit;
}

int Gstring::tabhit() {
    return tab_hit;
}
