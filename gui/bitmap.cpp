// Bitmap: a picture captured from the screen or read from its file, drawn with any raster
// operation, moved, hit-tested, with single and double clicks counted in BIOS ticks.
//
// The bitmap file is one image block as it stands in memory, nothing before or after it:
// the two header words, the pixel rows, the spare bytes.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "bgi/graphics.h"
#include "bgi/image_block.h"
#include "gui/data_file.h"
#include "gui/gui.h"
#include "gui/icon_file.h"
#include "gui/report.h"
#include "heap/alloc.h"

namespace {

// Presses at most this many ticks after the previous one add to the count.
constexpr uint32_t double_click_ticks = 9;

// The picture drawn in place of one whose header cannot be used.
constexpr int placeholder_side = 32;

using toolkit::report;

int16_t as_extent(uint16_t word) {
    return static_cast<int16_t>(word);
}

}  // namespace

Bitmap::Bitmap()
    : x_extent(0), y_extent(0), image_size(0), image(nullptr), shown(0), clicks(0), last_click(0) {
    x = 0;
    y = 0;
}

Bitmap::~Bitmap() {
    if (image != nullptr) farfree(image);
}

void Bitmap::init(int new_x, int new_y) {
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
    last_click = getticks();
    clicks = 0;
    shown = 0;
    // A picture held from before is released, not lost.
    if (image != nullptr) farfree(image);
    image = nullptr;
}

void Bitmap::load(const char* filename) {
    if (image != nullptr) {
        farfree(image);
        image = nullptr;
    }
    if (filename == nullptr) return;
    // The caller's file, named in full: never looked for among the program's own pictures.
    const data_file::Opened opened = data_file::open_here(filename);
    if (opened.file == nullptr) {
        report(filename, "%s", data_file::describe(opened).c_str());
        return;
    }
    std::FILE* file = opened.file;

    // A w x h placeholder in the current layout (w, h as pixels), sized as load sizes blocks.
    auto make_placeholder = [this, filename](int w, int h) {
        const bgi::BlockShape shape = bgi::block_shape(w, h);
        const bool planar = shape.layout == bgi::BlockLayout::planar;
        x_extent = as_extent(shape.first_word());
        y_extent = as_extent(shape.second_word());
        image_size = imagesize(0, 0, x_extent, y_extent);
        image = farmalloc(image_size);
        if (image == nullptr) {
            report(filename, "no memory for a placeholder picture");
            return;
        }
        icon_file::Picture geometry{static_cast<int16_t>(w), static_cast<int16_t>(h), image_size,
                                    planar};
        icon_file::make_placeholder(image, geometry);
    };

    uint8_t header[4];
    std::size_t header_bytes = 0;
    for (; header_bytes < sizeof header; ++header_bytes) {
        int c = std::fgetc(file);
        if (c == EOF) break;
        header[header_bytes] = static_cast<uint8_t>(c);
    }
    if (header_bytes < sizeof header) {
        std::fclose(file);
        report(filename, "is %zu byte%s, shorter than a picture header", header_bytes,
               header_bytes == 1 ? "" : "s");
        make_placeholder(placeholder_side, placeholder_side);
        return;
    }
    uint16_t first_word = static_cast<uint16_t>(header[0] | (header[1] << 8));
    uint16_t second_word = static_cast<uint16_t>(header[2] | (header[3] << 8));
    const bgi::BlockShape shape =
        bgi::block_shape_of_header(first_word, second_word, bgi::block_layout());
    uint16_t size = imagesize(0, 0, as_extent(first_word), as_extent(second_word));
    if (shape.width == 0 || shape.height == 0) {
        std::fclose(file);
        report(filename, "holds an empty picture");
        make_placeholder(placeholder_side, placeholder_side);
        return;
    }
    if (size == 0 || shape.data_bytes > bgi::largest_block_data || shape.data_bytes > size) {
        std::fclose(file);
        report(filename, "holds a %lu x %lu picture, larger than 64 KB",
               static_cast<unsigned long>(shape.width), static_cast<unsigned long>(shape.height));
        make_placeholder(placeholder_side, placeholder_side);
        return;
    }

    x_extent = as_extent(first_word);
    y_extent = as_extent(second_word);
    image_size = size;
    image = farmalloc(image_size);
    if (image == nullptr) {
        std::fclose(file);
        report(filename, "no memory for a %lu x %lu picture",
               static_cast<unsigned long>(shape.width), static_cast<unsigned long>(shape.height));
        return;
    }
    // The block in memory starts with the same two words.
    std::rewind(file);
    std::size_t got = std::fread(image, 1, image_size, file);
    std::fclose(file);
    if (static_cast<int64_t>(got) < shape.data_bytes) {
        report(filename, "is %zu byte%s, a %lu x %lu picture needs %lu", got, got == 1 ? "" : "s",
               static_cast<unsigned long>(shape.width), static_cast<unsigned long>(shape.height),
               static_cast<unsigned long>(shape.data_bytes));
        farfree(image);
        image = nullptr;
        if (shape.width > INT16_MAX || shape.height > INT16_MAX) {
            make_placeholder(placeholder_side, placeholder_side);
        } else {
            make_placeholder(static_cast<int>(shape.width), static_cast<int>(shape.height));
        }
        return;
    }
    // The spare bytes may be missing from the file; what was not read is zero.
    std::memset(static_cast<uint8_t*>(image) + got, 0, image_size - got);
}

