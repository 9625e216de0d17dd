// Button picture files (.btn) as Button reads them, in both kinds of graphics mode, then the
// button drawn normal and pressed.
//
// Input: one byte choosing the mode (bit 0: the 320-wide 256-colour mode), then the file.
#include <cstdint>

#include "fuzz_input.h"
#include "gui/gui.h"
#include "hosts/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int mode = -1;
    fuzz::enter_scratch_folder();
    fuzz::Input input(data, size);
    const int wanted = input.byte() & 1;
    if (wanted != mode) {
        headless::reset();
        if (wanted == 0) {
            Screen().VGA_480_16();
        } else {
            Screen().VGA_200_256();
        }
        mode = wanted;
    }
    fuzz::write_file("fuzz.btn", input.rest(), input.left());
    Button button;
    button.init(10, 10, "fuzz", 1);
    button.show();
    button.press();
    button.getpic("fuzz");
    button.show();
    return 0;
}
