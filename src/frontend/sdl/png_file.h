#pragma once
#include <SDL.h>

#include <string>

namespace frontend {

// Writes `surface` to `path` as a PNG. False with a one-line reason when it could not be encoded
// or every byte did not reach the file. (The browser build has no PNG encoder: there it always
// says so.)
bool writePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace frontend
