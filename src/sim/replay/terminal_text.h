#pragma once
#include <string>
#include <string_view>

namespace sim {

// Text from a file, made safe to print on a terminal: control characters (C0, DEL and the C1
// range, which can start escape sequences) and bytes that are no UTF-8 are written as \xNN or
// \uNNNN escapes; everything else, other languages' letters included, is left as it is.
std::string forTerminal(std::string_view text);

// The same for JSON text as nlohmann's dump() writes it (which escapes C0 already): DEL and the
// C1 range become \u escapes, so the JSON still reads as the same value.
std::string jsonForTerminal(std::string_view json);

}  // namespace sim
