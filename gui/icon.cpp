// Icon: a framed picture read from its picture file, shown normal or pressed (inverted).
#include <cstdio>
#include <string>

#include "bgi/graphics.h"
#include "gui/data_file.h"
#include "gui/gui.h"
#include "gui/icon_file.h"
#include "gui/report.h"
#include "heap/alloc.h"

namespace {

// "<base>.icn" and its terminating NUL: a base name has at most 9 characters.
constexpr std::size_t icon_name_bytes = 14;

// 639 is the last column of a 640-wide mode, so this follows the current mode at each call, not
// the one in force when a picture was loaded.
bool wide_mode() {
    return getmaxx() == 639;
}

// Reads picture 0 of the file into `picture`; on any fault, says what on standard error
// and returns false; the block then holds whatever was read.
bool read_picture(const char* base, void* picture, const icon_file::Picture& geometry) {
    char name[icon_name_bytes];
    if (!icon_file::build_name(name, sizeof name, base)) {
        icon_file::report(base, "base name longer than %zu characters", icon_name_bytes - 5);
        return false;
    }
    // The 640-wide layout puts the index of the last picture in front; one picture is used.
    const std::size_t leading = wide_mode() ? 2 : 0;
    // May run once for each folder, so it counts from zero and refills the block from its start.
    const auto read = [&](std::FILE* file) -> std::string {
        uint8_t word[2];
        std::size_t got = icon_file::read_bytes(file, word, leading);
        // A short index leaves the count at 0 or 1, below what is needed, so the size check also
        // catches it. Bytes past the picture are ignored.
        if (got == leading) got += icon_file::read_bytes(file, picture, geometry.block_bytes);
        const std::size_t needed = leading + geometry.block_bytes;
        if (got < needed) {
            if (got == 1) {
                return toolkit::text("is 1 byte, a %d x %d picture needs %zu", geometry.width,
                                     geometry.height, needed);
            }
            return toolkit::text("is %zu bytes, a %d x %d picture needs %zu", got, geometry.width,
                                 geometry.height, needed);
        }
        // putimage takes the size from the block's own header, so a wrong one would make it draw
        // past this block.
        int w = 0;
        int h = 0;
        if (!icon_file::header_matches(picture, geometry, &w, &h)) {
            return toolkit::text("holds a %d x %d picture, not %d x %d", w, h, geometry.width,
                                 geometry.height);
        }
        return {};
    };
    return data_file::read_own(name, read) == data_file::Found::usable;
}

}  // namespace

Icon::Icon() : pressed(0), picture(nullptr) {}

Icon::~Icon() {
    // Must come before the free: the placeholder set holds addresses, and a stale one would still
    // be counted.
    icon_file::forget(picture);
    if (picture != nullptr) farfree(picture);
}

// Needs graphics mode on, since the mode sets the block size. May be called again: the earlier
// block is released first.
void Icon::init(int new_x, int new_y, const char* name) {
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
    icon_file::forget(picture);
    if (picture != nullptr) farfree(picture);
    icon_file::Picture geometry = icon_file::icon_picture();
    picture = farmalloc(geometry.block_bytes);
    if (picture == nullptr) {
        icon_file::report(name, "no memory for the picture");
    } else if (!read_picture(name, picture, geometry)) {
        icon_file::make_placeholder(picture, geometry);
    }
    pressed = 0;
}

// The frame lies one pixel outside the picture: at x = 100 in the wide mode, columns 99 and 132
// around 100 to 131.
void Icon::show() {
    setcolor(BLACK);
    wait_for_retrace();
    the_mouse.hide();
    if (wide_mode()) {
        rectangle(x - 1, y - 1, x + 32, y + 32);
    } else {
        rectangle(x - 1, y - 1, x + 20, y + 16);
    }
    if (picture != nullptr) putimage(x, y, picture, COPY_PUT);
    pressed = 0;
    the_mouse.show();
}

void Icon::choose() {
    wait_for_retrace();
    the_mouse.hide();
    // NOT_PUT writes the inverse of the stored picture, not of the screen, so repeated calls look
    // the same.
    if (picture != nullptr) putimage(x, y, picture, NOT_PUT);
    pressed = 1;
    the_mouse.show();
}

int Icon::hit() {
    int mx = the_mouse.mousex();
    int my = the_mouse.mousey();
    if (wide_mode()) return mx >= x - 2 && mx <= x + 31 && my >= y - 2 && my <= y + 31;
    return mx >= x - 2 && mx <= x + 20 && my >= y - 2 && my <= y + 15;
}

// The position is taken at the press; the call then blocks until the release, wherever that
// happens, even for a press outside.
int Icon::clicked() {
    if (!the_mouse.LBP()) return 0;
    int mx = the_mouse.mousex();
    int my = the_mouse.mousey();
    int inside = mx >= x - 2 && mx <= x + 31 && my >= y - 2 && my <= y + 31;
    while (the_mouse.LBP()) {
    }
    return inside;
}

// Tells whether choose() or show() drew last; the mouse plays no part.
int Icon::ispressed() {
    return pressed;
}
