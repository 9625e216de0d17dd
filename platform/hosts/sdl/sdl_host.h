// The window host: the emulated PC in a window with real sound, through SDL2.
//
// Programs reach the host through the machine; their `main` calls sdl_host::install()
// first.
//
//   window  titled with the program's title or name (host::window_title); the visible page
//           with the mouse cursor, the 4:3 display area scaled by the largest whole factor that
//           fits, black bars around it (hosts/common/picture_layout.h).
//           Created at the first present, sized to about 90% of the usable desktop.
//   keys    the hot keys of hosts/common/hot_keys.h; no other key is kept from the program.
//   sound   48 kHz mono, the speaker timeline played 30 ms or one device buffer behind real
//           time; the device is opened at the first tone and closed after a quiet spell.
//           Without a sound device the program runs silently.
//
// The functions below are for tests and tools that look at the window from inside.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "hosts/common/picture_layout.h"

#include "host.h"

namespace sdl_host {

// The window host, made the machine's host (host::install). Call before the program first
// uses the machine.
void install(const host::Program& program = {});
host::Host& window_host();

// The window as last drawn: its output pixels as RGB, and where the picture sits in them.
struct WindowPicture {
    int width = 0;
    int height = 0;
    host_kit::Rect picture;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes, row 0 first
};
// False when there is no window (nothing presented yet, or no video).
bool read_window(WindowPicture* out);

// Resizes the window (in window coordinates) and draws it again.
void resize_window(int width, int height);

// True while the sound device is open. The device opens at the first tone.
bool audio_open();
// Closes the sound device now (a sound after it opens it again). With SDL's disk driver
// this completes the file.
void close_audio();

// Called on the program's thread after every presentation, with its time on the host clock.
void on_present(std::function<void(uint64_t time_us)> observer);

}  // namespace sdl_host
