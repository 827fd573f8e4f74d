// Alone in its file: X's headers define macros (KeyPress, None, Status …) that would clash with
// the engine's names.
#include "frontend/sdl/event_wait.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(UPMERGE_X11)
#include <X11/Xlib.h>
#include <poll.h>

#include <cmath>
#include <ctime>
#endif

namespace frontend {

EventWait::EventWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(UPMERGE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
}

bool EventWait::ready(double seconds) const {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(UPMERGE_X11)
    // Events Xlib read with a reply (the present's sync) are no longer on the socket.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
        XEventsQueued(static_cast<Display*>(display_), QueuedAlready) > 0)
        return true;
    if (seconds <= 0) return false;
    const double whole = std::floor(seconds);
    const timespec left{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
    pollfd p{fd_, POLLIN, 0};
    // Interrupted by a signal: the caller pumps and goes on; the frame hears of the signal.
    return ppoll(&p, 1, &left, nullptr) != 0;
#else
    (void)seconds;
    return true;
#endif
}

}  // namespace frontend
