// icn_tool: packs text-art or PNG pictures into the program's picture files and back, and
// draws a sheet of them for people to look at.
//
//   icn_tool pack [--256] SRC OUT          SRC.txt (text art) or SRC.png -> picture file
//   icn_tool unpack [--256] IN OUT         picture file -> OUT.txt (text art) or OUT.png
//   icn_tool sheet [--256] OUT.png IN...   every picture twice, four times enlarged
//
// The kind of picture file follows its name:
//   NAME.icn   icon picture file: 32 x 32 pictures (16-colour layout only)
//   NAME.btn   button picture: one 20 x 20 block
//   any other  bitmap file: one block of any size
// --256 reads and writes button pictures and bitmap files in the 256-colour layout.
//
// The sheet shows icons in their frame, normal and pressed (inverted); button pictures on a
// raised and on a pressed button face; bitmaps as they are and inverted.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pc/vga.h"
#include "tools/icn_picture.h"

namespace {

// Taken from the file name alone, never from the content. It decides which decoder reads a file,
// which size pack demands and how sheet frames the picture.
enum class Kind { kIcons, kButton, kBitmap };

bool ends_with(const std::string& s, const std::string& tail) {
    // The length test comes first because the subtraction would wrap for a string shorter than the
    // tail. Case counts: NAME.ICN is taken as a bitmap file.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

Kind kind_of(const std::string& path) {
    if (ends_with(path, ".icn")) return Kind::kIcons;
    if (ends_with(path, ".btn")) return Kind::kButton;
    return Kind::kBitmap;
}

int usage() {
    std::fprintf(stderr,
                 "usage: icn_tool pack [--256] SRC.txt|SRC.png OUT\n"
                 "       icn_tool unpack [--256] IN OUT.txt|OUT.png\n"
                 "       icn_tool sheet [--256] OUT.png IN...\n"
                 "OUT and IN: NAME.icn icon file, NAME.btn button picture, else bitmap file\n");
    // Exit status 2 means a wrong command line; complain gives 1 for a file that could not be
    // handled.
    return 2;
}

// Returns the exit status, so a command can report and stop in one statement.
int complain(const std::string& path, const std::string& what) {
    std::fprintf(stderr, "icn_tool: %s: %s\n", path.c_str(), what.c_str());
    return 1;
}

// The display's colour of colour number n.
const host::Rgb& colour_of(uint8_t n) {
    return pc::Vga::default_palette()[n];
}

// The colour number whose display colour is nearest: the 16 colours in the 16-colour layout,
// all 256 in the other.
uint8_t nearest_colour(uint8_t r, uint8_t g, uint8_t b, icn::Layout layout) {
    const int count = layout == icn::Layout::kPlanar ? 16 : 256;
    int best = 0;
    // Negative means that no colour has been measured yet, so colour 0 is accepted whatever its
    // distance.
    long best_distance = -1;
    for (int n = 0; n < count; ++n) {
        const host::Rgb& c = colour_of(static_cast<uint8_t>(n));
        const long dr = c.r - r, dg = c.g - g, db = c.b - b;
        // Squared distance in RGB: differences of 10, -20 and 0 give 100 + 400 + 0 = 500. The root
        // is not needed for comparing.
        const long distance = dr * dr + dg * dg + db * db;
        // Strictly less, so of several equally near colours the lowest number wins.
        if (best_distance < 0 || distance < best_distance) {
            best = n;
            best_distance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

// Uses libpng's simplified interface in its required order: begin reads the header and fills in
// the size, the format is chosen, then finish delivers the pixels. Each pixel is then replaced by
// its nearest palette number, so colours outside the palette are not kept.
bool read_png(const std::string& path, icn::Layout layout, icn::Picture* picture,
              std::string* why) {
    png_image image;
    // libpng requires the structure to be zeroed and the version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        *why = image.message;
        return false;
    }
    // Tested before the pixel buffer is allocated and before the sizes are narrowed to int16_t.
    // This path ends without finish, so it has to release what begin set up.
    if (image.width == 0 || image.height == 0 || image.width > 0x7FFF || image.height > 0x7FFF) {
        png_image_free(&image);
        *why = "picture size out of range";
        return false;
    }
    // Makes libpng deliver three bytes a pixel whatever the file holds. PNG_IMAGE_SIZE depends on
    // the format, so this must precede the buffer's allocation.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        *why = image.message;
        png_image_free(&image);
        return false;
    }
    icn::Picture out;
    out.width = static_cast<int16_t>(image.width);
    out.height = static_cast<int16_t>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    // The row stride of 0 given to finish means rows without padding, so pixel i starts at byte 3
    // * i.
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = nearest_colour(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], layout);
    *picture = std::move(out);
    return true;
}

// Expects rgb to hold width * height * 3 bytes, top row first and with no padding between rows,
// which is what to_rgb makes of a full canvas.
bool write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

std::vector<uint8_t> to_rgb(const std::vector<uint8_t>& colours) {
    std::vector<uint8_t> rgb(colours.size() * 3);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const host::Rgb& c = colour_of(colours[i]);
        rgb[3 * i] = c.r;
        rgb[3 * i + 1] = c.g;
        rgb[3 * i + 2] = c.b;
    }
    return rgb;
}

// Reads the pictures of a picture file of the kind its name gives.
bool load_pictures(const std::string& path, icn::Layout layout, std::vector<icn::Picture>* pictures,
                   std::string* why) {
    // On success the list holds at least one picture: an icon file has a count of at least 1, and
    // the other kinds assign exactly one. The callers rely on this when they take front().
    std::vector<uint8_t> bytes;
    if (!icn::read_whole_file(path, &bytes)) {
        *why = "cannot read the file";
        return false;
    }
    icn::Picture picture;
    switch (kind_of(path)) {
        case Kind::kIcons:
            if (layout != icn::Layout::kPlanar) {
                *why = "icon files are read in the 16-colour layout only";
                return false;
            }
            // Fills the caller's list itself, so it does not pass through the single-picture
            // assignment at the end.
            return icn::decode_file(bytes, pictures, why);
        case Kind::kButton:
            if (!icn::decode_button(bytes, layout, &picture, why)) return false;
            break;
        case Kind::kBitmap:
            if (!icn::decode_bitmap(bytes, layout, &picture, why)) return false;
            break;
    }
    pictures->assign(1, std::move(picture));
    return true;
}

// Reads the source, checks it against what the target's name demands, encodes and writes. The
// target is opened only after every check has passed, so a refused source leaves an existing
// target as it was.
int pack(const std::string& source, const std::string& target, icn::Layout layout) {
    std::vector<icn::Picture> pictures;
    std::string why;
    // Any other name is read as text art.
    if (ends_with(source, ".png")) {
        icn::Picture picture;
        if (!read_png(source, layout, &picture, &why)) return complain(source, why);
        pictures.push_back(std::move(picture));
    } else {
        std::vector<uint8_t> text;
        if (!icn::read_whole_file(source, &text)) return complain(source, "cannot read the file");
        if (!icn::parse_text_art(std::string(text.begin(), text.end()), &pictures, &why))
            return complain(source, why);
    }
    // Both ways of reading leave at least one picture, and parse_text_art refuses mixed sizes, so
    // the first one's size speaks for all.
    const icn::Picture& first = pictures.front();
    const std::string size = std::to_string(first.width) + " x " + std::to_string(first.height);
    std::vector<uint8_t> bytes;
    switch (kind_of(target)) {
        case Kind::kIcons:
            if (layout != icn::Layout::kPlanar)
                return complain(target, "icon files are written in the 16-colour layout only");
            if (first.width != icn::kIconSide || first.height != icn::kIconSide)
                return complain(source, "pictures are " + size + ", icons are 32 x 32");
            bytes = icn::encode_file(pictures);
            break;
        case Kind::kButton:
        case Kind::kBitmap:
            // Text art can hold several pictures, but these two kinds of file have no count word
            // and so take a single block.
            if (pictures.size() != 1)
                return complain(source, "holds " + std::to_string(pictures.size()) +
                                            " pictures, the file takes one");
            if (kind_of(target) == Kind::kButton &&
                (first.width != icn::kButtonSide || first.height != icn::kButtonSide))
                return complain(source, "picture is " + size + ", button pictures are 20 x 20");
            bytes = icn::encode_block(first, layout);
            // An empty result means that the size passed 16 bits. A 300 x 300 picture takes 45606
            // bytes in the planar layout and fits, but 91206 in the linear one and is refused.
            if (bytes.empty()) return complain(source, "a " + size + " block passes 64 KB");
            break;
    }
    if (!icn::write_whole_file(target, bytes)) return complain(target, "cannot write the file");
    return 0;
}

int unpack(const std::string& source, const std::string& target, icn::Layout layout) {
    std::vector<icn::Picture> pictures;
    std::string why;
    if (!load_pictures(source, layout, &pictures, &why)) return complain(source, why);
    if (ends_with(target, ".png")) {
        // Several pictures stand side by side.
        int width = 0;
        // Taking one height is enough, because decode_file refuses pictures of different sizes.
        const int height = pictures.front().height;
        for (const icn::Picture& p : pictures) width += p.width;
        std::vector<uint8_t> colours(static_cast<std::size_t>(width) * height);
        int x0 = 0;
        for (const icn::Picture& p : pictures) {
            for (int row = 0; row < p.height; ++row)
                for (int column = 0; column < p.width; ++column)
                    colours[static_cast<std::size_t>(row) * width + x0 + column] =
                        p.at(column, row);
            // Shifts the next picture past this one. With two icons 32 wide the row is 64 long,
            // and column 5 of row 1 in the second lands at 64 + 32 + 5 = 101.
            x0 += p.width;
        }
        if (!write_png(target, width, height, to_rgb(colours)))
            return complain(target, "cannot write the file");
        return 0;
    }
    // Only the linear layout can bring such colours. They are refused before the target is opened,
    // because format_text_art would keep just their low four bits.
    for (const icn::Picture& p : pictures)
        for (uint8_t colour : p.pixels)
            if (colour > 15)
                return complain(source, "colour " + std::to_string(colour) +
                                            " has no text-art digit: unpack to a .png");
    const std::string text = icn::format_text_art(pictures);
    if (!icn::write_whole_file(target, std::vector<uint8_t>(text.begin(), text.end())))
        return complain(target, "cannot write the file");
    return 0;
}

// A canvas of colour numbers, light grey to begin with.
struct Canvas {
    int width;
    int height;
    std::vector<uint8_t> colours;

