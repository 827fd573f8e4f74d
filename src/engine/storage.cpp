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
    std::error_code statError;
    return errno == EEXIST && std::filesystem::is_directory(root, statError);
}

constexpr const char* kElsewhere = "or give --data-dir another folder";

// A symbolic link where the folder should be, or on the way to it, that leads nowhere: what is
// wrong and what to do, or empty when the path has no such link.
std::string brokenLink(const std::filesystem::path& root) {
    const std::string name = "data folder " + root.string();
    struct stat st {};
    if (::lstat(root.c_str(), &st) != 0) {
        if (errno == ELOOP)
            return name + ": a symbolic link on its path loops (" + std::strerror(ELOOP) +
                   "): remove or fix that link, " + kElsewhere;
        return {};
    }
    if (!S_ISLNK(st.st_mode) || ::stat(root.c_str(), &st) == 0) return {};
    const int err = errno;
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(root, ec);
    if (err == ELOOP)
        return name + " is a symbolic link that loops (" + std::strerror(ELOOP) +
               "): remove the link, " + kElsewhere;
    if (err == ENOENT)
        return name + " is a symbolic link to " + target.string() +
               ", which does not exist: create that folder, remove the link, " + kElsewhere;
    return name + " is a symbolic link to " + target.string() + " that cannot be followed (" +
           std::strerror(err) + "): fix the link, " + kElsewhere;
}

}  // namespace

std::string DataFolder::prepare(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (root.empty()) return "data folder: no path given";
    if (std::string why = brokenLink(root); !why.empty()) return why;
    if (!fs::exists(root, ec)) {
        const fs::path parent = root.parent_path().empty() ? fs::path(".") : root.parent_path();
        if (!fs::exists(parent, ec))
            return "data folder " + root.string() + ": does not exist, nor does the folder " +
                   parent.string() + " it would be made in: create that one, " + kElsewhere;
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
