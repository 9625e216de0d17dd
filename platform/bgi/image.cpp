// Image blocks: the 16-colour planar layout and the 256-colour linear layout, as
// bgi/image_block.h describes them. Both are sized by imagesize as 6 + B * bits-per-pixel * h,
// so a block never exceeds 65533 bytes; headers that claim more are refused.
//
// Coordinates are relative to the viewport; putimage clips at the screen edge only, as the
// classic drivers do, and getimage reads pixels off the screen as 0.
#include <algorithm>
#include <cstring>

#include "bgi/image_block.h"
#include "bgi/state.h"
#include "heap/alloc.h"

using namespace bgi::detail;

namespace {

bool planar() {
    return bgi::block_layout() == bgi::BlockLayout::planar;
}

// Eight pixels from eight plane bits: byte k of the result (pixel k, left to right) gets
// bit 7 - k of the input in bit 0.
struct Spread {
    uint64_t lanes[256];
    constexpr Spread() : lanes{} {
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k)
                if (b & (0x80 >> k)) lanes[b] |= uint64_t{1} << (8 * k);
    }
};
constexpr Spread kSpread;

constexpr uint64_t kLowBits = 0x0101010101010101ull;

// Bit p of eight pixels gathered into one plane byte, leftmost pixel in bit 7.
inline uint8_t gather(uint64_t pixels, int p) {
    return static_cast<uint8_t>((((pixels >> p) & kLowBits) * 0x8040201008040201ull) >> 56);
}

inline uint64_t load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline void store8(uint8_t* p, uint64_t v) {
    std::memcpy(p, &v, 8);
}

inline uint64_t combine(uint64_t dst, uint64_t src, int op) {
    switch (op) {
        case XOR_PUT:
            return dst ^ src;
        case OR_PUT:
            return dst | src;
        case AND_PUT:
            return dst & src;
        default:
            return src;  // COPY_PUT, and NOT_PUT after inverting src
    }
}

inline uint8_t combine1(uint8_t dst, uint8_t src, int op) {
    return static_cast<uint8_t>(combine(dst, src, op));
}

// Orders a pair as unsigned 16-bit values, as the drivers compare them.
void order_unsigned(int& a, int& b) {
    if (static_cast<uint16_t>(a) > static_cast<uint16_t>(b)) std::swap(a, b);
}

}  // namespace

uint16_t imagesize(int left, int top, int right, int bottom) {
    const int64_t w = std::llabs(int64_t{right} - left) + 1;
    const int64_t h = std::llabs(int64_t{bottom} - top) + 1;
    // Either side this long already passes 16 bits (and the product could pass 64).
    if (w > 8 * 0xFFFF || h > 0xFFFF) return 0;
    return bgi::block_shape(w, h).imagesize();
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
    if (!drawing_allowed() || bitmap == nullptr) return;
    order_unsigned(left, right);
    order_unsigned(top, bottom);
    // Corners are 16-bit values: a distance that needs more bits can't be a block.
    const int64_t dx = int64_t{right} - left, dy = int64_t{bottom} - top;
    if (dx < -0xFFFF || dx > 0xFFFF || dy < -0xFFFF || dy > 0xFFFF) {
        set_error(grError);
        return;
    }
    const uint16_t dw = static_cast<uint16_t>(dx);
    const uint16_t dh = static_cast<uint16_t>(dy);
    const bgi::BlockShape shape = bgi::block_shape(int64_t{dw} + 1, int64_t{dh} + 1);
    const int64_t w = shape.width, h = shape.height;
    const int64_t stride = shape.row_bytes;
    const long room = heap::bytes_after(bitmap);
    if (shape.data_bytes > bgi::largest_block_data || (room >= 0 && shape.data_bytes > room)) {
        set_error(grError);
        return;
    }
    const State& s = state();
    auto* out = static_cast<uint8_t*>(bitmap);
    const int64_t x0 = abs_x(left), y0 = abs_y(top);
    bgi::write_block_header(out, shape);
    uint8_t* data = out + 4;
    const bool row_inside_x = x0 >= 0 && x0 + w <= s.width;
    for (int64_t j = 0; j < h; ++j, data += stride) {
        const int64_t y = y0 + j;
        if (y < 0 || y >= s.height) {
            std::memset(data, 0, static_cast<size_t>(stride));
            continue;
        }
        const uint8_t* row = s.draw + y * s.width;
        if (!planar()) {
            if (row_inside_x) {
                std::memcpy(data, row + x0, static_cast<size_t>(w));
            } else {
                for (int64_t i = 0; i < w; ++i) {
                    const int64_t x = x0 + i;
                    data[i] = (x >= 0 && x < s.width) ? row[x] : 0;
                }
            }
            continue;
        }
        const int64_t b = stride / 4;
        for (int64_t k = 0; k < b; ++k) {
            const int64_t x = x0 + 8 * k;
            const int64_t count = std::min<int64_t>(8, w - 8 * k);
            uint64_t pixels = 0;
            if (count == 8 && x >= 0 && x + 8 <= s.width) {
                pixels = load8(row + x);
            } else {
                uint8_t lane[8] = {};
                for (int64_t i = 0; i < count; ++i)
                    if (x + i >= 0 && x + i < s.width) lane[i] = row[x + i];
                pixels = load8(lane);
            }
            for (int p = 3; p >= 0; --p) data[(3 - p) * b + k] = gather(pixels, p);
        }
    }
}

