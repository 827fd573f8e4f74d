#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The per-user data folder of a desktop install: settings and the board file live in
// $XDG_DATA_HOME/upmerge, or ~/.local/share/upmerge when that variable is unset, empty or not an
// absolute path (as the XDG base directory rules say). Empty when neither is known.
std::filesystem::path userDataFolder(const char* xdgDataHome, const char* home);
// What to say when userDataFolder knows none.
inline constexpr const char* kNoUserDataFolder =
    "no data folder: neither HOME nor XDG_DATA_HOME (an absolute path) is set; set one of them, "
    "or give --data-dir DIR";

// Earlier builds kept their data where SDL's per-user path put it for the organisation "upmerge"
// and the app "upmerge": the folder "upmerge" inside the one above.
std::filesystem::path earlierDataFolder(const std::filesystem::path& folder);

// The folder to play from, after getting it ready.
struct UserFolder {
    std::filesystem::path path;
    std::string note;  // one line for the player when something was moved or could not be
};

// Gets `folder` ready: creates it and any missing parent with private permissions (0700), and
// when it holds nothing but an earlier build's folder, moves that one up into its place, so a
// player's progress carries over. The move is three renames on one file system, each of which
// leaves the data whole in exactly one place; a move cut short is finished on the next start.
// Nothing is ever deleted or overwritten: when the folder already has data of its own, an
// earlier folder in it is left alone, and when the move fails the earlier folder is played
// from where it is. A folder that cannot be created is still returned: opening it says why.
UserFolder prepareUserDataFolder(const std::filesystem::path& folder);

}  // namespace engine
