// Text in the default 8 x 8 font, magnified 1 to 10 times, across or up the screen.
//
// Placement: a text of n characters at size s covers a box 8*s*n wide and 8*s high
// (the other way round for vertical text). LEFT_TEXT puts the box's left column at x,
// RIGHT_TEXT its right column, CENTER_TEXT its middle (left = x - width / 2); TOP_TEXT puts
// its top row at y, BOTTOM_TEXT its bottom row, CENTER_TEXT its middle. Vertical text is
// turned a quarter turn counter-clockwise and reads from bottom to top.
//
// The stroked fonts are not linked in: asking for one keeps its number in the settings
// and draws with the default font at the asked size.
#include <algorithm>
#include <cstring>

#include "bgi/font8x8.h"
#include "bgi/state.h"

using namespace bgi::detail;

namespace {

constexpr int kLargestSize = 10;

int text_length(const char* text) {
    return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}

// A solid block of pixels in absolute coordinates, clipped.
void block(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t color, const Rect& c) {
    x0 = std::max<int64_t>(x0, c.left);
    x1 = std::min<int64_t>(x1, c.right);
    y0 = std::max<int64_t>(y0, c.top);
    y1 = std::min<int64_t>(y1, c.bottom);
    if (x0 > x1 || y0 > y1) return;
    State& s = state();
    for (int64_t y = y0; y <= y1; ++y)
        std::memset(s.draw + y * s.width + x0, color, static_cast<size_t>(x1 - x0 + 1));
}

// One horizontal character with its cell's top-left pixel at (x, y).
void draw_across(int64_t x, int64_t y, const uint8_t* rows, int size, uint8_t color,
                 const Rect& c) {
    for (int r = 0; r < 8; ++r) {
        const unsigned bits = rows[r];
        if (bits == 0) continue;
        const int64_t top = y + int64_t{r} * size;
        // Runs of set bits become one block each.
        int col = 0;
        while (col < 8) {
            if (!(bits & (0x80u >> col))) {
                ++col;
                continue;
            }
            int end = col;
            while (end + 1 < 8 && (bits & (0x80u >> (end + 1)))) ++end;
            block(x + int64_t{col} * size, top, x + int64_t{end + 1} * size - 1, top + size - 1,
                  color, c);
            col = end + 1;
        }
    }
}

// One vertical character with its (turned) cell's top-left pixel at (x, y): glyph row r
// becomes column r, glyph column k becomes row 7 - k.
void draw_up(int64_t x, int64_t y, const uint8_t* rows, int size, uint8_t color, const Rect& c) {
    for (int r = 0; r < 8; ++r) {
        const unsigned bits = rows[r];
        if (bits == 0) continue;
        const int64_t left = x + int64_t{r} * size;
        for (int k = 0; k < 8; ++k) {
            if (!(bits & (0x80u >> k))) continue;
            const int64_t top = y + int64_t{7 - k} * size;
            block(left, top, left + size - 1, top + size - 1, color, c);
        }
    }
}

}  // namespace

void settextstyle(int font, int direction, int charsize) {
    State& s = state();
    if (font < DEFAULT_FONT || font > GOTHIC_FONT) {
        set_error(grInvalidFontNum);
        font = DEFAULT_FONT;
    }
    if (direction != HORIZ_DIR && direction != VERT_DIR) {
        set_error(grError);
        direction = HORIZ_DIR;
    }
    s.text.font = static_cast<int16_t>(font);
    s.text.direction = static_cast<int16_t>(direction);
    s.text.charsize = static_cast<int16_t>(std::clamp(charsize, 1, kLargestSize));
}

void gettextsettings(textsettingstype* texttypeinfo) {
    if (texttypeinfo != nullptr) *texttypeinfo = state().text;
}

void settextjustify(int horiz, int vert) {
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        set_error(grError);
        return;
    }
    state().text.horiz = static_cast<int16_t>(horiz);
    state().text.vert = static_cast<int16_t>(vert);
}

int textwidth(const char* textstring) {
    return 8 * state().text.charsize * text_length(textstring);
}

int textheight(const char* textstring) {
    (void)textstring;
    return 8 * state().text.charsize;
}

void outtextxy(int x, int y, const char* textstring) {
    if (!drawing_allowed()) return;
    const int n = text_length(textstring);
    if (n == 0) return;
    State& s = state();
    const int size = s.text.charsize;
    const int64_t cell = 8 * size;
    const int64_t length = cell * n;  // along the reading direction
    const bool across = s.text.direction == HORIZ_DIR;
    const int64_t box_w = across ? length : cell;
    const int64_t box_h = across ? cell : length;
    int64_t left = abs_x(x), top = abs_y(y);
    if (s.text.horiz == CENTER_TEXT) left -= box_w / 2;
    if (s.text.horiz == RIGHT_TEXT) left -= box_w - 1;
    if (s.text.vert == CENTER_TEXT) top -= box_h / 2;
    if (s.text.vert == BOTTOM_TEXT) top -= box_h - 1;
    const uint8_t color = static_cast<uint8_t>(s.color);
    const Rect& c = s.clip;
    for (int i = 0; i < n; ++i) {
        const uint8_t* rows = glyph(static_cast<unsigned char>(textstring[i]));
        if (across)
            draw_across(left + i * cell, top, rows, size, color, c);
        else
            draw_up(left, top + length - (i + 1) * cell, rows, size, color, c);
    }
    touched();
}

// Draws at the current position; left-justified horizontal text then moves it on by the
// text's width.
void outtext(const char* textstring) {
    if (!drawing_allowed()) return;
    State& s = state();
    outtextxy(s.cp_x, s.cp_y, textstring);
    if (s.text.direction == HORIZ_DIR && s.text.horiz == LEFT_TEXT)
        s.cp_x = static_cast<int>(static_cast<unsigned>(s.cp_x) +
                                  static_cast<unsigned>(textwidth(textstring)));
}
