// The machine as its hosts and tests see it: power-on, the picture a host would show, and
// the moment input is taken from the host.
//
// Threads: everything here, and everything in dos.h, is called from the program's thread.
// The one exception is the timer interrupt handler of a program (vector 8), which a
// real-time host with threads runs on the machine's timer thread; see timer.cpp.
#pragma once

#include <cstdint>

#include "host.h"
#include "pc/pit.h"

namespace pc {

// Everything back to power-on: clock bases (from the installed host), tick count,
// interrupt vectors, PIT, speaker (off), keyboard buffer, shift flags, mouse driver, the VGA
// in the text mode. Stops the machine's timer thread if one runs.
void reset();
// Runs `hook` at the start of every later reset(), once however often it is added. A
// library that keeps state of its own over the machine (the graphics library) adds its
// shut-down here, so a reset brings it back to its start as well.
void on_reset(void (*hook)());

// The visible page, the palette and the mouse cursor as a host would show them now.
host::Frame current_frame();

// Takes the host's input now (Host::pump) and hands all of it to the devices at once, but for
// the release of a click that came all at once: outside a pause that waits behind its press,
// as in a window. The poll step instead hands input over at the program's pace, one state
// after another. A host whose input must count at once (a script) calls this after queuing it.
void take_input();

// How the PC is equipped, until the next reset: the DOS version that int 0x21 function
// 0x30 reports, and whether a mouse driver answers int 0x33 (without one its vector is
// 0000:0000 and a call changes no register).
void set_dos_version(uint8_t major, uint8_t minor);
void set_mouse_driver(bool installed);

// Presentations made so far (for tests of when the machine presents).
uint64_t frames_presented();

}  // namespace pc
