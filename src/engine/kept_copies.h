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
    // exists moves along under the same name plus suffix. Folders are never moved or deleted: a
    // name a folder holds is left out of the series, which goes on past it. On failure `file`
    // stays where it was and `error` holds the reason. `keptAs`, when given, gets the name the
    // copy went to.
    bool keep(const std::filesystem::path& file, std::string& error,
              const std::vector<std::string>& sidecars = {},
              std::filesystem::path* keptAs = nullptr) const;

  private:
    // The names of the series in age order, those a folder holds left out.
    std::vector<std::filesystem::path> slots() const;
    std::filesystem::path base_;
    bool numberNewest_;
    int keep_;
};

}  // namespace engine
