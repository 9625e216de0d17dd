// Pictures in the 16-colour image block layout and the icon picture file that holds them,
// plus their editable text-art form. Pure file-layout code: no graphics library needed.
//
// Image block (16 colours): word w - 1, word h - 1 (little-endian), then h pixel rows, top
// row first; each row is four plane rows (plane 3, 2, 1, 0) of (w + 7) / 8 bytes, leftmost
// pixel in bit 7; then 2 spare bytes. Colour bit p of a pixel is its bit in plane p.
//
// Image block (256 colours): word w, word h, then h rows of w bytes (one colour number a
// pixel), then as many spare bytes as bring it to the same size rule with 8 bits a pixel.
//
// Icon picture file: word "index of the last picture", then that many + 1 blocks.
// Button picture file: one 20 x 20 block and nothing else (246 bytes, or 486 in 256 colours).
// Bitmap file: one block of any size and nothing else.
//
// Text art: one character a pixel, one line a pixel row; the character is the colour
// number as a hexadecimal digit (0-9, A-F; a-f read the same). Several pictures in one
// text are separated by a blank line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace icn {

struct Picture {
    int16_t width = 0;
    int16_t height = 0;
    std::vector<uint8_t> pixels;  // colour numbers 0-15, width * height, row 0 first

    uint8_t at(int column, int row) const { return pixels[row * width + column]; }
    bool operator==(const Picture&) const = default;
};

// The icon size in the 640-wide modes.
constexpr int16_t kIconSide = 32;
// The button picture size in every mode.
constexpr int16_t kButtonSide = 20;

// The block layouts of the two graphics drivers.
enum class Layout {
    kPlanar,  // 16 colours: header w - 1, h - 1; four plane rows a pixel row
    kLinear,  // 256 colours: header w, h; one byte a pixel
};

// Bytes of a block of w x h pixels including the spare bytes (what imagesize gives);
// 0 when that does not fit 16 bits.
uint16_t block_bytes(int width, int height);

// The block of a picture, block_bytes long, spare bytes 0.
std::vector<uint8_t> encode_block(const Picture& picture);

// Reads the block at the start of `data`; its size comes from its header. On success
// *used is the number of bytes the block takes (spare bytes included).
bool decode_block(const uint8_t* data, std::size_t size, Picture* picture, std::size_t* used,
                  std::string* error);

// The same in either layout. A linear block holds colour numbers 0-255.
uint16_t block_bytes(int width, int height, Layout layout);
std::vector<uint8_t> encode_block(const Picture& picture, Layout layout);
bool decode_block(const uint8_t* data, std::size_t size, Layout layout, Picture* picture,
                  std::size_t* used, std::string* error);

// A button picture file: exactly one 20 x 20 block with its spare bytes.
bool decode_button(const std::vector<uint8_t>& bytes, Layout layout, Picture* picture,
                   std::string* error);

// A bitmap file: one block; its spare bytes may be missing. A linear file may also hold the
// larger count a bitmap loaded and saved again writes (the size rule for w + 1, h + 1).
bool decode_bitmap(const std::vector<uint8_t>& bytes, Layout layout, Picture* picture,
                   std::string* error);

// A whole icon picture file; all pictures must have the same size.
std::vector<uint8_t> encode_file(const std::vector<Picture>& pictures);
// Reads every picture of a file. A file that ends early, has bytes left over, or holds
// blocks of different sizes is refused.
bool decode_file(const std::vector<uint8_t>& bytes, std::vector<Picture>* pictures,
                 std::string* error);

bool parse_text_art(const std::string& text, std::vector<Picture>* pictures, std::string* error);
std::string format_text_art(const std::vector<Picture>& pictures);

// Colour n shown pressed (the picture inverted): 15 - n.
Picture inverted(const Picture& picture);

bool read_whole_file(const std::string& path, std::vector<uint8_t>* bytes);
bool write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace icn
