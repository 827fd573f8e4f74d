#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "sim/balance/play_options.h"
#include "sim/scratch_folder.h"

namespace sim {

// One game on a headless runtime of its own, played the way a player plays it: pointer presses
// and releases on the columns, blocks and buttons, at a fixed frame step, with nothing drawn.
// It starts on the game screen of a new player, in a scratch data folder.
class Session {
  public:
    // The scratch folders of sessions are named for this.
    static constexpr const char* kFolderPurpose = "sim";
    // `observer`, when given, is attached before the game starts (a recorder).
    Session(uint64_t seed, const PlayOptions& options, engine::RuntimeObserver* observer = nullptr);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Empty when the game runs, else why it could not start.
    const std::string& error() const { return error_; }
    engine::Runtime& rt() { return *rt_; }

    // Runs one frame, then the hook.
    void frame();
    std::function<void()> afterFrame;

    // A press at the centre of the named object, a frame, the release, a frame. False when the
    // scene has no such object shown.
    bool tap(const std::string& name);
    // A press over a column of the board, a frame, the release, a frame.
    void throwInto(int column);
    // In smash mode: a press on the lowest block of a column, a frame, the release, a frame.
    bool pressLowestBlock(int column);

    // The board takes a throw: its touch is on and nothing owns the screen.
    bool readyToThrow() const;
    // The game waits for the player: a throw, a panel, or a block to smash.
    bool waiting() const;
    // Runs frames until the game waits for the player, at most `limit` of them. False when it
    // never did.
    bool settle(int limit);
    // The panels a player must answer before play goes on, in the order a bot answers them.
    static constexpr int kPanelCount = 10;
    static const char* panelName(int i);
    // Bit i set: panel i is shown.
    static unsigned shownPanels();
    static bool panelShown(const std::string& name);
    // What the screen shows, for a report: the panels shown, the touch, the turn.
    std::string describe() const;

  private:
    void press(engine::Vec2 screen);

    PlayOptions options_;
    ScratchFolder folder_;
    std::unique_ptr<engine::Runtime> rt_;
    std::string error_;
};

}  // namespace sim
