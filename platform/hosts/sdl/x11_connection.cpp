#include "hosts/sdl/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace sdl_host {

X11Connection x11_connection(SDL_Window* window) {
    X11Connection c;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display) {
        c.fd = ConnectionNumber(info.info.x11.display);
        c.display = info.info.x11.display;
    }
#else
    (void)window;
#endif
    return c;
}

int x11_events_queued(const X11Connection& c) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (c.display) return XEventsQueued(static_cast<Display*>(c.display), QueuedAlready);
#else
    (void)c;
#endif
    return 0;
}

}  // namespace sdl_host