    // The cast comes before the multiplication so that the product is formed in size_t.
    Canvas(int w, int h) : width(w), height(h), colours(static_cast<std::size_t>(w) * h, 7) {}
    // All drawing ends here, so whatever reaches past the canvas is clipped and not written
    // outside the vector.
    void put(int x, int y, uint8_t colour) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            colours[static_cast<std::size_t>(y) * width + x] = colour;
    }
    void picture(int x, int y, const icn::Picture& p) {
        for (int row = 0; row < p.height; ++row)
            for (int column = 0; column < p.width; ++column)
                put(x + column, y + row, p.at(column, row));
    }
    // Both corners are included, so a span from x to x + 23 is 24 pixels wide. Later fills cover
    // earlier ones.
    void fill(int x0, int y0, int x1, int y1, uint8_t colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) put(x, y, colour);
    }
};

// A 24 x 24 button face with its two-pixel edge: white above and left, dark grey below and
// right when raised; black and dark grey above and left when pressed, the picture moved one
// pixel right and down.
void draw_button(Canvas& canvas, int x, int y, const icn::Picture& p, bool pressed) {
    // Room for a 20 x 20 picture with two pixels on each side: raised, it covers offsets 2 to 21;
    // pressed, 3 to 22, which leaves offset 23 for the right and bottom line.
    constexpr int kSide = 24;
    const int r = x + kSide - 1, b = y + kSide - 1;
    canvas.fill(x, y, r, b, 7);
    if (!pressed) {
        canvas.fill(x, y, r, y + 1, 15);
        canvas.fill(x, y, x + 1, b, 15);
        canvas.fill(x, b - 1, r, b, 8);
        canvas.fill(r - 1, y, r, b, 8);
        // The dark bands have just covered this pixel and the one below at the upper right. Both
        // are turned white again, so these calls must follow the fills.
        canvas.put(x + 1, b - 1, 15);
        canvas.put(r - 1, y + 1, 15);
        canvas.picture(x + 2, y + 2, p);
    } else {
        canvas.fill(x, y, r, y, 0);
        canvas.fill(x, y, x, b, 0);
        // The grey lines start one pixel in, so the black outer line above and to the left stays
        // visible.
        canvas.fill(x + 1, y + 1, r, y + 1, 8);
        canvas.fill(x + 1, y + 1, x + 1, b, 8);
        canvas.fill(x + 1, b, r, b, 8);
        canvas.fill(r, y + 1, r, b, 8);
        canvas.picture(x + 3, y + 3, p);
    }
}

