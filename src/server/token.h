#pragma once
#include <string>

namespace server {

// A player's secret: 256 bits from the system's random source, as 64 hex digits. Shown to the
// game once; the server keeps only its hash. Empty when the random source fails.
std::string newToken();
// The SHA-256 of `bytes`, as 64 hex digits.
std::string sha256Hex(const std::string& bytes);
// A token as newToken makes them: 64 lower-case hex digits.
bool looksLikeToken(const std::string& text);

}  // namespace server
