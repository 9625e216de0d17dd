// Reading the pictures of an icon picture file (base name + ".icn") and the placeholder
// shown in place of a picture that cannot be read. Shared by Icon and Acticon; Button
// borrows the placeholder.
#pragma once

#include <cstdint>
#include <cstdio>

namespace icon_file {

// The picture size and block layout of the current graphics mode.
struct Picture {
    int16_t width;
    int16_t height;
    uint16_t block_bytes;  // imagesize of the picture's rectangle
    bool planar;           // 16-colour layout (header w - 1, h - 1) or 256-colour (w, h)
};

// Icon: 32 x 32 in the 640-wide modes, 20 x 16 otherwise. Acticon: always 32 x 32.
Picture icon_picture();
Picture frame_picture();

// Builds "<base>.icn" into `name` (capacity `size`); false when the base name is too long.
bool build_name(char* name, std::size_t size, const char* base);

// Fills `block` (block_bytes long) with a valid image block of the picture's size: light
// grey with a dark grey cross.
void make_placeholder(void* block, const Picture& picture);

// How many pictures in memory are placeholders: pictures missing or damaged, which the
// screen owes its user a word about. A picture's owner calls forget() before it frees it.
int placeholders_in_use();
void forget(const void* block);

// True when the block header describes the picture's size in the mode's layout; otherwise
// writes the size the header claims into *width, *height.
bool header_matches(const void* block, const Picture& picture, int* width, int* height);

// Reports "<base>.icn: <what>" as the toolkit reports (gui/report.h).
void report(const char* base, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Reads up to `count` bytes; returns how many were read.
std::size_t read_bytes(std::FILE* file, void* into, std::size_t count);

}  // namespace icon_file
