#pragma once
#include <SDL.h>

namespace frontend {

// The frame loop's sleep until its frame is due or the player does something. SDL's own timed
// wait pumps the window server's connection on entry, again before it blocks and once more for
// every short remainder (each pump a few reads of the socket); a still frame needs none of that.
// Where the window is on X, this waits on the connection itself: it wakes only when something
// arrived, and the caller then pumps once. Elsewhere it has no connection to wait on.
class EventWait {
  public:
    explicit EventWait(SDL_Window* window);

    // Whether this waits on the connection (X); otherwise the caller waits with SDL.
    bool direct() const { return fd_ >= 0; }
    // Sleeps at most `seconds`; true as soon as something is there to pump (events SDL or Xlib
    // already hold count), false when the time ran out with nothing.
    bool ready(double seconds) const;

  private:
    int fd_ = -1;
    [[maybe_unused]] void* display_ = nullptr;  // the X connection, where there is one
};

}  // namespace frontend
