// PNG files through libpng's simplified interface, which keeps libpng's longjmp error
// handling inside the library: a damaged file ends in a false result, never a crash.
#include "snapshot/png_file.h"

#include <png.h>

#include <cstring>

#include "pc/vga.h"

namespace snapshot {
namespace {

// Refuse pictures whose size alone would exhaust memory (a forged header).
constexpr png_uint_32 kLargestSide = 16384;

}  // namespace

bool write_png(const std::string& path, const Image& image) {
    // The product is formed in size_t, so a large picture does not overflow int; a 2 x 2 picture
    // must bring exactly 12 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3)
        return false;
    png_image png;
    // libpng needs the struct zeroed, its opaque pointer above all, and the version set before the
    // first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // The zeros mean no conversion to 8 bits, as the data has that depth already, and rows packed
    // without padding.
    const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr);
    png_image_free(&png);
    return ok != 0;
}

bool write_png(const std::string& path, const uint8_t* pixels, int width, int height,
               const host::Rgb* palette) {
    if (pixels == nullptr || palette == nullptr || width <= 0 || height <= 0) return false;
    Image image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width) * height * 3);
    uint8_t* out = image.rgb.data();
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        // A colour number can be anything up to 255, so the palette must have an entry for each
        // number the pixels use.
        const host::Rgb c = palette[pixels[i]];
        *out++ = c.r;
        *out++ = c.g;
        *out++ = c.b;
    }
    return write_png(path, image);
}

bool save_visible_page(const std::string& path) {
    const host::VideoView view = pc::vga().visible();
    return write_png(path, view.pixels, view.width, view.height, pc::vga().palette());
}

bool read_png(const std::string& path, Image* image) {
    if (image == nullptr) return false;
    *image = Image{};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        png_image_free(&png);
        return false;
    }
    // Checked from the header before the buffer is allocated: at the limit, 16384 * 16384 * 3
    // already comes to 805306368 bytes.
    if (png.width == 0 || png.height == 0 || png.width > kLargestSide ||
        png.height > kLargestSide) {
        png_image_free(&png);
        return false;
    }
    // Must come before PNG_IMAGE_SIZE, which works from the format; libpng then converts grey,
    // palette or 16-bit files to RGB.
    png.format = PNG_FORMAT_RGB;
    // The buffer starts zeroed and no background is passed below, so transparent pixels blend onto
    // black.
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return false;
    }
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->rgb = std::move(rgb);
    png_image_free(&png);
    return true;
}

}  // namespace snapshot
