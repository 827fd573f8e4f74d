#pragma once
#include <string>

namespace server {

// A display name as a player asked for it, checked and normalised.
struct DisplayName {
    bool ok = false;
    std::string error;  // why it is refused, for the player
    std::string shown;  // NFC, trimmed, inner runs of white space as one space
    // What look-alike names share: the confusable skeleton (Unicode's TR 39) of the case-folded
    // NFKC form. Two names with one key are one name: "Admin", "ADMIN", "Аdmin" (Cyrillic А)
    // and "Ａｄｍｉｎ" all read as the first.
    std::string key;
};

inline constexpr int kMaxNameChars = 20;

// Checks a name: valid UTF-8, no control, format (zero-width, bidirectional overrides),
// private-use or unassigned characters, 1 to kMaxNameChars characters once trimmed.
DisplayName checkDisplayName(const std::string& utf8);

}  // namespace server
