// Gwindow: a window drawn over whatever is on the screen, which it keeps as an image block
// (in memory, or in its save file) and puts back when it is hidden.
//
// Dragging, with the left button held from before the call:
//   move    the outline follows the pointer, also off the screen; on release the window
//           is put back so that it lies on the screen, at least one pixel in from the top
//           and left edges, and is drawn there
//   resize  the outline's corner follows the pointer, which cannot go left of the title
//           or above the title bar; a corner whose area could not be kept is not
//           followed; on release the window is drawn at the outline's size and the
//           pointer may go anywhere again
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bgi/graphics.h"
#include "bgi/image_block.h"
#include "gui/data_file.h"
#include "gui/gui.h"
#include "gui/report.h"
#include "heap/alloc.h"
#include "pc/dos.h"

int16_t Gwindow::window_count = 0;

namespace {

// "<base>.w" and its NUL.
constexpr std::size_t name_bytes = 14;
constexpr std::size_t base_max = name_bytes - 3;

// An image block is sized as a signed 16-bit count; only 1 to 32766 bytes can be kept.
bool can_keep(int16_t bytes) {
    return bytes > 0 && bytes < 32767 && static_cast<unsigned long>(bytes) < farcoreleft();
}

// What a file name on the host cannot hold as it stands: the folder separators of every
// system, and control bytes (NUL ends the title before it gets here).
bool unsafe_in_name(unsigned char c) {
    return c == '/' || c == '\\' || c < 0x20 || c == 0x7F;
}

// The length of the device name `base` starts with, when what follows it is the end, an
// extension (a '.') or spaces before either; 0 otherwise. Such names open the device on
// DOS and Windows, whatever the extension.
std::size_t device_name_length(const char* base) {
    static const char* const devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1",  "COM2",
                                          "COM3", "COM4", "COM5", "COM6", "COM7",  "COM8",
                                          "COM9", "LPT1", "LPT2", "LPT3", "LPT4",  "LPT5",
                                          "LPT6", "LPT7", "LPT8", "LPT9", "CLOCK$"};
    for (const char* device : devices) {
        std::size_t k = 0;
        while (device[k] != '\0' &&
               std::toupper(static_cast<unsigned char>(base[k])) == device[k]) {
            ++k;
        }
        if (device[k] != '\0') continue;
        std::size_t rest = k;
        while (base[rest] == ' ') ++rest;
        if (base[rest] == '\0' || base[rest] == '.') return k;
    }
    return 0;
}

// Whether a block's header, read in the current mode's layout, describes the window's
// rectangle.
bool header_fits(const void* block, int width, int height) {
    const bgi::BlockShape shape = bgi::block_shape_of(block);
    const int cols = (width < 0 ? -width : width) + 1;
    const int rows = (height < 0 ? -height : height) + 1;
    return shape.width == cols && shape.height == rows;
}

// The whole save file into a fresh block of `bytes`; null (and why) when the file is not
// exactly the window's block.
void* load_block(const char* name, uint16_t bytes, int width, int height, const char** why) {
    if (bytes == 0) {
        *why = "the window is too large for one block";
        return nullptr;
    }
    const data_file::Opened opened = data_file::open_here(name);
    if (opened.file == nullptr) {
        switch (opened.fault) {
            case data_file::Fault::not_found:
                *why = "no such file";
                break;
            case data_file::Fault::not_regular:
                *why = "not a regular file";
                break;
            default:
                *why = std::strerror(opened.error);
                break;
        }
        return nullptr;
    }
    std::FILE* file = opened.file;
    void* block = farmalloc(bytes);
    if (block == nullptr) {
        std::fclose(file);
        *why = "no memory to read it into";
        return nullptr;
    }
    std::size_t got = std::fread(block, 1, bytes, file);
    bool longer = got == bytes && std::fgetc(file) != EOF;
    std::fclose(file);
    if (got < bytes || longer) {
        *why =
            got < bytes ? "shorter than the window's picture" : "longer than the window's picture";
    } else if (!header_fits(block, width, height)) {
        *why = "holds a picture of another size";
    } else {
        return block;
    }
    farfree(block);
    return nullptr;
}

}  // namespace

