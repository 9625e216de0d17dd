// The picture tool's readers: text-art sources and icon picture files. Whatever one of
// them accepts must survive a round trip through its writer unchanged.
//
// Input: one byte choosing the reader (bit 0: icon picture file), then its text or bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "tools/icn_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const bool picture_file = (input.byte() & 1) != 0;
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
