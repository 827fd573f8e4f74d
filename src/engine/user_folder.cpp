#include "engine/user_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kName = "upmerge";

// What a folder holds, as far as the move is concerned.
enum class Contents { Missing, Empty, OnlyEarlier, Own };

Contents contents(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec))) return Contents::Missing;
    bool earlier = false, other = false;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == kName && it->is_directory(ec) && !it->is_symlink(ec))
            earlier = true;
        else
            other = true;
    }
    // A folder that cannot be listed (or is no folder) is somebody's: leave it as it is.
    if (ec) return Contents::Own;
    return other ? Contents::Own : earlier ? Contents::OnlyEarlier : Contents::Empty;
}

bool isRealFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(p, ec));
}

// Creates the folder and each missing parent, owner-only, as the XDG rules ask of a program
// that makes these folders.
bool makeFolders(const fs::path& folder, std::string& error) {
    fs::path sofar;
    for (const fs::path& part : folder) {
        sofar /= part;
        struct stat st {};
        if (::stat(sofar.c_str(), &st) == 0) continue;
        if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) {
            error = sofar.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

std::string lastError() {
    return std::strerror(errno);
}

}  // namespace

fs::path userDataFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / kName;
    if (home && *home) return fs::path(home) / ".local" / "share" / kName;
    return {};
}

fs::path earlierDataFolder(const fs::path& folder) {
    return folder / kName;
}

UserFolder prepareUserDataFolder(const fs::path& folder) {
    if (folder.empty()) return {};
    const fs::path earlier = earlierDataFolder(folder);
    // The earlier folder waits here between the first and the last rename: beside the new
    // folder, so the new one can be emptied and take its place.
    const fs::path moving = fs::path(folder.string() + ".moving");
    const Contents now = contents(folder);

    if (isRealFolder(moving)) {
        if (now == Contents::Own)
            return {folder, "an earlier data folder waits in " + moving.string() +
                                " (this one has data of its own, so it was left there)"};
        if ((now == Contents::Empty && ::rmdir(folder.c_str()) != 0) ||
            ::rename(moving.c_str(), folder.c_str()) != 0)
            return {moving, "could not finish moving " + moving.string() + " to " +
                                folder.string() + " (" + lastError() + "); playing from there"};
        return {folder, "moved your data from " + earlier.string() + " to " + folder.string()};
    }

    if (now == Contents::OnlyEarlier) {
        if (::rename(earlier.c_str(), moving.c_str()) != 0)
            return {earlier, "could not move " + earlier.string() + " (" + lastError() +
                                 "); playing from there"};
        if (::rmdir(folder.c_str()) != 0) {
            std::string why = lastError();
            if (::rename(moving.c_str(), earlier.c_str()) != 0)
                return {moving,
                        "could not move " + moving.string() + " (" + why + "); playing from there"};
            return {earlier,
                    "could not move " + earlier.string() + " (" + why + "); playing from there"};
        }
        if (::rename(moving.c_str(), folder.c_str()) != 0)
            return {moving, "could not finish moving " + moving.string() + " to " +
                                folder.string() + " (" + lastError() + "); playing from there"};
        return {folder, "moved your data from " + earlier.string() + " to " + folder.string()};
    }

    std::string error;
    if (now == Contents::Missing && !makeFolders(folder, error))
        return {folder, "cannot create the data folder " + error};
    return {folder, ""};
}

}  // namespace engine
