// The X server connection under an SDL window, so the host can sleep until input arrives
// (poll on the connection) and look for input without a full event pump.
#pragma once

struct SDL_Window;

namespace sdl_host {

// The file descriptor of the window's X connection; -1 when the window is not on X11.
int x11_connection_fd(SDL_Window* window);

// When the X connection breaks (the server died or was killed), `lost` is called and the
// process then ends at once with status 1, without the exit handlers: they would talk to
// the dead connection. False when the program's video is not on X11.
bool x11_on_display_lost(void (*lost)());

}  // namespace sdl_host
