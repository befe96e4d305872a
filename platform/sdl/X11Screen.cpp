/*
 * Under SDL's X11 driver, looks for a window manager's mark on the root window and, finding none,
 * places and raises the SDL window itself through Xlib. With any other driver the call returns
 * early.
 */
#include "platform/sdl/X11Screen.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// A window manager that follows the desktop conventions names its check window on the root.
bool HasWindowManager(Display* x) {
    // True asks only for an existing atom: None means no client has ever named it.
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    // Success alone proves nothing, since a missing property also returns it, with count 0.
    const bool found = status == Success && data != nullptr && count == 1;
    if (data != nullptr) XFree(data);
    return found;
}
#endif

} // namespace

void CoverScreenWithoutWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version before filling the struct.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Display* x = info.info.x11.display;
    if (HasWindowManager(x)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return;
    XMoveResizeWindow(x, info.info.x11.window, 0, 0, unsigned(w), unsigned(h));
    XRaiseWindow(x, info.info.x11.window);
    // Waits until the server has handled both requests; False keeps queued events for SDL.
    XSync(x, False);
#else
    (void)window;
#endif
}
