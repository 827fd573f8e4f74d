/*
 * Reads the account and the server's address from a small JSON file and writes them back by way of
 * a temporary one. A missing or unreadable file loads as defaults, and an absent string as empty;
 * saving writes every field anew, so a change is made on a loaded value and the whole of it saved.
 */
#include "online/online_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/atomic_file.h"

namespace online {

OnlineSettings OnlineSettings::load(const engine::DataFolder& folder, std::string& error) {
    OnlineSettings s;
    std::vector<uint8_t> bytes;
    const engine::ReadStatus status =
        engine::readFileCapped(folder.file(kFile), 64 * 1024, bytes, error);
    if (status == engine::ReadStatus::Missing) {
        error.clear();
        return s;
    }
    if (status != engine::ReadStatus::Ok) return s;
    // With exceptions turned off, bad JSON gives a discarded value, which fails the object test
    // below just as an array would.
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!j.is_object()) {
        error = std::string(kFile) + " is not a JSON object; starting without an account";
        return s;
    }
    auto text = [&](const char* key) {
        return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
    };
    s.server = text("server");
    s.token = text("token");
    s.name = text("name");
    s.tokenServer = text("tokenServer");
    s.player = j.value("player", 0LL);
    return s;
}

bool OnlineSettings::save(const engine::DataFolder& folder, std::string& error) const {
    nlohmann::json j = {{"server", server},
                        {"token", token},
                        {"tokenServer", tokenServer},
                        {"name", name},
                        {"player", player}};
    const std::string text = j.dump(2) + "\n";
    const std::string path = folder.file(kFile).string(), tmp = path + ".tmp";
    // Owner-only from its creation, before the token is written into it; then flushed and
    // renamed over the old one, so a crash leaves the old file or the new one.
    unlink(tmp.c_str());
    // O_EXCL fails on a file that exists, so a temporary left by a crash has to be unlinked first;
    // the mode, too, applies only to a file this call creates.
    const int fd =
        open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    bool ok = fd >= 0;
    // A write may take only a part: of 200 bytes with 120 taken, the next turn sends 80 from
    // offset 120.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        // A half-written temporary may hold the token, so it is not left behind.
        unlink(tmp.c_str());
    }
    return ok;
}

}  // namespace online