void putimage(int left, int top, const void* bitmap, int op) {
    if (!drawing_allowed() || bitmap == nullptr) return;
    if (op < COPY_PUT || op > NOT_PUT) op = COPY_PUT;
    const long room = heap::bytes_after(bitmap);
    if (room >= 0 && room < 4) return;
    const auto* in = static_cast<const uint8_t*>(bitmap);
    const bgi::BlockShape shape = bgi::block_shape_of(in);
    const int64_t w = shape.width;
    int64_t h = shape.height;
    if (w <= 0 || h <= 0) return;
    const int64_t stride = shape.row_bytes;
    if (shape.data_bytes > bgi::largest_block_data) return;
    // A block shorter than its header claims is drawn as far as its whole rows go.
    if (room >= 0) h = std::min(h, (room - 4) / stride);
    State& s = state();
    const int64_t x0 = abs_x(left), y0 = abs_y(top);
    const uint8_t* data = in + 4;
    const int64_t first_col = std::max<int64_t>(0, -x0);
    const int64_t last_col = std::min<int64_t>(w, s.width - x0) - 1;  // inclusive
    if (first_col > last_col) return;
    const int64_t b = stride / 4;
    const uint64_t invert = planar() ? 0x0F0F0F0F0F0F0F0Full : ~uint64_t{0};
    for (int64_t j = 0; j < h; ++j, data += stride) {
        const int64_t y = y0 + j;
        if (y < 0) continue;
        if (y >= s.height) break;
        uint8_t* line = s.draw + y * s.width;  // block column i lands at line[x0 + i]
        if (!planar()) {
            for (int64_t i = first_col; i <= last_col; ++i) {
                uint8_t src = data[i];
                if (op == NOT_PUT) src = static_cast<uint8_t>(~src);
                line[x0 + i] = combine1(line[x0 + i], src, op);
            }
            continue;
        }
        const uint8_t* p3 = data;
        const uint8_t* p2 = data + b;
        const uint8_t* p1 = data + 2 * b;
        const uint8_t* p0 = data + 3 * b;
        for (int64_t k = first_col / 8; k <= last_col / 8; ++k) {
            uint64_t src = (kSpread.lanes[p3[k]] << 3) | (kSpread.lanes[p2[k]] << 2) |
                           (kSpread.lanes[p1[k]] << 1) | kSpread.lanes[p0[k]];
            if (op == NOT_PUT) src ^= invert;
            const int64_t i0 = 8 * k;
            if (i0 >= first_col && i0 + 7 <= last_col) {
                uint8_t* dst = line + (x0 + i0);
                store8(dst, combine(load8(dst), src, op));
            } else {
                uint8_t lane[8];
                store8(lane, src);
                const int64_t from = std::max(i0, first_col), to = std::min(i0 + 7, last_col);
                for (int64_t i = from; i <= to; ++i)
                    line[x0 + i] = combine1(line[x0 + i], lane[i - i0], op);
            }
        }
    }
    touched();
}
