// What the page does without two of the desktop's libraries: the font ships with the page (no
// fontconfig to ask) and pictures are read off the canvas, not written as PNG files.
#include "frontend/sdl/font_file.h"
#include "frontend/sdl/png_file.h"

namespace frontend {

std::string fontconfigFont() {
    return {};
}

bool writePng(SDL_Surface*, const std::string& path, std::string& error) {
    error = "cannot write " + path + ": the browser build writes no PNG files (read the canvas)";
    return false;
}

}  // namespace frontend
