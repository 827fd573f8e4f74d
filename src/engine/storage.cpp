#include "engine/storage.h"

#include <fstream>
#include <system_error>

namespace engine {

std::string DataFolder::prepare(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (root.empty()) return "data folder: no path given";
    if (!fs::exists(root, ec)) {
        if (!fs::exists(root.parent_path().empty() ? fs::path(".") : root.parent_path(), ec))
            return "data folder " + root.string() + ": does not exist";
        if (!fs::create_directory(root, ec))
            return "data folder " + root.string() + ": cannot create (" + ec.message() + ")";
        // Settings and progress are the player's own.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    if (!fs::is_directory(root, ec)) return "data folder " + root.string() + ": not a folder";
    // Probe with a real write: permission bits do not tell the whole story (read-only mounts,
    // root).
    fs::path probe = root / ".write-probe";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out || !(out << 'x') || !out.flush())
            return "data folder " + root.string() + ": not writable";
    }
    fs::remove(probe, ec);
    return {};
}

}  // namespace engine
