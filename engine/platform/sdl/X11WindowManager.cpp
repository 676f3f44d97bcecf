/*
 * Asks the X server whether a window manager has announced itself, over the window's own display
 * connection. The window must be on X11, Xlib must already be in the process and the four
 * functions must resolve; otherwise the answer is false. Then a missing atom or a missing root
 * window property means no manager.
 */
#include "engine/platform/sdl/X11WindowManager.h"

#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

namespace engine {

bool X11WithoutWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL compares this version with its own to know the caller's struct layout; the query fails
    // without it.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // SDL has Xlib loaded already; the two calls are looked up there rather than linked.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return false;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    using RootOf = Window (*)(Display*);
    const auto internAtom = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
    const auto getProperty = reinterpret_cast<GetProperty>(dlsym(xlib, "XGetWindowProperty"));
    const auto xfree = reinterpret_cast<Free>(dlsym(xlib, "XFree"));
    const auto rootOf = reinterpret_cast<RootOf>(dlsym(xlib, "XDefaultRootWindow"));
    bool without = false;
    if (internAtom && getProperty && xfree && rootOf) {
        Display* display = info.info.x11.display;
        // A running manager names its check window on the root window (the EWMH convention).
        const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        // The True above asks for an existing atom only, so None means no client has interned the
        // name on this server.
        if (check == None) {
            without = true;
        } else {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            const int status = getProperty(display, rootOf(display), check, 0, 1, False,
                                           AnyPropertyType, &type, &format, &count, &after, &data);
            without = status == Success && (type == None || count == 0);
            if (data)
                xfree(data);
        }
    }
    // Gives back the reference dlopen took; SDL's own keeps Xlib loaded.
    dlclose(xlib);
    return without;
#else
    (void)window;
    return false;
#endif
}

}  // namespace engine
