#pragma once
#include <string>

namespace engine {

// A player's display name as the game keeps and shows it: one line of printable text. Line
// breaks and tabs become spaces, other control characters (C0, DEL, C1) and the invisible
// direction overrides and isolates go, runs of spaces close up and the ends are trimmed; bytes
// that are not UTF-8 go too. Joiners and variation selectors stay: emoji are built with them.
std::string cleanDisplayName(const std::string& name);

}  // namespace engine
