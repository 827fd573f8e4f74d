#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The system calls an atomic write makes, behind an interface so that a test can make any one of
// them fail (or stop, as a crash would) and check what is left on disk.
class FileOps {
  public:
    virtual ~FileOps() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    // Opens a folder read-only, for flushing its entries after a rename.
    virtual int openFolder(const char* path);

    // The plain POSIX calls.
    static FileOps& posix();
};

// Replaces `path` with `bytes` so that, whatever happens, the file holds either its old content
// whole or the new content whole: writes `<name>.tmp` beside it, flushes it to disk, renames it
// over `path`, then flushes the folder so the rename itself survives a power cut. On failure
// returns false with a one-line reason in `error` and removes the temporary file. A failure of
// the final folder flush leaves the new content in place (the rename happened) but is still
// reported, since it may not be durable yet.
bool writeFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     std::string& error, FileOps& ops = FileOps::posix());

// The temporary name writeFileAtomic uses for `path`.
std::filesystem::path atomicTempPath(const std::filesystem::path& path);

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

// Reads a whole regular file of at most `maxBytes` bytes. Never reads more than maxBytes + 1, so
// a huge or growing file costs nothing. `error` holds a one-line reason unless Ok or Missing.
ReadStatus readFileCapped(const std::filesystem::path& path, std::size_t maxBytes,
                          std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace engine
