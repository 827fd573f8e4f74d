#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where the copies of a refused file are kept, so that a second refusal never replaces the
// first: a series of names beside the file, the newest first, at most `keep` of them.
//
// With the newest unnumbered the series is `base`, `base-1`, `base-2` … (player.bin.bad, then
// the one before it as player.bin.bad-1); numbered from the first it is `base-1`, `base-2` ….
class KeptCopies {
  public:
    static constexpr int kKeep = 10;

    KeptCopies(std::filesystem::path base, bool numberNewest, int keep = kKeep)
        : base_(std::move(base)), numberNewest_(numberNewest), keep_(keep) {}

    // The name of the copy of this age (0: the newest).
    std::filesystem::path name(int age) const;

    // Moves `file` in as the newest copy; every older copy moves one name on and the oldest past
    // the series is deleted. Each sidecar (`file` + suffix, as SQLite's "-wal" and "-shm") that
    // exists moves along under the same name plus suffix. Folders are never moved or deleted:
    // one in the way of the newest name makes the move fail. On failure `file` stays where it
    // was and `error` holds the reason (no file names but the one in the way).
    bool keep(const std::filesystem::path& file, std::string& error,
              const std::vector<std::string>& sidecars = {}) const;

  private:
    std::filesystem::path base_;
    bool numberNewest_;
    int keep_;
};

}  // namespace engine
