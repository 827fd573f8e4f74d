#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage.h"

namespace online {

// A report the server has not taken yet: its leaderboard, the score and the game's recording.
struct WaitingReport {
    std::string file;  // its file in the outbox folder
    std::string leaderboard;
    int64_t score = 0;
    std::string recording;
};

// Reports that could not be sent, kept in the data folder ("online-outbox", a file a report) so
// that a closed game sends them at its next start. At most kMax are kept: past that the oldest
// gives way.
class Outbox {
  public:
    static constexpr const char* kFolder = "online-outbox";
    static constexpr size_t kMax = 20;
    explicit Outbox(engine::DataFolder folder) : folder_(std::move(folder)) {}

    // Writes the report (durably) before it is sent. False with `error` when it cannot be kept.
    bool add(const std::string& leaderboard, int64_t score, const std::string& recording,
             std::string& error);
    // The oldest report waiting, if any; false when none (or none can be read: a damaged one
    // is removed, with the reason in `error`).
    bool oldest(WaitingReport& out, std::string& error);
    void remove(const WaitingReport& r);
    size_t size() const;

  private:
    std::vector<std::string> files() const;  // oldest first
    engine::DataFolder folder_;
};

}  // namespace online
