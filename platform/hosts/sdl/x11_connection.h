// The X server connection under an SDL window, so the host can sleep until input arrives
// (poll on the connection) and look for input without a full event pump.
#pragma once

struct SDL_Window;

namespace sdl_host {

struct X11Connection {
    int fd = -1;              // -1 when the window is not on X11
    void* display = nullptr;  // the Xlib Display
};

X11Connection x11_connection(SDL_Window* window);

// Events Xlib has read from the connection and holds in its queue (no I/O): after a call
// that waited for the server's reply, input may wait there with the connection silent.
int x11_events_queued(const X11Connection& connection);

}  // namespace sdl_host