void window_file_name(char* name, const char* title) {
    std::size_t n = 0;
    for (; title != nullptr && title[n] != '\0' && n < base_max; ++n) {
        unsigned char c = static_cast<unsigned char>(title[n]);
        name[n] = unsafe_in_name(c) || (n == 0 && c == '.') ? '_' : static_cast<char>(c);
    }
    if (n == 0) name[n++] = '_';
    name[n] = '\0';
    if (std::size_t device = device_name_length(name); device != 0) {
        // "CON" becomes "CON_", "PRN.txt" "PRN_.txt"; the last character goes if need be.
        if (n == base_max) --n;
        std::memmove(name + device + 1, name + device, n - device);
        name[device] = '_';
        ++n;
    }
    name[n++] = '.';
    name[n++] = 'w';
    name[n] = '\0';
}

int Gwindow::totalGwindows() {
    return window_count;
}

Gwindow::Gwindow()
    : width(0),
      height(0),
      extra(0),
      body_color(0),
      title_color(0),
      titlebar_color(0),
      title{},
      saved(nullptr) {}

Gwindow::~Gwindow() {
    if (saved != nullptr) farfree(saved);
    --window_count;
}

void Gwindow::init(int new_x, int new_y, int new_width, int new_height, int new_extra,
                   int new_body_color, int new_title_color, int new_titlebar_color,
                   const char* new_title) {
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
    width = static_cast<int16_t>(new_width);
    height = static_cast<int16_t>(new_height);
    extra = static_cast<int16_t>(new_extra);
    body_color = static_cast<int16_t>(new_body_color);
    title_color = static_cast<int16_t>(new_title_color);
    titlebar_color = static_cast<int16_t>(new_titlebar_color);
    std::strncpy(title, new_title != nullptr ? new_title : "", sizeof title - 1);
    title[sizeof title - 1] = '\0';
    closebox.init(x + 4, y + 4, 15, 15, LIGHTGRAY);
    ++window_count;
}

namespace {

void draw_window(Gwindow& w) {
    int right = w.x + w.width;
    int bottom = w.y + w.height;
    setfillstyle(SOLID_FILL, w.body_color);
    bar(w.x, w.y, right, bottom);
    w.closebox.show();
    setfillstyle(SOLID_FILL, w.titlebar_color);
    bar(w.x + 20, w.y + 4, right - 4, w.y + 19);
    setcolor(w.title_color);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    outtextxy(w.x + w.width / 2 + 7, w.y + 13, w.title);
    setcolor(BLACK);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    rectangle(w.x, w.y, right, bottom);
    rectangle(w.x + 3, w.y + 3, right - 3, bottom - 3);
    // The band between the two frames, in the closely spaced dots.
    setfillstyle(CLOSE_DOT_FILL, RED);
    floodfill(w.x + 1, w.y + 1, BLACK);
}

}  // namespace

void Gwindow::show() {
    the_mouse.hide();
    int16_t bytes = static_cast<int16_t>(imagesize(x, y, x + width, y + height));
    // The spare bytes at the end of the block are zero, so a save file never carries
    // whatever the memory held before.
    void* block = can_keep(bytes) ? farcalloc(1, static_cast<unsigned long>(bytes)) : nullptr;
    if (block == nullptr) {
        dos_printf("%c", 7);
        redraw();
        return;
    }
    if (saved != nullptr) farfree(saved);
    saved = block;
    getimage(x, y, x + width, y + height, saved);
    draw_window(*this);
    the_mouse.show();
}

void Gwindow::redraw() {
    the_mouse.hide();
    draw_window(*this);
    the_mouse.show();
}

void Gwindow::hide() {
    the_mouse.hide();
    if (saved == nullptr) {
        char name[name_bytes];
        window_file_name(name, title);
        const char* why = "";
        saved = load_block(name, imagesize(x, y, x + width, y + height), width, height, &why);
        if (saved == nullptr) {
            // The file name, not the title: it never holds a control character.
            toolkit::report(
                name, "%s; nothing to put back under the window, the screen stays as it is", why);
        }
    }
    if (saved != nullptr) {
        putimage(x, y, saved, COPY_PUT);
        farfree(saved);
        saved = nullptr;
    }
    the_mouse.show();
}

