// Pictures as PNG files: the visible page saved for people and tests, and PNGs read back
// for golden-picture comparisons and picture sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host.h"

namespace snapshot {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes, row 0 first
};

// Writes colour numbers through a palette as an RGB PNG. True on success. The picture goes
// to a new file in the same folder, which takes the name only once it is whole: a failed
// write leaves what had the name as it was and nothing else behind, and sets errno.
bool write_png(const std::string& path, const uint8_t* pixels, int width, int height,
               const host::Rgb* palette);
bool write_png(const std::string& path, const Image& image);
// The page the VGA shows.
bool save_visible_page(const std::string& path);
// Reads any PNG as 8-bit RGB. False (and an empty image) when it is missing or damaged.
bool read_png(const std::string& path, Image* image);

}  // namespace snapshot
