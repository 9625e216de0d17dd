// The PNG reader, for golden pictures and picture sources: any file, never a fault; what it
// accepts has the size it says.
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "snapshot/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::enter_scratch_folder();
    fuzz::write_file("fuzz.png", data, size);
    snapshot::Image image;
    if (!snapshot::read_png("fuzz.png", &image)) {
        if (image.width != 0 || image.height != 0 || !image.rgb.empty()) std::abort();
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3) {
        std::abort();
    }
    return 0;
}
