/*
 * Converts between Picture values, one byte a pixel, and the packed image blocks, whole picture
 * files and hexadecimal text art. The file readers go through decode_block, which takes all sizes
 * from the block's own header and reports how many bytes it used, so decode_file can step from
 * block to block and the single-block readers can compare lengths. The overloads with a Layout
 * argument pass planar work on to those without one and handle linear blocks themselves. Decoders
 * build a local result and move it to the caller only on success; a refusal returns false with its
 * reason through fail.
 */
#include "tools/icn_picture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace icn {

namespace {

constexpr std::size_t kHeaderBytes = 4;
// Holds for planar blocks only. A linear block has more: 20 x 20 takes 486 bytes, of which 404 are
// header and pixels, so 82 are spare.
constexpr std::size_t kSpareBytes = 2;

// Rounds up to whole bytes: 20 pixels take 3 bytes, 32 take 4.
int row_bytes(int width) {
    return (width + 7) / 8;
}

// Put together byte by byte, so neither the host's byte order nor alignment matters. The caller
// checks first that two bytes are there.
uint16_t get_word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void put_word(std::vector<uint8_t>& out, std::size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Returns false so that a caller can refuse and explain in one statement. A null error drops the
// text.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

uint16_t block_bytes(int width, int height) {
    return block_bytes(width, height, Layout::kPlanar);
}

// The 6 is the 4 header bytes and 2 more. For 20 x 20, row_bytes is 3, so planar gives 6 + 4 * 3 *
// 20 = 246 and linear 6 + 8 * 3 * 20 = 486.
uint16_t block_bytes(int width, int height, Layout layout) {
    const uint32_t bits = layout == Layout::kPlanar ? 4u : 8u;
    const uint32_t bytes =
        6u + bits * static_cast<uint32_t>(row_bytes(width)) * static_cast<uint32_t>(height);
    // The sum is kept in 32 bits so that an oversize block is seen before narrowing: planar 640 x
    // 204 gives 65286 and fits, 640 x 205 gives 65606 and becomes 0.
    return bytes > 0xFFFF ? 0 : static_cast<uint16_t>(bytes);
}

// Returns an empty vector when the block passes 16 bits. The copy goes by the length of pixels, so
// that must be width * height. Bytes after the pixels keep the 0 they were created with.
std::vector<uint8_t> encode_block(const Picture& picture, Layout layout) {
    if (layout == Layout::kPlanar) return encode_block(picture);
    std::vector<uint8_t> out(block_bytes(picture.width, picture.height, layout), 0);
    if (out.empty()) return out;
    put_word(out, 0, static_cast<uint16_t>(picture.width));
    put_word(out, 2, static_cast<uint16_t>(picture.height));
    std::copy(picture.pixels.begin(), picture.pixels.end(), out.begin() + kHeaderBytes);
    return out;
}

bool decode_block(const uint8_t* data, std::size_t size, Layout layout, Picture* picture,
                  std::size_t* used, std::string* error) {
    if (layout == Layout::kPlanar) return decode_block(data, size, picture, used, error);
    if (size < kHeaderBytes) return fail(error, "block header cut short");
    const int width = get_word(data);
    const int height = get_word(data + 2);
    // Linear headers hold the sizes themselves, so 0 can occur here; the planar form adds 1 to
    // each word and cannot give it.
    if (width == 0 || height == 0) return fail(error, "empty block");
    // Must come before the casts to int16_t below, which could not hold more.
    if (width > 0x7FFF || height > 0x7FFF) return fail(error, "block size out of range");
    const uint16_t bytes = block_bytes(width, height, layout);
    if (bytes == 0) return fail(error, "block larger than 64 KB");
    // Only header and pixels have to be present. The used count is capped at size, so a block
    // without its spare bytes counts as wholly read.
    const std::size_t data_bytes = kHeaderBytes + static_cast<std::size_t>(width) * height;
    if (size < data_bytes) return fail(error, "block cut short");
    Picture out;
    out.width = static_cast<int16_t>(width);
    out.height = static_cast<int16_t>(height);
    out.pixels.assign(data + kHeaderBytes, data + data_bytes);
    *picture = std::move(out);
    *used = size < bytes ? size : bytes;
    return true;
}

bool decode_button(const std::vector<uint8_t>& bytes, Layout layout, Picture* picture,
                   std::string* error) {
    const std::size_t expected = block_bytes(kButtonSide, kButtonSide, layout);
    if (bytes.size() != expected)
        return fail(error, std::to_string(bytes.size()) + " bytes, a button picture is " +
                               std::to_string(expected));
    Picture out;
    std::size_t used = 0;
    if (!decode_block(bytes.data(), bytes.size(), layout, &out, &used, error)) return false;
    // The length alone does not settle the shape: a planar 24 x 20 block also has 3 bytes a plane
    // row and takes 246 bytes.
    if (out.width != kButtonSide || out.height != kButtonSide)
        return fail(error, "holds a " + std::to_string(out.width) + " x " +
                               std::to_string(out.height) + " picture, not 20 x 20");
    *picture = std::move(out);
    return true;
}

bool decode_bitmap(const std::vector<uint8_t>& bytes, Layout layout, Picture* picture,
                   std::string* error) {
    Picture out;
    std::size_t used = 0;
    if (!decode_block(bytes.data(), bytes.size(), layout, &out, &used, error)) return false;
    std::size_t largest = block_bytes(out.width, out.height, layout);
    if (layout == Layout::kLinear) {
        // For 20 x 20 this is the size of 21 x 21: 6 + 8 * 3 * 21 = 510 instead of 486.
        const std::size_t reloaded = block_bytes(out.width + 1, out.height + 1, layout);
        // When the larger size does not fit 16 bits, block_bytes gives 0 and the plain size stays
        // the limit.
        if (reloaded > largest) largest = reloaded;
    }
    if (bytes.size() > largest)
        return fail(error, std::to_string(bytes.size() - largest) + " bytes after the picture");
    *picture = std::move(out);
    return true;
}

// Spreads each colour over four plane rows. The block starts as zeros, so only set bits need
// writing; colour bits above the fourth are dropped. An oversize picture gives an empty vector.
std::vector<uint8_t> encode_block(const Picture& picture) {
    const int b = row_bytes(picture.width);
    std::vector<uint8_t> out(block_bytes(picture.width, picture.height), 0);
    if (out.empty()) return out;
    put_word(out, 0, static_cast<uint16_t>(picture.width - 1));
    put_word(out, 2, static_cast<uint16_t>(picture.height - 1));
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const uint8_t colour = picture.at(column, row);
            for (int plane = 0; plane < 4; ++plane) {
                if (!(colour & (1 << plane))) continue;
                // Plane 3 comes first, hence 3 - plane. In a picture 20 wide (b = 3), plane 0 of
                // column 10 in row 1 lies at 4 + 12 + 9 + 1 = 26, under mask 0x80 >> 2 = 0x20.
                const std::size_t at = kHeaderBytes + static_cast<std::size_t>(row) * 4 * b +
                                       static_cast<std::size_t>(3 - plane) * b + column / 8;
                out[at] |= static_cast<uint8_t>(0x80 >> (column % 8));
            }
        }
    }
    return out;
}

