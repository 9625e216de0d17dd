/*
 * Works out the geometry of an image block and converts it to and from the four header bytes.
 * Shapes are all computed by the three-argument block_shape, so sizing, reading and drawing agree.
 * The layout defaults to that of the colour count at the moment of the call, so a header reads
 * back correctly only while a driver with the same layout is in use.
 */
#include "bgi/image_block.h"

#include "bgi/state.h"

namespace bgi {

BlockLayout block_layout() {
    return detail::state().colors == 16 ? BlockLayout::planar : BlockLayout::linear;
}

uint16_t BlockShape::first_word() const {
    return static_cast<uint16_t>(layout == BlockLayout::planar ? width - 1 : width);
}

uint16_t BlockShape::second_word() const {
    return static_cast<uint16_t>(layout == BlockLayout::planar ? height - 1 : height);
}

BlockShape block_shape(int64_t width, int64_t height, BlockLayout layout) {
    BlockShape shape;
    shape.layout = layout;
    shape.width = width;
    shape.height = height;
    const int64_t plane_row = (width + 7) / 8;
    const bool planar = layout == BlockLayout::planar;
    shape.row_bytes = planar ? 4 * plane_row : width;
    shape.data_bytes = 4 + shape.row_bytes * height;
    // Linear blocks are counted in whole groups of eight pixels: 10 x 1 gives 6 + 2 * 8 = 22
    // bytes, though data_bytes is 14.
    shape.size = 6 + plane_row * (planar ? 4 : 8) * height;
    return shape;
}

BlockShape block_shape(int64_t width, int64_t height) {
    return block_shape(width, height, block_layout());
}

BlockShape block_shape_of_header(uint16_t first_word, uint16_t second_word, BlockLayout layout) {
    // Widened before adding, so a word of 0xFFFF means 65536 and does not wrap to 0.
    if (layout == BlockLayout::planar) {
        return block_shape(int64_t{first_word} + 1, int64_t{second_word} + 1, layout);
    }
    return block_shape(first_word, second_word, layout);
}

BlockShape block_shape_of(const void* block) {
    const auto* b = static_cast<const uint8_t*>(block);
    return block_shape_of_header(static_cast<uint16_t>(b[0] | (b[1] << 8)),
                                 static_cast<uint16_t>(b[2] | (b[3] << 8)), block_layout());
}

void write_block_header(void* block, const BlockShape& shape) {
    auto* b = static_cast<uint8_t*>(block);
    const uint16_t first = shape.first_word();
    const uint16_t second = shape.second_word();
    b[0] = static_cast<uint8_t>(first);
    b[1] = static_cast<uint8_t>(first >> 8);
    b[2] = static_cast<uint8_t>(second);
    b[3] = static_cast<uint8_t>(second >> 8);
}

}  // namespace bgi
