// The geometry of an image block, in one place for everything that makes, sizes, reads or
// draws blocks: getimage, putimage and imagesize here, and the toolkit's picture readers.
//
// Two layouts, fixed by the driver in use (all words 16-bit, low byte first):
//   planar (the 16-colour driver): words w - 1 and h - 1, then per pixel row the plane rows
//       3, 2, 1, 0, each B = (w + 7) / 8 bytes, leftmost pixel in bit 7;
//   linear (the 256-colour driver): words w and h, then w bytes a pixel row, one colour each.
// imagesize counts 6 + B * bits-per-pixel * h bytes in both (4 or 8 bits), so a block has
// spare bytes after its rows: 2 in the planar layout, more in the linear one.
#pragma once

#include <cstdint>

namespace bgi {

enum class BlockLayout : uint8_t {
    planar,  // 16 colours
    linear,  // 256 colours
};

// The layout of the driver in use (planar before any mode is set).
BlockLayout block_layout();

// What a block of a width x height picture holds. Sizes are 64-bit, so that a header that
// claims far too much can be told apart from one that fits.
struct BlockShape {
    BlockLayout layout = BlockLayout::planar;
    int64_t width = 0;  // pixels
    int64_t height = 0;
    int64_t row_bytes = 0;   // one pixel row: 4 * B (planar) or w (linear)
    int64_t data_bytes = 0;  // header and pixel rows: what getimage writes, putimage reads
    int64_t size = 0;        // imagesize's count: the data and the spare bytes

    // The header words of such a block.
    uint16_t first_word() const;
    uint16_t second_word() const;
    // imagesize's count when it fits 16 bits, else 0 (as imagesize answers).
    uint16_t imagesize() const { return size > 0xFFFF ? 0 : static_cast<uint16_t>(size); }
};

// The bytes of header and pixel rows no block can pass: 64 KB less the spare bytes.
constexpr int64_t largest_block_data = 0xFFFF - 2;

// A block of a width x height picture (both at least 0), in `layout`.
BlockShape block_shape(int64_t width, int64_t height, BlockLayout layout);
// ... in the layout of the driver in use.
BlockShape block_shape(int64_t width, int64_t height);

// The picture a block header describes, the words read as `layout` has them (a linear
// header may describe an empty picture: width or height 0).
BlockShape block_shape_of_header(uint16_t first_word, uint16_t second_word, BlockLayout layout);
// The header at the start of `block` (4 bytes), in the layout of the driver in use.
BlockShape block_shape_of(const void* block);

// Writes the header of a block of `shape` into the first 4 bytes of `block`.
void write_block_header(void* block, const BlockShape& shape);

}  // namespace bgi