bool decode_block(const uint8_t* data, std::size_t size, Picture* picture, std::size_t* used,
                  std::string* error) {
    if (size < kHeaderBytes) return fail(error, "block header cut short");
    // Added as int, so a word of 0xFFFF becomes 65536 and is refused below instead of wrapping to
    // 0.
    const int width = get_word(data) + 1;
    const int height = get_word(data + 2) + 1;
    if (width > 0x7FFF || height > 0x7FFF) return fail(error, "block size out of range");
    const uint16_t bytes = block_bytes(width, height);
    if (bytes == 0) return fail(error, "block larger than 64 KB");
    // The spare bytes of the last block in a file may be missing: readers ignore them.
    const std::size_t data_bytes = bytes - kSpareBytes;
    if (size < data_bytes) return fail(error, "block cut short");
    const int b = row_bytes(width);
    Picture out;
    out.width = static_cast<int16_t>(width);
    out.height = static_cast<int16_t>(height);
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            uint8_t colour = 0;
            for (int plane = 0; plane < 4; ++plane) {
                const std::size_t at = kHeaderBytes + static_cast<std::size_t>(row) * 4 * b +
                                       static_cast<std::size_t>(3 - plane) * b + column / 8;
                // Gathers the colour from the same offsets and masks that encode_block writes.
                if (data[at] & (0x80 >> (column % 8))) colour |= static_cast<uint8_t>(1 << plane);
            }
            out.pixels[static_cast<std::size_t>(row) * width + column] = colour;
        }
    }
    *picture = std::move(out);
    *used = size < bytes ? size : bytes;
    return true;
}

