#include "hosts/sdl/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

namespace sdl_host {

namespace {

void (*g_display_lost)() = nullptr;

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib calls this when the connection breaks, and would end the process itself when it
// returns, through exit handlers that use the dead connection again and may never end.
int display_lost(Display*) {
    if (g_display_lost != nullptr) g_display_lost();
    _exit(1);
}
#endif

}  // namespace

bool x11_on_display_lost(void (*lost)()) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The Xlib that SDL loaded for the window, if it did; the program is not linked to it.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return false;
    using Handler = int (*)(Display*);
    using SetHandler = Handler (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set != nullptr) {
        g_display_lost = lost;
        set(display_lost);
    }
    dlclose(xlib);  // SDL keeps it loaded
    return set != nullptr;
#else
    (void)lost;
    return false;
#endif
}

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
