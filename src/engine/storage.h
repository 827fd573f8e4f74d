#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The app's persistent data folder (the per-user folder, or --data-dir).
class DataFolder {
  public:
    DataFolder() = default;
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path file(const std::string& name) const { return root_ / name; }
    // Checks that the folder exists (creating it if its parent does) and can be written.
    // Returns an empty string when usable, else a one-line reason. A folder on a full disk is
    // usable: what is there can still be read, and the writes wait until there is room again.
    static std::string prepare(const std::filesystem::path& root);

  private:
    std::filesystem::path root_;
};

// One process per data folder: an exclusive lock on the folder itself, held while this object
// lives and released by the system when the process ends however it ends, so a killed game
// never leaves a stale lock behind.
class FolderLock {
  public:
    enum class Result { Locked, Busy, Failed };
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Locks `root`, creating the folder when its parent exists. Busy: another process holds it
    // (nothing in the folder was touched). Failed: `error` says why.
    Result acquire(const std::filesystem::path& root, std::string& error);
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace engine
