#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Runtime;
class Object;
}  // namespace engine

namespace sim {

// What a game must never do, whatever the player does and whenever the process is stopped:
// looked at after every frame of one process, and after a process that was stopped is opened
// again. Each check answers with the first fault it sees, or an empty string.
class SafePointWatch {
  public:
    // Game time without a way forward before a game counts as stuck.
    static constexpr float kStuckSeconds = 10;

    explicit SafePointWatch(engine::Runtime& rt);

    // The frame that just ended:
    // - diamonds spent are saved with what they bought (the board file), unless what they
    //   bought is a stored key (the next-block preview);
    // - a milestone's diamonds are saved with the board they were earned on;
    // - the game-over count rises by one, and only with a new game over;
    // - the stored best never falls;
    // - a board at rest holds no equal neighbours the merge rules would join;
    // - the player has had a way forward within the last kStuckSeconds of game time.
    std::string afterFrame();

    // Empty when the player can move the game on now: the board takes a press, or a shown,
    // interactable control is on top where a finger would press it.
    static std::string wayForward(engine::Runtime& rt);
    // Empty unless the board is at rest with two equal neighbours.
    static std::string restingBoardFault();
    // The store's database passes SQLite's integrity check (empty), or what it says.
    static std::string storeIntegrity(const engine::Runtime& rt);

  private:
    // The fingerprint a save of the board as it stands now would store.
    static std::string restingDigest();

    engine::Runtime& rt_;
    bool first_ = true;
    std::string scene_;
    float diamonds_ = 0;
    int32_t preview_ = 0;
    int32_t gameOvers_ = 0;
    bool gameOver_ = false;
    bool claimFlying_ = false;
    float best_ = 0;
    float sinceWayForward_ = 0;
};

}  // namespace sim
