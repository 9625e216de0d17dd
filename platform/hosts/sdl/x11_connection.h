// The X server connection under an SDL window, so the host can sleep until input arrives
// (poll on the connection), look for input without a full event pump, and send a small part
// of the window's picture without waiting for the server.
#pragma once

struct SDL_Surface;
struct SDL_Window;

namespace sdl_host {

struct X11Connection {
    int fd = -1;              // -1 when the window is not on X11
    void* display = nullptr;  // the Xlib Display
    unsigned long window = 0;
    // For x11_send_rect, made at its first call: a graphics context, and the window's visual
    // and depth (put_failed: the window's surface does not match them; SDL sends instead).
    void* gc = nullptr;
    void* visual = nullptr;
    int depth = 0;
    bool put_failed = false;
};

X11Connection x11_connection(SDL_Window* window);

// Events Xlib has read from the connection and holds in its queue (no I/O): after a call
// that waited for the server's reply, input may wait there with the connection silent.
int x11_events_queued(const X11Connection& connection);

// Sends the rectangle (x, y, w, h) of the window's surface to the window with the pixels in
// the request and flushes it: no reply is waited for, and the surface may change again at
// once. False where that cannot be done (not X11, a surface that is not the window's format):
// the caller then updates the window through SDL.
bool x11_send_rect(X11Connection& connection, const SDL_Surface* surface, int x, int y, int w,
                   int h);

// When the X connection breaks (the server died or was killed), `lost` is called and the
// process then ends at once with status 1, without the exit handlers: they would talk to
// the dead connection. False when the program's video is not on X11.
bool x11_on_display_lost(void (*lost)());

}  // namespace sdl_host