std::vector<uint8_t> encode_file(const std::vector<Picture>& pictures) {
    std::vector<uint8_t> out(2, 0);
    // An empty list gives just the word 0, which is also how a file of one picture begins.
    if (pictures.empty()) return out;
    put_word(out, 0, static_cast<uint16_t>(pictures.size() - 1));
    for (const Picture& picture : pictures) {
        const std::vector<uint8_t> block = encode_block(picture);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

bool decode_file(const std::vector<uint8_t>& bytes, std::vector<Picture>* pictures,
                 std::string* error) {
    if (bytes.size() < 2) return fail(error, "file shorter than its leading word");
    // Widened before adding 1, so the word 0xFFFF means 65536 pictures and not none.
    const std::size_t count = static_cast<std::size_t>(get_word(bytes.data())) + 1;
    std::vector<Picture> out;
    std::size_t at = 2;
    for (std::size_t i = 0; i < count; ++i) {
        Picture picture;
        std::size_t used = 0;
        std::string why;
        // The block's reason goes into its own string so that the picture's index can be put in
        // front of it.
        if (!decode_block(bytes.data() + at, bytes.size() - at, &picture, &used, &why))
            return fail(error, "picture " + std::to_string(i) + ": " + why);
        if (!out.empty() && (picture.width != out[0].width || picture.height != out[0].height))
            return fail(error, "picture " + std::to_string(i) + " differs in size");
        // used never exceeds the bytes that were left, so at cannot pass the end and the check
        // after the loop sees only surplus bytes.
        at += used;
        out.push_back(std::move(picture));
    }
    if (at != bytes.size())
        return fail(error, std::to_string(bytes.size() - at) + " bytes after the last picture");
    *pictures = std::move(out);
    return true;
}

bool parse_text_art(const std::string& text, std::vector<Picture>* pictures, std::string* error) {
    std::vector<Picture> out;
    Picture current;
    int line_number = 0;
    // Does nothing while no row has been read, so leading or repeated blank lines make no empty
    // pictures. The reset gives the next picture a fresh start after the move.
    auto finish = [&]() {
        if (current.height > 0) out.push_back(std::move(current));
        current = Picture{};
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        // Accepts CRLF text; a line holding only the carriage return becomes blank and separates
        // pictures.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            finish();
            continue;
        }
        // The first row of a picture sets the width that its later rows must match.
        if (current.height == 0) {
            if (line.size() > 0x7FFF) return fail(error, "line too long");
            current.width = static_cast<int16_t>(line.size());
        } else if (static_cast<int>(line.size()) != current.width) {
            return fail(error, "line " + std::to_string(line_number) + ": " +
                                   std::to_string(line.size()) + " characters, expected " +
                                   std::to_string(current.width));
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int value = hex_value(line[i]);
            if (value < 0)
                return fail(error, "line " + std::to_string(line_number) + ", column " +
                                       std::to_string(i + 1) + ": '" + line[i] +
                                       "' is not a colour (0-9, A-F)");
            current.pixels.push_back(static_cast<uint8_t>(value));
        }
        ++current.height;
    }
    // The last picture need not be followed by a blank line.
    finish();
    if (out.empty()) return fail(error, "no picture in the text");
    for (const Picture& picture : out)
        if (picture.width != out[0].width || picture.height != out[0].height)
            return fail(error, "pictures differ in size");
    *pictures = std::move(out);
    return true;
}

std::string format_text_art(const std::vector<Picture>& pictures) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // The blank line stands between pictures only, which is the separator parse_text_art
        // expects.
        if (i > 0) out += '\n';
        const Picture& picture = pictures[i];
        for (int row = 0; row < picture.height; ++row) {
            for (int column = 0; column < picture.width; ++column)
                out += kDigits[picture.at(column, row) & 15];
            out += '\n';
        }
    }
    return out;
}

Picture inverted(const Picture& picture) {
    Picture out = picture;
    // Same as flipping the four low bits: 7 becomes 8, 15 becomes 0. The mask keeps the result in
    // 0-15.
    for (uint8_t& colour : out.pixels) colour = static_cast<uint8_t>(15 - (colour & 15));
    return out;
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Stream buffer iterators take the bytes as they are, skipping no white space. An empty file
    // succeeds with no bytes, and the decoders refuse it by its length.
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushes before judging, so that an error that shows only when the buffer is written out
    // still counts.
    return static_cast<bool>(out.flush());
}

}  // namespace icn
