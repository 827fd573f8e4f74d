#include "engine/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// Settings and progress are the player's own: a data folder is created owner-only. One that
// another process made meanwhile counts as made.
bool makePrivateFolder(const std::filesystem::path& root, std::error_code& ec) {
    if (::mkdir(root.c_str(), 0700) == 0) return true;
    ec = std::error_code(errno, std::generic_category());
    return errno == EEXIST && std::filesystem::is_directory(root);
}

}  // namespace

std::string DataFolder::prepare(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (root.empty()) return "data folder: no path given";
    if (!fs::exists(root, ec)) {
        if (!fs::exists(root.parent_path().empty() ? fs::path(".") : root.parent_path(), ec))
            return "data folder " + root.string() + ": does not exist";
        if (!makePrivateFolder(root, ec))
            return "data folder " + root.string() + ": cannot create (" + ec.message() + ")";
    }
    if (!fs::is_directory(root, ec)) return "data folder " + root.string() + ": not a folder";
    // Probe with a real write: permission bits do not tell the whole story (read-only mounts,
    // root). Created exclusively without following a link, so nothing planted there is hit; a
    // full disk passes, as what is stored can still be read.
    fs::path probe = root / ".write-probe";
    ::unlink(probe.c_str());
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == ENOSPC || errno == EDQUOT) return {};
        return "data folder " + root.string() + ": not writable";
    }
    const bool wrote = ::write(fd, "x", 1) == 1;
    const int err = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote && err != ENOSPC && err != EDQUOT)
        return "data folder " + root.string() + ": not writable";
    return {};
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::Result FolderLock::acquire(const std::filesystem::path& root, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(root, ec)) {
        const fs::path parent = root.parent_path().empty() ? fs::path(".") : root.parent_path();
        if (fs::exists(parent, ec)) makePrivateFolder(root, ec);
    }
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "data folder " + root.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        error = "data folder " + root.string() + ": cannot lock (" + std::strerror(err) + ")";
        return Result::Failed;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Result::Locked;
}

}  // namespace engine