// Works in two passes: the first loads every source and adds up the size, the second draws. A
// source that cannot be read therefore ends the command before the target is touched.
int sheet(const std::string& target, const std::vector<std::string>& sources, icn::Layout layout) {
    constexpr int kScale = 4;
    constexpr int kMargin = 3;
    struct Item {
        Kind kind;
        icn::Picture picture;
        int box_width, box_height;
    };
    std::vector<Item> items;
    // Starts with the left margin; each item then adds its box and the margin to its right. An
    // icon and a button have boxes of 34 and 24, so the width is 3 + 37 + 27 = 67.
    int width = kMargin, row_height = 0;
    for (const std::string& source : sources) {
        std::vector<icn::Picture> pictures;
        std::string why;
        if (!load_pictures(source, layout, &pictures, &why)) return complain(source, why);
        // Takes the first picture of each source; the box size is filled in below according to the
        // kind.
        Item item{kind_of(source), pictures.front(), 0, 0};
        switch (item.kind) {
            case Kind::kIcons:  // the frame around it
                item.box_width = item.picture.width + 2;
                item.box_height = item.picture.height + 2;
                break;
            case Kind::kButton:
                item.box_width = item.box_height = 24;
                break;
            case Kind::kBitmap:
                item.box_width = item.picture.width;
                item.box_height = item.picture.height;
                break;
        }
        width += item.box_width + kMargin;
        row_height = std::max(row_height, item.box_height);
        items.push_back(std::move(item));
    }
    // Two rows of equal height, normal above and changed below. With a tallest box of 34 this is 3
    // + 2 * 37 = 77.
    const int height = kMargin + 2 * (row_height + kMargin);
    // Counts the pixels after enlarging and before either canvas is allocated. With a scale of 4,
    // anything above 4194304 unscaled pixels is refused.
    if (static_cast<long>(width) * height * kScale * kScale > 64l * 1024 * 1024)
        return complain(target, "sheet too large");
    Canvas canvas(width, height);
    int x = kMargin;
    for (const Item& item : items) {
        for (int second = 0; second < 2; ++second) {
            const int y = kMargin + second * (row_height + kMargin);
            switch (item.kind) {
                case Kind::kIcons:
                    // The box is two pixels larger than the picture, which is drawn one pixel in,
                    // so a one-pixel frame of colour 0 remains. Only the picture is inverted, not
                    // the frame.
                    canvas.fill(x, y, x + item.box_width - 1, y + item.box_height - 1, 0);
                    canvas.picture(x + 1, y + 1,
                                   second ? icn::inverted(item.picture) : item.picture);
                    break;
                case Kind::kButton:
                    draw_button(canvas, x, y, item.picture, second == 1);
                    break;
                case Kind::kBitmap: {
                    // A copy, because the item is const and only the second showing is changed.
                    icn::Picture shown = item.picture;
                    if (second) {
                        // Flips every bit the layout uses: 7 becomes 8 in the planar layout and
                        // 248 in the linear one. icn::inverted would cut linear colours down to
                        // four bits.
                        const uint8_t mask = layout == icn::Layout::kPlanar ? 15 : 255;
                        for (uint8_t& c : shown.pixels) c = static_cast<uint8_t>(c ^ mask);
                    }
                    canvas.picture(x, y, shown);
                    break;
                }
            }
        }
        // The same step that the first pass added to the width, so the last box ends one margin
        // before the right edge.
        x += item.box_width + kMargin;
    }
    Canvas big(width * kScale, height * kScale);
    // Integer division repeats each canvas pixel as a 4 x 4 square: pixel (9, 6) of the large
    // canvas comes from (2, 1).
    for (int y = 0; y < big.height; ++y)
        for (int xx = 0; xx < big.width; ++xx)
            big.put(xx, y,
                    canvas.colours[static_cast<std::size_t>(y / kScale) * width + xx / kScale]);
    if (!write_png(target, big.width, big.height, to_rgb(big.colours)))
        return complain(target, "cannot write the file");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    icn::Layout layout = icn::Layout::kPlanar;
    // The option may stand anywhere on the command line. It is removed before the arguments are
    // counted, so the commands see only their own.
    auto option = std::find(args.begin(), args.end(), "--256");
    if (option != args.end()) {
        layout = icn::Layout::kLinear;
        args.erase(option);
    }
    if (args.empty()) return usage();
    const std::string& command = args[0];
    if (command == "pack" && args.size() == 3) return pack(args[1], args[2], layout);
    if (command == "unpack" && args.size() == 3) return unpack(args[1], args[2], layout);
    // Needs the target and at least one source. A known command with the wrong number of arguments
    // falls through to the usage text, as an unknown one does.
    if (command == "sheet" && args.size() >= 3)
        return sheet(args[1], std::vector<std::string>(args.begin() + 2, args.end()), layout);
    return usage();
}
