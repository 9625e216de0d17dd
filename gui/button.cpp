// Button: a raised push button with a text label or a picture from its button picture file
// (base name + ".btn", one 20 x 20 image block and nothing else), drawn raised or pressed.
//
// Press, hold, release (through `pressed`):
//   left button up                      -> 0 at once, nothing waited for
//   down inside the hit area            -> waits for the release, 1
//   down outside the hit area           -> waits for the release, 0
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bgi/graphics.h"
#include "bgi/image_block.h"
#include "gui/data_file.h"
#include "gui/gui.h"
#include "gui/icon_file.h"
#include "gui/report.h"
#include "heap/alloc.h"

namespace {

// "<base>.btn" and its terminating NUL: a base name has at most 9 characters.
constexpr std::size_t file_name_bytes = 14;
constexpr std::size_t base_name_chars = file_name_bytes - sizeof ".btn";
constexpr std::size_t label_chars = sizeof Button::label - 1;

constexpr int picture_side = 20;
constexpr int header_bytes = 4;

bool wide_mode() {
    return getmaxx() == 639;
}

uint16_t word_at(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

using toolkit::report;

// "<base>.btn" into `name`, the base cut to the 9 characters that fit.
void build_file_name(char (&name)[file_name_bytes], const char* base) {
    std::size_t base_len = std::strlen(base);
    if (base_len > base_name_chars) base_len = base_name_chars;
    std::memcpy(name, base, base_len);
    std::memcpy(name + base_len, ".btn", sizeof ".btn");
}

// What is wrong with the block header read from the file, for a picture whose pixels were
// read in full (`got` bytes from the file, the block `capacity` bytes long); empty when
// nothing is.
std::string fault_in_block(const uint8_t* block, std::size_t got, std::size_t capacity,
                           bool planar) {
    if (got < static_cast<std::size_t>(header_bytes)) {
        if (got == 1) return toolkit::text("is 1 byte, too short for a picture");
        return toolkit::text("is %zu bytes, too short for a picture", got);
    }
    const bgi::BlockShape shape =
        bgi::block_shape_of_header(word_at(block), word_at(block + 2),
                                   planar ? bgi::BlockLayout::planar : bgi::BlockLayout::linear);
    const long w = static_cast<long>(shape.width);
    const long h = static_cast<long>(shape.height);
    if (w == 0 || h == 0) return toolkit::text("holds an empty picture");
    const std::size_t needed = static_cast<std::size_t>(shape.data_bytes);
    if (needed > capacity) {
        return toolkit::text("holds a %ld x %ld picture, larger than a %d x %d button picture", w,
                             h, picture_side, picture_side);
    }
    if (needed > got) {
        return toolkit::text("is %zu bytes, the %ld x %ld picture it holds needs %zu", got, w, h,
                             needed);
    }
    return {};
}

// Reads the file into `block` (`capacity` bytes); false, with one line on standard error,
// when none can be opened or none holds a whole picture.
bool read_picture(const char* file, void* block, uint16_t capacity, bool planar) {
    const auto read = [&](std::FILE* in) {
        const std::size_t got = std::fread(block, 1, capacity, in);
        return fault_in_block(static_cast<const uint8_t*>(block), got, capacity, planar);
    };
    return data_file::read_own(file, read) == data_file::Found::usable;
}

// Both looks start from the same drawing state, with the pointer hidden.
void begin_look() {
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(COPY_PUT);
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    the_mouse.hide();
}

}  // namespace

Button::Button() : width(0), height(0), label{}, has_picture(0), picture(nullptr) {}

Button::~Button() {
    if (picture != nullptr) farfree(picture);
}

void Button::init(int new_x, int new_y, const char* name, int picture_flag) {
    if (picture != nullptr) farfree(picture);
    picture = nullptr;
    getviewsettings(&viewport);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setloc(new_x, new_y);
    has_picture = static_cast<int16_t>(picture_flag);
    if (has_picture) {
        width = 24;
        height = static_cast<int16_t>(wide_mode() ? 24 : 20);
        getpic(name);
    } else {
        // The caption is cut to what `label` holds, and the button sized for what it shows.
        std::size_t len = std::strlen(name);
        if (len > label_chars) len = label_chars;
        std::memcpy(label, name, len);
        label[len] = '\0';
        width = static_cast<int16_t>(textwidth(label) + 10);
        height = static_cast<int16_t>(textheight("H") + 12);
    }
}

void Button::getpic(const char* name) {
    if (picture != nullptr) farfree(picture);
    picture = nullptr;
    char file[file_name_bytes];
    build_file_name(file, name);
    if (std::strlen(name) > base_name_chars) {
        report(file, "name \"%s\" cut to %zu characters", name, base_name_chars);
    }
    const bool planar = bgi::block_layout() == bgi::BlockLayout::planar;
    uint16_t capacity = imagesize(0, 0, picture_side - 1, picture_side - 1);
    picture = farmalloc(capacity);
    if (picture == nullptr) {
        report(file, "no memory for the picture");
        return;
    }
    if (!read_picture(file, picture, capacity, planar)) {
        // Sized to the face inside the edge: 20 x 16 in the 320-wide mode.
        icon_file::Picture face{picture_side, static_cast<int16_t>(wide_mode() ? picture_side : 16),
                                capacity, planar};
        icon_file::make_placeholder(picture, face);
    }
}

void Button::show() {
    int right = x + width - 1;
    int bottom = y + height - 1;
    begin_look();
    bar(x + 2, y + 2, right - 2, bottom - 2);
    if (has_picture) {
        if (picture != nullptr) putimage(x + 2, y + 2, picture, COPY_PUT);
    } else {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        setcolor(BLACK);
        outtextxy(x + width - width / 2, y + height - height / 2, label);
    }
    setcolor(WHITE);
    line(x, y, right, y);
    line(x, y, x, bottom);
    line(x, bottom, x + 1, bottom - 1);
    line(x + 1, bottom - 1, x + 1, y + 1);
    line(x + 1, y + 1, right, y + 1);
    line(right, y + 1, right, y);
    setfillstyle(SOLID_FILL, WHITE);
    floodfill(x + 4, y + 1, WHITE);
    // Drawn after the white edge, the dark one owns the top-right and bottom-left corners.
    setcolor(DARKGRAY);
    line(x, bottom, right, bottom);
    line(right, bottom, right, y);
    line(right, y, right - 1, y + 1);
    line(right - 1, y + 1, right - 1, bottom - 1);
    line(right - 1, bottom - 1, x + 1, bottom - 1);
    line(x + 2, bottom - 1, x, bottom);
    setfillstyle(SOLID_FILL, DARKGRAY);
    floodfill(x + 4, bottom - 1, DARKGRAY);
    the_mouse.show();
}

void Button::press() {
    int right = x + width - 1;
    int bottom = y + height - 1;
    begin_look();
    // One pixel further right and down than the raised face: it covers the inner dark edge.
    bar(x + 2, y + 2, right - 1, bottom - 1);
    if (has_picture) {
        if (picture != nullptr) putimage(x + 3, y + 3, picture, COPY_PUT);
    } else {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        setcolor(BLACK);
        outtextxy(x + width - width / 2 + 1, y + height - height / 2 + 1, label);
    }
    setcolor(BLACK);
    line(x, y, right, y);
    setcolor(DARKGRAY);
    line(x + 1, y + 1, right, y + 1);
    setcolor(BLACK);
    line(x, y + 1, x, bottom);
    setcolor(DARKGRAY);
    line(x + 1, y + 1, x + 1, bottom);
    line(x + 1, bottom, right, bottom);
    line(right, y + 1, right, bottom);
    the_mouse.show();
}

int Button::hit() {
    int mx = the_mouse.mousex();
    int my = the_mouse.mousey();
    return mx >= x && mx <= x + width - 2 && my >= y && my <= y + height - 2;
}

int Button::pressed() {
    if (!the_mouse.LBP()) return 0;
    int inside = hit();
    while (the_mouse.LBP()) {
    }
    return inside;
}
