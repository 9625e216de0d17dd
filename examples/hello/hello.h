// Hello: the smallest program on the toolkit, whichever host its main installed.
#pragma once

// Draws the greeting and answers the mouse until the user says goodbye; 0 then. Its main,
// made by sumbuddy_add_program(... ENTRY hello_entry), installs the host first; hello reads
// nothing of its command line.
int hello_entry(int argc, char** argv);

// Where hello draws, for its check on the headless host.
namespace hello {
constexpr int kIconX = 304, kIconY = 176;    // the smile icon's top-left pixel
constexpr int kHeartX = 200, kHeartY = 244;  // the picture button
constexpr int kLikedX = 236, kLikedY = 250;  // the check box it ticks
constexpr int kGoodbyeX = 370, kGoodbyeY = 244;
}  // namespace hello
