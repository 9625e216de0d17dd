// The graphics mode a toolkit fuzz target draws in, chosen by a bit of its input: 0 the
// 640 x 480 16-colour mode, 1 the 320 x 200 256-colour mode. The machine is reset and the mode
// entered only when the choice differs from the previous input's, so that most inputs run
// without the cost of a fresh machine.
#pragma once

#include "gui/gui.h"
#include "hosts/headless/headless.h"

namespace fuzz {

inline void use_mode(int wide_256) {
    static int mode = -1;
    if (wide_256 == mode) return;
    headless::reset();
    if (wide_256 == 0) {
        Screen().VGA_480_16();
    } else {
        Screen().VGA_200_256();
    }
    mode = wide_256;
}

}  // namespace fuzz
