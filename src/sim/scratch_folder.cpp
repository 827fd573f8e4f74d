/*
 * Makes a private folder named after a purpose, the process id and a number, and removes it again.
 * The constructor takes the first free name and leaves either path_ or error_ set; the destructor
 * deletes what path_ names. The two static methods clean up after other processes, finding their
 * folders by the same prefix under the same base().
 */
#include "sim/scratch_folder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace sim {

namespace fs = std::filesystem;

namespace {

fs::path base() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    fs::path tmp = fs::temp_directory_path(ec);
    return ec ? fs::path(".") : tmp;
}

std::string prefixOf(const std::string& purpose) {
    return "upmerge-" + purpose + "-";
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& purpose) {
    // The process id keeps workers apart; the first free number keeps one process's folders
    // apart, since making a folder that exists fails.
    const fs::path root = base();
    int err = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        fs::path p =
            root / (prefixOf(purpose) + std::to_string(getpid()) + "-" + std::to_string(attempt));
        if (::mkdir(p.c_str(), 0700) == 0) {
            path_ = p;
            return;
        }
        // errno is copied at once, before later calls can change it. EEXIST means the next number
        // is tried; another error ends the search.
        err = errno;
        if (err != EEXIST) break;
    }
    error_ = "cannot make a scratch folder in " + root.string() +
             (err ? std::string(": ") + std::strerror(err) : std::string());
}

void ScratchFolder::removeLeftovers(const std::string& purpose, int pid) {
    // The dash after the id keeps process 12 from matching the folders of process 123.
    const std::string prefix = prefixOf(purpose) + std::to_string(pid) + "-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base(), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            fs::remove_all(entry.path(), ec);
}

int ScratchFolder::clearAbandoned(const std::string& purpose) {
    const std::string prefix = prefixOf(purpose);
    int cleared = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // upmerge-PURPOSE-PID-N: a folder whose process is gone.
        int pid = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        auto [end, parsed] = std::from_chars(first, last, pid);
        // With "812-0" after the prefix, parsing gives 812 and stops at the dash; "812" alone is
        // skipped.
        if (parsed != std::errc() || end == last || *end != '-' || pid <= 0) continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        // Signal 0 sends nothing and tests whether the process exists. EPERM means it runs under
        // another user, so ESRCH alone counts as gone.
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code removed;
        if (fs::remove_all(entry.path(), removed) > 0 && !removed) ++cleared;
    }
    return cleared;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace sim
