/*
 * Replaces a file in two stages and reads one back within a size cap. Staging writes and flushes a
 * sibling temporary file; publishing renames it over the target and flushes the folder. Both
 * derive the temporary name from the target path alone, so a caller must pass the same path to
 * each. Opens, reads, writes and renames go through the FileOps object, while stat, lstat and
 * fstat call the system directly.
 */
#include "engine/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

int FileOps::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t FileOps::read(int fd, void* data, std::size_t size) {
    return ::read(fd, data, size);
}
ssize_t FileOps::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int FileOps::fsync(int fd) {
    return ::fsync(fd);
}
int FileOps::close(int fd) {
    return ::close(fd);
}
int FileOps::rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int FileOps::unlink(const char* path) {
    return ::unlink(path);
}
int FileOps::openFolder(const char* path) {
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FileOps& FileOps::posix() {
    static FileOps ops;
    return ops;
}

// The suffix is added to the whole name, so "save.json" gives "save.json.tmp" in the same folder,
// which lets the rename replace the target in one step.
std::filesystem::path atomicTempPath(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    return tmp;
}

namespace {

std::string reason(const char* step, const std::filesystem::path& path, int err) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(err);
}

}  // namespace

bool writeFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     std::string& error, FileOps& ops) {
    if (!stageFile(path, bytes, error, ops)) return false;
    if (publishStaged(path, error, ops)) return true;
    // Only a failed rename leaves the temporary file; this caller has no use for it.
    if (std::filesystem::path tmp = atomicTempPath(path); entryKind(tmp) == EntryKind::Regular)
        ops.unlink(tmp.c_str());
    return false;
}

bool stageFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
               std::string& error, FileOps& ops) {
    const std::filesystem::path tmp = atomicTempPath(path);
    // A stale file, or a link someone left there: the name is ours, whatever it points at is not.
    ops.unlink(tmp.c_str());
    const int fd =
        ops.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = reason("cannot create", tmp, errno);
        return false;
    }
    // The error number arrives by value because close and unlink may overwrite errno.
    auto abandon = [&](const char* step, int err) {
        error = reason(step, tmp, err);
        ops.close(fd);
        ops.unlink(tmp.c_str());
        return false;
    };

    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked: if 4 of 10 are accepted, the next pass sends
        // the remaining 6 from offset 4.
        const ssize_t n = ops.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write", errno);
        }
        // A zero return sets no errno and would repeat forever, so it is reported as an I/O error.
        if (n == 0) return abandon("cannot write", EIO);
        done += static_cast<std::size_t>(n);
    }
    // The content must reach the disk before the rename; otherwise a power cut could leave the new
    // name pointing at incomplete data.
    if (ops.fsync(fd) != 0) return abandon("cannot flush", errno);
    // This does not go through abandon, which would close the same descriptor a second time.
    if (ops.close(fd) != 0) {
        const int err = errno;
        ops.unlink(tmp.c_str());
        error = reason("cannot close", tmp, err);
        return false;
    }
    return true;
}

bool publishStaged(const std::filesystem::path& path, std::string& error, FileOps& ops) {
    const std::filesystem::path tmp = atomicTempPath(path);
    if (ops.rename(tmp.c_str(), path.c_str()) != 0) {
        error = reason("cannot replace", path, errno);
        return false;
    }
    std::filesystem::path folder = path.parent_path();
    // A bare file name such as "save.json" has no parent path; its entry lives in the current
    // folder.
    if (folder.empty()) folder = ".";
    const int dir = ops.openFolder(folder.c_str());
    if (dir < 0) {
        error = reason("cannot open folder", folder, errno);
        return false;
    }
    const bool flushed = ops.fsync(dir) == 0;
    // Saved before close can change it; the value matters only when the flush failed.
    const int err = errno;
    ops.close(dir);
    if (!flushed) {
        error = reason("cannot flush folder", folder, err);
        return false;
    }
    return true;
}

EntryKind entryKind(const std::filesystem::path& path) {
    struct stat st {};
    // Only a name that does not exist counts as None. Other errors, such as a denied folder, give
    // Other, so callers do not mistake them for a free name.
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? EntryKind::None : EntryKind::Other;
    return S_ISREG(st.st_mode) ? EntryKind::Regular : EntryKind::Other;
}

ReadStatus readFileCapped(const std::filesystem::path& path, std::size_t maxBytes,
                          std::vector<std::uint8_t>& bytes, std::string& error, FileOps& ops) {
    bytes.clear();
    // The type is known before any open that could block (a FIFO waits for a writer).
    struct stat st {};
    // Unlike entryKind, stat follows links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = reason("cannot open", path, errno);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "cannot read " + path.string() + ": not a regular file";
        return ReadStatus::Failed;
    }
    // Non-blocking all the same: the path may have been swapped between the two calls.
    const int fd = ops.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
        // The file can vanish after the stat above, which still counts as Missing and not as an
        // error.
        if (errno == ENOENT) return ReadStatus::Missing;
        error = reason("cannot open", path, errno);
        return ReadStatus::Unreadable;
    }
    // This checks the descriptor actually opened, which a later change at the path cannot alter.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot read " + path.string() + ": not a regular file";
        ops.close(fd);
        return ReadStatus::Failed;
    }
    // An oversized file is refused before a buffer of its size is allocated.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        error = path.string() + " is " + std::to_string(st.st_size) + " bytes (at most " +
                std::to_string(maxBytes) + ")";
        ops.close(fd);
        return ReadStatus::TooLarge;
    }
    // Read one byte past the cap so that a file that grew since fstat is caught too.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ops.read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = reason("cannot read", path, errno);
            ops.close(fd);
            bytes.clear();
            return ReadStatus::Unreadable;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        // The buffer is full, so the file has grown since fstat. With 100 bytes expected and a cap
        // of 150, the 101-byte buffer grows to 151, not 202; filling that too ends the loop with
        // the cap exceeded.
        if (done == bytes.size() && done <= maxBytes)
            bytes.resize(std::min(maxBytes + 1, done * 2));
    }
    ops.close(fd);
    if (done > maxBytes) {
        error = path.string() + " is over " + std::to_string(maxBytes) + " bytes";
        bytes.clear();
        return ReadStatus::TooLarge;
    }
    // Drops the spare byte, and more if the file shrank while being read.
    bytes.resize(done);
    return ReadStatus::Ok;
}

}  // namespace engine
