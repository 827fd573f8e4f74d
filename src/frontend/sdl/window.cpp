#include "frontend/sdl/window.h"

#include <cstdio>

namespace frontend {

int runWindow(const WindowOptions&) {
    std::fprintf(stderr, "upmerge: the window is not built yet; use --headless\n");
    return 1;
}

}  // namespace frontend
