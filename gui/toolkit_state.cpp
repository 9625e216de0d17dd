// The toolkit's process-wide objects back to their state at load.
#include <cstring>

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
    // The sound queue is not installed, and its variables go back to zero.
    std::memset(background, 0, sizeof background);
    topindex = 0;
    backindex = 0;
    sound_in_queue = 0;
    backduration = 0;
    back_sound = 0;
    frequency = 0;
    insound = 0;
    tickcount = 0;
    oldint8 = nullptr;
    sound_installed = 0;
}