int Gwindow::closeboxhit() {
    return closebox.hit();
}

int Gwindow::sizecornerhit() {
    int px = the_mouse.mousex();
    int py = the_mouse.mousey();
    return x + width - 4 <= px && px <= x + width && y + height - 4 <= py && py <= y + height ? 1
                                                                                              : 0;
}

int Gwindow::titlebarhit() {
    int px = the_mouse.mousex();
    int py = the_mouse.mousey();
    return x + 20 <= px && px < x + width - 4 && y + 4 < py && py < y + 19 ? 1 : 0;
}

namespace {

void start_outline() {
    the_mouse.hide();
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    setcolor(WHITE);
    setwritemode(XOR_PUT);
}

}  // namespace

void Gwindow::move() {
    int px = the_mouse.mousex();
    int py = the_mouse.mousey();
    int ox = x;
    int oy = y;
    auto outline = [&] { rectangle(ox, oy, ox + width, oy + height); };
    start_outline();
    outline();
    while (the_mouse.LBP()) {
        int mx = the_mouse.mousex();
        int my = the_mouse.mousey();
        if (mx == px && my == py) continue;
        if (mx != px) {
            outline();
            ox += mx - px;
            outline();
        }
        if (my != py) {
            outline();
            oy += my - py;
            outline();
        }
        px = mx;
        py = my;
    }
    outline();
    setwritemode(COPY_PUT);
    hide();

    if (ox < 1) ox = 1;
    if (ox + width > getmaxx()) ox = getmaxx() - width - 1;
    if (oy < 1) oy = 1;
    if (oy + height > getmaxy()) oy = getmaxy() - height - 1;
    x = static_cast<int16_t>(ox);
    y = static_cast<int16_t>(oy);
    closebox.move(x + 4, y + 4);
    show();
    the_mouse.show();
}

void Gwindow::resize() {
    int cx = the_mouse.mousex();
    int cy = the_mouse.mousey();
    auto outline = [&] { rectangle(x, y, cx, cy); };
    start_outline();
    outline();
    the_mouse.set_hor_bounds(x + textwidth(title) + 30, getmaxx());
    the_mouse.set_ver_bounds(y + 25, getmaxy());
    int px = cx;
    int py = cy;
    while (the_mouse.LBP()) {
        int mx = the_mouse.mousex();
        int my = the_mouse.mousey();
        if (mx == px && my == py) continue;
        px = mx;
        py = my;
        if (!can_keep(static_cast<int16_t>(imagesize(x, y, mx, my)))) continue;
        outline();
        cx = mx;
        cy = my;
        outline();
    }
    outline();
    setwritemode(COPY_PUT);
    hide();
    width = static_cast<int16_t>(cx - x);
    height = static_cast<int16_t>(cy - y);
    show();
    the_mouse.set_hor_bounds(0, getmaxx());
    the_mouse.set_ver_bounds(0, getmaxy());
    the_mouse.show();
}

int Gwindow::write_to_disk() {
    if (saved == nullptr) return 0;  // nothing kept in memory to write
    uint16_t bytes = imagesize(x, y, x + width, y + height);
    long behind = heap::bytes_after(saved);
    if (bytes == 0 || (behind >= 0 && behind < bytes)) return 0;  // not this window's block
    char name[name_bytes];
    window_file_name(name, title);
    std::FILE* file = data_file::create(name).file;
    if (file == nullptr) return 0;
    std::size_t put = std::fwrite(saved, 1, bytes, file);
    bool closed = std::fclose(file) == 0;
    if (put != bytes || !closed) {
        std::remove(name);  // a part of the block is no use to anyone
        return 0;
    }
    farfree(saved);
    saved = nullptr;
    return 1;
}

int Gwindow::read_from_disk() {
    char name[name_bytes];
    window_file_name(name, title);
    const char* why = "";
    void* block = load_block(name, imagesize(x, y, x + width, y + height), width, height, &why);
    if (block == nullptr) return 0;
    if (saved != nullptr) farfree(saved);
    saved = block;
    return 1;
}
