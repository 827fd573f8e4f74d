#pragma once
#include <filesystem>
#include <string>

namespace sim {

// A data folder of its own for a headless game, removed with the object. It lies in memory
// (/dev/shm) where the system has one, so the board file's flushes to disk cost nothing. It is
// made owner-only: it holds a copy of a player's settings.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& purpose);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Removes the folders a process that was killed left for `purpose`.
    static void removeLeftovers(const std::string& purpose, int pid);
    // Removes the folders for `purpose` of every process of ours that no longer runs: what a
    // run killed outright (where nothing could clear up) left behind. Returns how many.
    static int clearAbandoned(const std::string& purpose);
    // Empty when the folder is there, else why not.
    const std::string& error() const { return error_; }

  private:
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace sim
