// Window save files (.w): a window shown, its kept screen written to its save file, the file
// then replaced by the input, and the window hidden, which reads it back and puts it on the
// screen. A file of the wrong size or kind must leave the screen as it is.
//
// Input: one byte choosing the mode (bit 0: 256 colours) and the window's size, then the
// file.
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
    static const int sizes[][2] = {{40, 30}, {15, 9}, {150, 90}, {1, 1}};
    const auto& wh = sizes[(first >> 1) & 3];
    Gwindow window;
    window.init(20, 20, wh[0], wh[1], 0, LIGHTGRAY, BLACK, WHITE, "Fuzz");
    window.show();
    window.write_to_disk();
    fuzz::write_file("Fuzz.w", input.rest(), input.left());
    window.hide();
    return 0;
}
