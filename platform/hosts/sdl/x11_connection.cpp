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
        c.window = info.info.x11.window;
    }
#else
    (void)window;
#endif
    return c;
}

bool x11_send_rect(X11Connection& c, const SDL_Surface* surface, int x, int y, int w, int h) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!c.display || !c.window || c.put_failed || !surface || w <= 0 || h <= 0) return false;
    auto* display = static_cast<Display*>(c.display);
    if (!c.gc) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, c.window, &attributes)) {
            c.put_failed = true;
            return false;
        }
        c.visual = attributes.visual;
        c.depth = attributes.depth;
        c.gc = XCreateGC(display, c.window, 0, nullptr);
        if (!c.gc) {
            c.put_failed = true;
            return false;
        }
    }
    // The surface SDL made for the window holds 32-bit pixels in the visual's own layout.
    if (surface->format->BytesPerPixel != 4 || (c.depth != 24 && c.depth != 32)) {
        c.put_failed = true;
        return false;
    }
    XImage image{};
    image.width = surface->w;
    image.height = surface->h;
    image.format = ZPixmap;
    image.data = static_cast<char*>(surface->pixels);
    image.byte_order = ImageByteOrder(display);
    image.bitmap_unit = 32;
    image.bitmap_bit_order = BitmapBitOrder(display);
    image.bitmap_pad = 32;
    image.depth = c.depth;
    image.bytes_per_line = surface->pitch;
    image.bits_per_pixel = 32;
    auto* visual = static_cast<Visual*>(c.visual);
    image.red_mask = visual->red_mask;
    image.green_mask = visual->green_mask;
    image.blue_mask = visual->blue_mask;
    if (!XInitImage(&image)) {
        c.put_failed = true;
        return false;
    }
    XPutImage(display, c.window, static_cast<GC>(c.gc), &image, x, y, x, y,
              static_cast<unsigned>(w), static_cast<unsigned>(h));
    XFlush(display);
    return true;
#else
    (void)c, (void)surface, (void)x, (void)y, (void)w, (void)h;
    return false;
#endif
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
