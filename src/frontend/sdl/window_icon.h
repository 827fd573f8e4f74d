#pragma once
#include <SDL.h>

namespace frontend {

// Gives the window the game's icon: a "2" tile's colour with the crown, drawn by code.
void setWindowIcon(SDL_Window* window);

}  // namespace frontend
