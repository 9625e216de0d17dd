// Image blocks and icon picture files made byte by byte, for the tests that read them.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace gui_test {

using Colouring = std::function<int(int column, int row)>;

inline void put_word(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The 16-colour layout: header (w - 1, h - 1), then per row the planes 3, 2, 1, 0.
inline std::vector<uint8_t> planar_block(int w, int h, const Colouring& colour) {
    int row_bytes = (w + 7) / 8;
    std::vector<uint8_t> block(4 + 4 * row_bytes * h + 2, 0);
    put_word(block, 0, static_cast<uint16_t>(w - 1));
    put_word(block, 2, static_cast<uint16_t>(h - 1));
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            int c = colour(i, j);
            for (int plane = 0; plane < 4; ++plane) {
                if ((c >> plane) & 1) {
                    block[4 + j * 4 * row_bytes + (3 - plane) * row_bytes + i / 8] |=
                        static_cast<uint8_t>(0x80 >> (i % 8));
                }
            }
        }
    }
    return block;
}

// The 256-colour layout: header (w, h), one byte a pixel, padded to imagesize's count.
inline std::vector<uint8_t> linear_block(int w, int h, const Colouring& colour) {
    int row_bytes = (w + 7) / 8;
    std::vector<uint8_t> block(6 + 8 * row_bytes * h, 0);
    put_word(block, 0, static_cast<uint16_t>(w));
    put_word(block, 2, static_cast<uint16_t>(h));
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) block[4 + j * w + i] = static_cast<uint8_t>(colour(i, j));
    }
    return block;
}

// The 640-wide icon file: the index of the last picture, then the pictures.
inline std::vector<uint8_t> icon_file_640(uint16_t last_index,
                                          const std::vector<std::vector<uint8_t>>& pictures) {
    std::vector<uint8_t> bytes(2);
    put_word(bytes, 0, last_index);
    for (const auto& p : pictures) bytes.insert(bytes.end(), p.begin(), p.end());
    return bytes;
}

inline void write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A picture whose every pixel has a colour of its own pattern, so inversion shows.
inline int test_pattern(int column, int row) {
    return (column + 2 * row) % 16;
}

}  // namespace gui_test
