#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/sdl/font_file.h"

namespace frontend {

// The game's icon for desktops and software centres: the first block of the ladder, "2" on its
// own colour, drawn by the painter exactly as the board draws a block, on a transparent square.
// The block fills all but a thin margin of the square, as icon themes expect.
//
// Pixels are ARGB8888 with straight alpha, row by row. `font` may be empty (the label is then
// left out). Returns false with a one-line reason.
bool drawAppIcon(int size, const FontFile& font, std::vector<uint32_t>& pixels, std::string& error);

// Draws the icon at `size` pixels square, with the font found the usual way, and saves it as a
// PNG. Returns false with a one-line reason.
bool saveAppIcon(int size, const std::string& path, std::string& error);

}  // namespace frontend
