// Build-time tool: draws the game's icon with its own painter and saves it as a PNG, so the
// icons cmake --install ships are made from the game's code, not taken from image files.
//   upmerge_render_icon SIZE FILE.png
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/sdl/app_icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE FILE.png\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    long size = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || size < 16 || size > 1024) {
        std::fprintf(stderr, "%s: SIZE is a number of pixels from 16 to 1024\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!frontend::saveAppIcon(static_cast<int>(size), argv[2], error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
