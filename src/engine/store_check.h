#pragma once
#include <filesystem>
#include <string>

namespace engine {

// SQLite's virtual-machine steps a look at a settings database may take: far more than reading
// every key and score of a real one needs, and a small fraction of a second.
inline constexpr long kStoreCheckSteps = 20'000'000;

// Looks at a settings database before it is opened for good, so that opening it cannot hang:
// the names the store and the leaderboard read ("prefs", "leaderboard") must be tables, since
// a view of that name can recurse without end; it must hold no trigger, which would run at the
// store's first write; and reading all of them must end within `steps`.
// Opened read-only; nothing in the file changes. Empty when it is safe to open (a missing file,
// or one SQLite cannot read at all, is left to the store, which says what is wrong with it),
// else a one-line reason that names the object.
// With `readRows` false only the names and the triggers are looked at: what the game's own start
// does, where reading a large leaderboard whole would cost what the start must not.
std::string checkStoreFile(const std::filesystem::path& file, long steps = kStoreCheckSteps,
                           bool readRows = true);

}  // namespace engine
