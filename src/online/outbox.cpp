/*
 * Keeps a queue of reports as one JSON file each. The folder is the only state: each call lists it
 * afresh, so nothing has to be loaded at a start. A report handed out by oldest stays in its file,
 * and comes back at the next call, until remove is given it or add drops it to make room.
 */
#include "online/outbox.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/atomic_file.h"

namespace online {

namespace fs = std::filesystem;

std::vector<std::string> Outbox::files() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With an error code in place of an exception, a folder that does not exist yet lists as
    // empty.
    for (const auto& e : fs::directory_iterator(folder_.file(kFolder), ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.size() > 5 && name.ends_with(".json")) out.push_back(name);
    }
    // Named by the time they were kept, zero-padded: the names sort in that order.
    std::sort(out.begin(), out.end());
    return out;
}

size_t Outbox::size() const {
    return files().size();
}

bool Outbox::add(const std::string& leaderboard, int64_t score, const std::string& recording,
                 std::string& error) {
    std::error_code ec;
    fs::create_directories(folder_.file(kFolder), ec);
    std::vector<std::string> kept = files();
    // Makes room for the new report: with 20 kept, 0 + 20 <= 20 removes the first and 1 + 20 ends
    // the loop, leaving 19. The sum avoids a subtraction, which would wrap for a list shorter than
    // kMax.
    for (size_t i = 0; i + kMax <= kept.size(); ++i)
        fs::remove(folder_.file(kFolder) / kept[i], ec);
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    char name[40];
    std::snprintf(name, sizeof name, "%020lld.json", static_cast<long long>(now));
    nlohmann::json j = {{"leaderboard", leaderboard}, {"score", score}, {"recording", recording}};
    const std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return engine::writeFileAtomic(
        folder_.file(kFolder) / name,
        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool Outbox::oldest(WaitingReport& out, std::string& error) {
    for (const std::string& name : files()) {
        const fs::path path = folder_.file(kFolder) / name;
        std::vector<uint8_t> bytes;
        std::string why;
        nlohmann::json j;
        // A failed read leaves j null, so unreadable and malformed files fail the same test, are
        // dropped, and the search goes on. `error` can therefore be set although a later report is
        // returned.
        if (engine::readFileCapped(path, 64u << 20, bytes, why) == engine::ReadStatus::Ok)
            j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (j.is_object() && j.value("leaderboard", nlohmann::json()).is_string() &&
            j.value("score", nlohmann::json()).is_number_integer() &&
            j.value("recording", nlohmann::json()).is_string()) {
            out = {name, j["leaderboard"], j["score"], j["recording"]};
            return true;
        }
        error = "a kept report (" + name + ") cannot be read; dropped";
        std::error_code ec;
        fs::remove(path, ec);
    }
    return false;
}

void Outbox::remove(const WaitingReport& r) {
    std::error_code ec;
    fs::remove(folder_.file(kFolder) / r.file, ec);
}

}  // namespace online
