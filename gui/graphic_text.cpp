// printf-style text on the graphics screen, in the caller's colour, font and justification.
#include <cstdarg>
#include <cstdio>

#include "bgi/graphics.h"
#include "gui/gui.h"

namespace {

// 139 characters and the terminating NUL; longer texts are cut.
constexpr int text_buffer_bytes = 140;

// Taking the array by reference keeps sizeof at 140; a plain pointer would give the pointer's
// size.
__attribute__((format(printf, 2, 0))) void format_text(char (&buffer)[text_buffer_bytes],
                                                       const char* format, va_list args) {
    // After a formatting error the buffer's content cannot be relied on, so an empty text is
    // drawn.
    if (std::vsnprintf(buffer, sizeof buffer, format, args) < 0) buffer[0] = '\0';
}

}  // namespace

void gprintxy(int x, int y, const char* format, ...) {
    char buffer[text_buffer_bytes];
    va_list args;
    va_start(args, format);
    format_text(buffer, format, args);
    va_end(args);
    // Formatting is finished before the wait, so drawing starts right at the retrace.
    wait_for_retrace();
    outtextxy(x, y, buffer);
}

// Takes its position by pointer as gprintf does, but leaves both values unchanged.
void gprintc(int16_t* x, int16_t* y, const char* format, ...) {
    char buffer[text_buffer_bytes];
    va_list args;
    va_start(args, format);
    format_text(buffer, format, args);
    va_end(args);
    wait_for_retrace();
    outtextxy(*x, *y, buffer);
}

void gprintf(int16_t* x, int16_t* y, const char* format, ...) {
    int16_t at_x = *x;
    char buffer[text_buffer_bytes];
    va_list args;
    va_start(args, format);
    format_text(buffer, format, args);
    va_end(args);
    textsettingstype settings;
    gettextsettings(&settings);
    wait_for_retrace();
    outtextxy(at_x, *y, buffer);
    // Two pixels separate the lines: with text 8 high, a horizontal line at y 20 moves *y to 30
    // and leaves *x alone.
    int16_t step = static_cast<int16_t>(textheight(buffer) + 2);
    if (settings.direction == HORIZ_DIR) {
        *y = static_cast<int16_t>(*y + step);
    } else if (settings.direction == VERT_DIR) {
        *x = static_cast<int16_t>(*x + step);
    }
}
