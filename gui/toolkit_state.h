// The toolkit's process-wide state.
#pragma once

// Puts every process-wide object of the toolkit back to its state at load: `the_mouse`,
// `screen`, `graphics_initialized`, the animation counters of Acticon, the count of open
// windows, the caret's blink clock and the sound queue's variables. A process starts so;
// tests call this before each run of a program in the same process.
void reset_toolkit_state();
