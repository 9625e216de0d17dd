// The picture tool's readers: text-art sources, icon picture files, button picture files and
// bitmap files in either layout. Whatever one of them accepts must survive a round trip
// through its writer unchanged.
//
// Input: one byte choosing the reader (0 text art, 1 icon file, 2 and 3 a button picture
// planar and linear, 4 and 5 a bitmap file planar and linear), then its text or bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "tools/icn_picture.h"

namespace {

// A single block, read by `decode` in `layout`, written again and read back the same.
template <class Decode>
void round_trip_block(const std::vector<uint8_t>& bytes, icn::Layout layout, Decode decode) {
    icn::Picture picture;
    std::string error;
    if (!decode(bytes, layout, &picture, &error)) return;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height)
        std::abort();
    const std::vector<uint8_t> again = icn::encode_block(picture, layout);
    icn::Picture back;
    if (!decode(again, layout, &back, &error) || back != picture) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const int reader = input.below(6);
    if (reader >= 2) {
        const std::vector<uint8_t> bytes(input.rest(), input.rest() + input.left());
        const auto layout = reader % 2 == 0 ? icn::Layout::kPlanar : icn::Layout::kLinear;
        if (reader < 4) {
            round_trip_block(bytes, layout, icn::decode_button);
        } else {
            round_trip_block(bytes, layout, icn::decode_bitmap);
        }
        return 0;
    }
    const bool picture_file = reader == 1;
    std::vector<icn::Picture> pictures;
    std::string error;
    if (picture_file) {
        const std::vector<uint8_t> bytes(input.rest(), input.rest() + input.left());
        if (!icn::decode_file(bytes, &pictures, &error)) return 0;
    } else {
        const std::string text(reinterpret_cast<const char*>(input.rest()), input.left());
        if (!icn::parse_text_art(text, &pictures, &error)) return 0;
    }
    if (pictures.empty()) return 0;

    std::vector<icn::Picture> again;
    if (!icn::parse_text_art(icn::format_text_art(pictures), &again, &error) || again != pictures)
        std::abort();
    // Picture files hold pictures of one size only, up to what a block can describe.
    bool one_size = true;
    for (const icn::Picture& p : pictures)
        one_size = one_size && p.width == pictures[0].width && p.height == pictures[0].height;
    if (!one_size || icn::block_bytes(pictures[0].width, pictures[0].height) == 0) return 0;
    if (pictures.size() > 65536) return 0;
    again.clear();
    if (!icn::decode_file(icn::encode_file(pictures), &again, &error) || again != pictures)
        std::abort();
    for (const icn::Picture& p : pictures) {
        if (icn::inverted(icn::inverted(p)) != p) std::abort();
    }
    return 0;
}
