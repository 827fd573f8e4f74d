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
    virtual ssize_t read(int fd, void* data, std::size_t size);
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

// The two halves of writeFileAtomic, for a caller that must make something else durable between
// them (the store's keys that go with the file).
//
// stageFile writes `bytes` to `<name>.tmp` and flushes it. Whatever was at the temporary name is
// removed first, and the new file is created exclusively without following a link, so a link
// planted there can never redirect the write. On failure the temporary file is removed.
bool stageFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
               std::string& error, FileOps& ops = FileOps::posix());
// publishStaged renames `<name>.tmp` over `path` and flushes the folder. A failed rename leaves
// the temporary file in place: it is still the file the caller meant to publish.
bool publishStaged(const std::filesystem::path& path, std::string& error,
                   FileOps& ops = FileOps::posix());

// The temporary name writeFileAtomic uses for `path`.
std::filesystem::path atomicTempPath(const std::filesystem::path& path);

// Failed: something that is not a regular file (a folder, a FIFO, a device) is at the path.
// Unreadable: a regular file is there but cannot be opened or read (permissions, an I/O error).
enum class ReadStatus { Ok, Missing, TooLarge, Failed, Unreadable };

// Reads a whole regular file of at most `maxBytes` bytes. Never reads more than maxBytes + 1, so
// a huge or growing file costs nothing, and never blocks on what is not a regular file (a FIFO
// is opened without waiting for a writer and refused). `error` holds a one-line reason unless
// Ok or Missing.
ReadStatus readFileCapped(const std::filesystem::path& path, std::size_t maxBytes,
                          std::vector<std::uint8_t>& bytes, std::string& error,
                          FileOps& ops = FileOps::posix());

// What is at `path`, without following a final link and without opening it (so a FIFO never
// blocks): None, a regular file, or something else.
enum class EntryKind { None, Regular, Other };
EntryKind entryKind(const std::filesystem::path& path);

}  // namespace engine
