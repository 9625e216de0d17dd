// PNG files through libpng's simplified interface, which keeps libpng's longjmp error
// handling inside the library: a damaged file ends in a false result, never a crash.
#include "snapshot/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "pc/vga.h"

namespace snapshot {
namespace {

// Refuse pictures whose size alone would exhaust memory (a forged header): a side of 16384
// pixels at most, and 16 M pixels (48 MB of RGB) in all.
constexpr png_uint_32 kLargestSide = 16384;
constexpr uint64_t kLargestArea = uint64_t{4096} * 4096;

// A new file beside `path` for the picture until it is whole, created here and now (never one
// that was there already), and its name in `temp`; null with errno when none can be made.
std::FILE* make_temporary(const std::string& path, std::string* temp) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = folder + "." + base + "." + std::to_string(getpid()) + "-" +
                std::to_string(serial++) + ".tmp";
        const int fd = ::open(
            temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            std::FILE* file = fdopen(fd, "wb");
            if (file != nullptr) return file;
            const int error = errno;
            ::close(fd);
            ::unlink(temp->c_str());
            errno = error;
            return nullptr;
        }
        if (errno != EEXIST) return nullptr;
    }
    errno = EEXIST;
    return nullptr;
}

}  // namespace

bool write_png(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3) {
        errno = EINVAL;
        return false;
    }
    std::string temp;
    std::FILE* file = make_temporary(path, &temp);
    if (file == nullptr) return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    errno = 0;
    const bool ok = png_image_write_to_stdio(&png, file, 0, image.rgb.data(), 0, nullptr) != 0;
    // The first error is the one that counts (a full disk, the file-size limit).
    int error = ok ? 0 : (errno != 0 ? errno : EIO);
    png_image_free(&png);
    if (std::fflush(file) != 0 && error == 0) error = errno;
    if (std::ferror(file) != 0 && error == 0) error = EIO;
    if (error == 0 && ::fsync(fileno(file)) != 0) error = errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    // The picture takes its name only once it is whole.
    if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool write_png(const std::string& path, const uint8_t* pixels, int width, int height,
               const host::Rgb* palette) {
    if (pixels == nullptr || palette == nullptr || width <= 0 || height <= 0) {
        errno = EINVAL;
        return false;
    }
    Image image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width) * height * 3);
    uint8_t* out = image.rgb.data();
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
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
    if (png.width == 0 || png.height == 0 || png.width > kLargestSide ||
        png.height > kLargestSide || uint64_t{png.width} * png.height > kLargestArea) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGB;
    // Left uncleared until the pixels arrive: a header may claim far more than the file
    // holds, and the read then fails after touching only what it decoded.
    const size_t size = PNG_IMAGE_SIZE(png);
    std::unique_ptr<uint8_t[]> rgb(new uint8_t[size]);
    if (png_image_finish_read(&png, nullptr, rgb.get(), 0, nullptr) == 0) {
        png_image_free(&png);
        return false;
    }
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->rgb.assign(rgb.get(), rgb.get() + size);
    png_image_free(&png);
    return true;
}

}  // namespace snapshot
