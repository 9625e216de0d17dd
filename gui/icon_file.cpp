// Icon picture files: names, sizes, block checks and the placeholder picture.
#include "gui/icon_file.h"

#include <cstdarg>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "bgi/graphics.h"
#include "bgi/image_block.h"
#include "gui/report.h"

namespace icon_file {

namespace {

constexpr int placeholder_ground = LIGHTGRAY;
constexpr int placeholder_cross = DARKGRAY;

// Never destroyed: the global icons forget their pictures in their destructors.
std::set<const void*>& placeholders() {
    static auto* const blocks = new std::set<const void*>;
    return *blocks;
}

// Picture sizes follow the mode's width; the layout of their blocks follows the driver.
bool wide_mode() {
    return getmaxx() == 639;
}

bool planar_layout() {
    return bgi::block_layout() == bgi::BlockLayout::planar;
}

bgi::BlockLayout layout_of(const Picture& picture) {
    return picture.planar ? bgi::BlockLayout::planar : bgi::BlockLayout::linear;
}

uint16_t word_at(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Whether pixel (column i, row j) lies on one of the two diagonals of a w x h picture.
bool on_cross(int i, int j, int w, int h) {
    int column = h > 1 ? (j * (w - 1) + (h - 1) / 2) / (h - 1) : 0;
    return i == column || i == w - 1 - column;
}

}  // namespace

Picture icon_picture() {
    if (wide_mode()) return {32, 32, imagesize(0, 0, 31, 31), planar_layout()};
    return {20, 16, imagesize(0, 0, 19, 15), planar_layout()};
}

Picture frame_picture() {
    return {32, 32, imagesize(0, 0, 31, 31), planar_layout()};
}

bool build_name(char* name, std::size_t size, const char* base) {
    static const char extension[] = ".icn";
    std::size_t base_len = std::strlen(base);
    if (base_len + sizeof extension > size) return false;
    std::memcpy(name, base, base_len);
    std::memcpy(name + base_len, extension, sizeof extension);
    return true;
}

namespace {

// Draws the placeholder into a block of the picture's size.
void draw_placeholder(uint8_t* bytes, const Picture& picture) {
    std::memset(bytes, 0, picture.block_bytes);
    int w = picture.width;
    int h = picture.height;
    const bgi::BlockShape shape = bgi::block_shape(w, h, layout_of(picture));
    bgi::write_block_header(bytes, shape);
    if (picture.planar) {
        // Rows of four plane rows, plane 3 first; bit p of the colour lives in plane p.
        const int row_bytes = static_cast<int>(shape.row_bytes / 4);
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                int colour = on_cross(i, j, w, h) ? placeholder_cross : placeholder_ground;
                for (int plane = 0; plane < 4; ++plane) {
                    if (((colour >> plane) & 1) == 0) continue;
                    int at = 4 + j * 4 * row_bytes + (3 - plane) * row_bytes + i / 8;
                    bytes[at] = static_cast<uint8_t>(bytes[at] | (0x80 >> (i % 8)));
                }
            }
        }
    } else {
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                bytes[4 + j * w + i] = static_cast<uint8_t>(
                    on_cross(i, j, w, h) ? placeholder_cross : placeholder_ground);
            }
        }
    }
}

}  // namespace

void make_placeholder(void* block, const Picture& picture) {
    placeholders().insert(block);
    // A damaged file of many pictures asks for many placeholders of one size: drawn once.
    static Picture drawn{};
    static std::vector<uint8_t> bytes;
    if (bytes.empty() || drawn.width != picture.width || drawn.height != picture.height ||
        drawn.planar != picture.planar || drawn.block_bytes != picture.block_bytes) {
        bytes.assign(picture.block_bytes, 0);
        draw_placeholder(bytes.data(), picture);
        drawn = picture;
    }
    std::memcpy(block, bytes.data(), picture.block_bytes);
}

int placeholders_in_use() {
    return static_cast<int>(placeholders().size());
}

void forget(const void* block) {
    placeholders().erase(block);
}

bool header_matches(const void* block, const Picture& picture, int* width, int* height) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    const bgi::BlockShape shape =
        bgi::block_shape_of_header(word_at(bytes), word_at(bytes + 2), layout_of(picture));
    *width = static_cast<int>(shape.width);
    *height = static_cast<int>(shape.height);
    return shape.width == picture.width && shape.height == picture.height;
}

void report(const char* base, const char* format, ...) {
    const std::string file = std::string(base) + ".icn";
    va_list args;
    va_start(args, format);
    toolkit::vreport(file.c_str(), format, args);
    va_end(args);
}

std::size_t read_bytes(std::FILE* file, void* into, std::size_t count) {
    return std::fread(into, 1, count, file);
}

}  // namespace icon_file
