#pragma once
#include <SDL.h>

#include "frontend/sdl/font_file.h"

namespace frontend {

// Gives the window the game's one icon, the launcher's: the "2" block as the board draws it.
// Returns false (the window keeps the system's icon) when it cannot be drawn.
bool setWindowIcon(SDL_Window* window, const FontFile& font);

}  // namespace frontend
