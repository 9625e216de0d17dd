// icn_tool: packs text-art pictures into icon picture files and back, and draws a sheet of
// icons for people to look at.
//
//   icn_tool pack SRC.txt OUT.icn          text art (32 x 32 pictures) -> picture file
//   icn_tool unpack IN.icn OUT.txt         picture file -> text art
//   icn_tool sheet OUT.png IN.icn...       every icon as drawn (top row) and pressed
//                                          (bottom row), four times enlarged
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/icn_picture.h"

namespace {

// The 16 colours of the display.
constexpr uint8_t kPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

int usage() {
    std::fprintf(stderr,
                 "usage: icn_tool pack SRC.txt OUT.icn\n"
                 "       icn_tool unpack IN.icn OUT.txt\n"
                 "       icn_tool sheet OUT.png IN.icn...\n");
    return 2;
}

int complain(const std::string& path, const std::string& what) {
    std::fprintf(stderr, "icn_tool: %s: %s\n", path.c_str(), what.c_str());
    return 1;
}

bool load_icons(const std::string& path, std::vector<icn::Picture>* pictures, std::string* why) {
    std::vector<uint8_t> bytes;
    if (!icn::read_whole_file(path, &bytes)) {
        *why = "cannot read the file";
        return false;
    }
    return icn::decode_file(bytes, pictures, why);
}

int pack(const std::string& source, const std::string& target) {
    std::vector<uint8_t> text;
    if (!icn::read_whole_file(source, &text)) return complain(source, "cannot read the file");
    std::vector<icn::Picture> pictures;
    std::string why;
    if (!icn::parse_text_art(std::string(text.begin(), text.end()), &pictures, &why))
        return complain(source, why);
    const icn::Picture& first = pictures.front();
    if (first.width != icn::kIconSide || first.height != icn::kIconSide)
        return complain(source, "pictures are " + std::to_string(first.width) + " x " +
                                    std::to_string(first.height) + ", icons are 32 x 32");
    if (!icn::write_whole_file(target, icn::encode_file(pictures)))
        return complain(target, "cannot write the file");
    return 0;
}

int unpack(const std::string& source, const std::string& target) {
    std::vector<icn::Picture> pictures;
    std::string why;
    if (!load_icons(source, &pictures, &why)) return complain(source, why);
    const std::string text = icn::format_text_art(pictures);
    if (!icn::write_whole_file(target, std::vector<uint8_t>(text.begin(), text.end())))
        return complain(target, "cannot write the file");
    return 0;
}

bool write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = 0; row < height; ++row)
            png_write_row(png, rgb.data() + static_cast<std::size_t>(row) * width * 3);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// Each icon in a black frame on light grey, as on the main screen, four times enlarged.
int sheet(const std::string& target, const std::vector<std::string>& sources) {
    constexpr int kScale = 4;
    constexpr int kCell = 35;  // icons stand 35 pixels apart
    const int columns = static_cast<int>(sources.size());
    const int width = (columns * kCell + 3) * kScale;
    const int height = (2 * kCell + 3) * kScale;
    std::vector<uint8_t> screen(static_cast<std::size_t>(width / kScale) * (height / kScale), 7);
    const int screen_width = width / kScale;
    auto put = [&](int x, int y, uint8_t colour) {
        screen[static_cast<std::size_t>(y) * screen_width + x] = colour;
    };
    for (int i = 0; i < columns; ++i) {
        std::vector<icn::Picture> pictures;
        std::string why;
        if (!load_icons(sources[i], &pictures, &why)) return complain(sources[i], why);
        for (int pressed = 0; pressed < 2; ++pressed) {
            const icn::Picture picture =
                pressed ? icn::inverted(pictures.front()) : pictures.front();
            const int x0 = 3 + i * kCell;
            const int y0 = 3 + pressed * kCell;
            for (int k = -1; k <= picture.width; ++k) {
                put(x0 + k, y0 - 1, 0);
                put(x0 + k, y0 + picture.height, 0);
            }
            for (int k = -1; k <= picture.height; ++k) {
                put(x0 - 1, y0 + k, 0);
                put(x0 + picture.width, y0 + k, 0);
            }
            for (int row = 0; row < picture.height; ++row)
                for (int column = 0; column < picture.width; ++column)
                    put(x0 + column, y0 + row, picture.at(column, row));
        }
    }
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t colour =
                screen[static_cast<std::size_t>(y / kScale) * screen_width + x / kScale];
            std::memcpy(&rgb[(static_cast<std::size_t>(y) * width + x) * 3], kPalette[colour], 3);
        }
    if (!write_png(target, width, height, rgb)) return complain(target, "cannot write the file");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "pack" && argc == 4) return pack(argv[2], argv[3]);
    if (command == "unpack" && argc == 4) return unpack(argv[2], argv[3]);
    if (command == "sheet" && argc >= 4)
        return sheet(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    return usage();
}
