// The X server connection under an SDL window, so the host can sleep until input arrives
// (poll on the connection) and look for input without a full event pump.
#pragma once

struct SDL_Window;

namespace sdl_host {

// The file descriptor of the window's X connection; -1 when the window is not on X11.
int x11_connection_fd(SDL_Window* window);

}  // namespace sdl_host
