// The toolkit's process-wide objects back to their state at load.
#include "gui/gui.h"

void reset_toolkit_state() {
    the_mouse = Mcursor{};
    screen = Screen{};
    graphics_initialized = 0;
    animate_started = 0;
    animate_time = 0;
    animate_frame = 0;
    backforth_started = 0;
    backforth_time = 0;
    backforth_frame = 0;
    backforth_forward = 1;
    Gwindow::window_count = 0;
    Gstring::blink_started = 0;
    Gstring::blink_time = 0;
}
