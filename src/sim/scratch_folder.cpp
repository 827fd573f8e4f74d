#include "sim/scratch_folder.h"

#include <unistd.h>

namespace sim {

namespace fs = std::filesystem;

namespace {

fs::path base() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    fs::path tmp = fs::temp_directory_path(ec);
    return ec ? fs::path(".") : tmp;
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& purpose) {
    // The process id keeps workers apart; the first free number keeps one process's folders
    // apart, since making a folder that exists fails.
    const fs::path root = base();
    std::error_code ec;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        fs::path p = root / ("upmerge-" + purpose + "-" + std::to_string(getpid()) + "-" +
                             std::to_string(attempt));
        if (fs::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
    error_ = "cannot make a scratch folder in " + root.string() +
             (ec ? ": " + ec.message() : std::string());
}

void ScratchFolder::removeLeftovers(const std::string& purpose, int pid) {
    const std::string prefix = "upmerge-" + purpose + "-" + std::to_string(pid) + "-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base(), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            fs::remove_all(entry.path(), ec);
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace sim
