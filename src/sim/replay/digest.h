#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class Runtime;
}

namespace sim {

// A short fingerprint of what a game is at one moment: the scene, the board (every block's tag
// and place, in board order), the queue (the current and next block and the waiting list) and
// the progress (score, best, diamonds, highest block, game overs, preview, spawn range,
// switches). Two runs that agree here agree on everything a player could see of the game.
struct StateDigest {
    std::string scene;
    uint64_t board = 0, queue = 0, progress = 0;

    bool operator==(const StateDigest&) const = default;
    // The parts that differ from `other`, named and joined ("board, queue"); empty when equal.
    std::string differences(const StateDigest& other) const;

    nlohmann::json toJson() const;
    // False when `j` is not a digest as toJson writes one.
    static bool fromJson(const nlohmann::json& j, StateDigest& out);
};

// The game's state digest as it stands now.
StateDigest stateDigest(engine::Runtime& rt);

}  // namespace sim
