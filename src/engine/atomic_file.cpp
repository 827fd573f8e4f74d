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
    const std::filesystem::path tmp = atomicTempPath(path);
    const int fd = ops.open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = reason("cannot create", tmp, errno);
        return false;
    }
    auto abandon = [&](const char* step, int err) {
        error = reason(step, tmp, err);
        if (fd >= 0) ops.close(fd);
        ops.unlink(tmp.c_str());
        return false;
    };

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ops.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write", errno);
        }
        if (n == 0) return abandon("cannot write", EIO);
        done += static_cast<std::size_t>(n);
    }
    if (ops.fsync(fd) != 0) return abandon("cannot flush", errno);
    if (ops.close(fd) != 0) {
        const int err = errno;
        ops.unlink(tmp.c_str());
        error = reason("cannot close", tmp, err);
        return false;
    }
    if (ops.rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ops.unlink(tmp.c_str());
        error = reason("cannot replace", path, err);
        return false;
    }

    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const int dir = ops.openFolder(folder.c_str());
    if (dir < 0) {
        error = reason("cannot open folder", folder, errno);
        return false;
    }
    const bool flushed = ops.fsync(dir) == 0;
    const int err = errno;
    ops.close(dir);
    if (!flushed) {
        error = reason("cannot flush folder", folder, err);
        return false;
    }
    return true;
}

ReadStatus readFileCapped(const std::filesystem::path& path, std::size_t maxBytes,
                          std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = reason("cannot open", path, errno);
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot read " + path.string() + ": not a regular file";
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        error = path.string() + " is " + std::to_string(st.st_size) + " bytes (at most " +
                std::to_string(maxBytes) + ")";
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    // Read one byte past the cap so that a file that grew since fstat is caught too.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = reason("cannot read", path, errno);
            ::close(fd);
            bytes.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        if (done == bytes.size() && done <= maxBytes)
            bytes.resize(std::min(maxBytes + 1, done * 2));
    }
    ::close(fd);
    if (done > maxBytes) {
        error = path.string() + " is over " + std::to_string(maxBytes) + " bytes";
        bytes.clear();
        return ReadStatus::TooLarge;
    }
    bytes.resize(done);
    return ReadStatus::Ok;
}

}  // namespace engine