void Bitmap::save(const char* filename) {
    if (image == nullptr || filename == nullptr) return;
    const data_file::Opened opened = data_file::create(filename);
    if (opened.file == nullptr) {
        report(filename, "cannot be written: %s", data_file::describe(opened).c_str());
        return;
    }
    std::FILE* file = opened.file;
    std::size_t written = std::fwrite(image, 1, image_size, file);
    int write_error = errno;
    bool closed = std::fclose(file) == 0;
    if (written != image_size || !closed) {
        if (written == image_size) write_error = errno;
        report(filename, "written only in part: %s", std::strerror(write_error));
    }
}

int Bitmap::capture(int left, int top, int right, int bottom) {
    if (image != nullptr) {
        farfree(image);
        image = nullptr;
    }
    // An area whose block would pass 64 KB has no size: nothing can hold it.
    image_size = imagesize(left, top, right, bottom);
    if (image_size == 0) return 0;
    image = farmalloc(image_size);
    if (image == nullptr) return 0;
    // The spare bytes, which getimage leaves alone, are written to files as zero.
    std::memset(image, 0, image_size);
    getimage(left, top, right, bottom, image);
    x_extent = static_cast<int16_t>(right - left);
    y_extent = static_cast<int16_t>(bottom - top);
    return 1;
}

void Bitmap::show_XOR() {
    if (image == nullptr) return;
    the_mouse.hide();
    putimage(x, y, image, XOR_PUT);
    the_mouse.show();
    shown = 1;
}

void Bitmap::show_COPY() {
    if (image == nullptr) return;
    the_mouse.hide();
    putimage(x, y, image, COPY_PUT);
    the_mouse.show();
    shown = 1;
}

void Bitmap::show_AND() {
    if (image == nullptr) return;
    the_mouse.hide();
    putimage(x, y, image, AND_PUT);
    the_mouse.show();
    shown = 1;
}

void Bitmap::show_NOT() {
    if (image == nullptr) return;
    the_mouse.hide();
    putimage(x, y, image, NOT_PUT);
    the_mouse.show();
    shown = 1;
}

void Bitmap::show_OR() {
    if (image == nullptr) return;
    the_mouse.hide();
    putimage(x, y, image, OR_PUT);
    the_mouse.show();
    shown = 1;
}

void Bitmap::hide() {
    if (shown != 1 || image == nullptr) return;
    the_mouse.hide();
    putimage(x, y, image, XOR_PUT);
    the_mouse.show();
    shown = 0;
}

void Bitmap::moveto(int new_x, int new_y) {
    hide();
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
    show_COPY();
}

void Bitmap::changexy(int new_x, int new_y) {
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
}

int Bitmap::is_shown() {
    return shown;
}

int Bitmap::xsize() {
    return x_extent;
}

int Bitmap::ysize() {
    return y_extent;
}

int Bitmap::bitmapx() {
    return x;
}

int Bitmap::bitmapy() {
    return y;
}

int Bitmap::hit() {
    int mx = the_mouse.mousex();
    int my = the_mouse.mousey();
    return x < mx && mx < x + x_extent && y < my && my < y + y_extent;
}

int Bitmap::clicked() {
    uint32_t now = getticks();
    if (!hit()) return 0;
    // Counted across midnight, when the tick count starts again from 0.
    bool counted = false;
    if (the_mouse.LBP()) {
        if (ticks_between(last_click, now) > double_click_ticks) {
            clicks = 1;
        } else if (clicks < INT16_MAX) {
            ++clicks;
        }
        last_click = getticks();
        counted = true;
        while (the_mouse.LBP()) {
        }
    }
    if (!counted && ticks_between(last_click, now) > double_click_ticks) {
        last_click = now;
        clicks = 0;
    }
    return 1;
}

int Bitmap::LBSCLK() {
    return clicked() == 1 && clicks == 1;
}

int Bitmap::LBDCLK() {
    if (clicked() == 1 && clicks >= 2) {
        clicks = 0;
        return 1;
    }
    return 0;
}
