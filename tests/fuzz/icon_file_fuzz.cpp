// Icon picture files as Icon and Acticon read them, in both kinds of graphics mode, then
// drawn normal and pressed.
//
// Input: one byte choosing the mode (bit 0: the 320-wide 256-colour mode), then the file.
#include <cstdint>

#include "fuzz_input.h"
#include "graphics_mode.h"
#include "gui/gui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::enter_scratch_folder();
    fuzz::Input input(data, size);
    const int wanted = input.byte() & 1;
    fuzz::use_mode(wanted);
    fuzz::write_file("fuzz.icn", input.rest(), input.left());

    Icon icon;
    icon.init(10, 10, "fuzz");
    icon.show();
    icon.choose();
    icon.hit();

    Acticon frames;
    frames.init(60, 10, "fuzz");
    for (int n : {-1, 0, static_cast<int>(frames.last_frame), frames.last_frame + 1})
        frames.show(n);
    frames.choose();
    frames.animate(0);
    frames.backforth(0);
    return 0;
}
