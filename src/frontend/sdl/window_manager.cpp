// Asks X whether a window manager runs. Alone in its file: X's headers define macros (KeyPress,
// None, Status …) that would clash with the engine's names.
#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(UPMERGE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace frontend {

bool windowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(UPMERGE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A window manager that follows the desktop conventions names its own window on the root.
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                    XA_WINDOW, &type, &format, &count, &after, &data);
    bool found = status == Success && data && count == 1;
    if (data) XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

}  // namespace frontend
