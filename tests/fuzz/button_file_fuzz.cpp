// Button picture files (.btn) as Button reads them, in both kinds of graphics mode, then the
// button drawn normal and pressed.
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
    fuzz::write_file("fuzz.btn", input.rest(), input.left());
    Button button;
    button.init(10, 10, "fuzz", 1);
    button.show();
    button.press();
    button.getpic("fuzz");
    button.show();
    return 0;
}
