// Bitmap files as Bitmap loads them, in both kinds of graphics mode, then drawn with every
// raster operation, at the edges of the screen, and saved again.
//
// Input: one byte choosing the mode (bit 0: the 320-wide 256-colour mode) and where the
// picture goes, then the file.
#include <cstdint>

#include "fuzz_input.h"
#include "graphics_mode.h"
#include "gui/gui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::enter_scratch_folder();
    fuzz::Input input(data, size);
    const uint8_t first = input.byte();
    const int wanted = first & 1;
    fuzz::use_mode(wanted);
    fuzz::write_file("fuzz.bmp", input.rest(), input.left());
    static const int places[][2] = {{10, 10}, {-5, -5}, {600, 440}, {300, 190}};
    const auto& at = places[(first >> 1) & 3];
    Bitmap bitmap;
    bitmap.init(at[0], at[1]);
    bitmap.load("fuzz.bmp");
    bitmap.show_COPY();
    bitmap.show_XOR();
    bitmap.show_AND();
    bitmap.show_OR();
    bitmap.show_NOT();
    bitmap.hide();
    bitmap.moveto(at[1], at[0]);
    bitmap.hit();
    bitmap.xsize();
    bitmap.ysize();
    bitmap.save("again.bmp");
    return 0;
}
