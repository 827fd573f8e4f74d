#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ads.h"
#include "engine/color.h"

namespace engine {

class Runtime;

// How the next ad of the simulated network ends: watched to its reward (then closed), closed by
// the viewer before the reward, failing to show, or never loading at all (no fill).
enum class AdOutcome { Reward, Close, Fail, Unfilled };

// "reward", "close", "fail", "unfilled"; false for anything else.
bool parseAdOutcome(const std::string& text, AdOutcome& outcome);
const char* adOutcomeName(AdOutcome outcome);

// What the house card of a simulated ad shows: the advertiser's name, a line under it, and a row
// of coloured tiles with short labels.
struct HouseAd {
    struct Tile {
        std::string label;
        Color color;
    };
    std::string title = "House ad";
    std::string tagline = "Thanks for watching";
    std::vector<Tile> tiles;
};

// The simulated network's clock, in seconds of game time.
struct SimulatedAdTiming {
    float loadSeconds = 1;        // from load() to loaded (or to no fill)
    float countdownSeconds = 5;   // from show() to the reward
    float closeAfterSeconds = 2;  // the Close outcome: the viewer closes it this far in
    // From the reward to the close. 0: both come as the countdown ends, as an app gets them
    // on its return from a full-screen ad. More keeps the card up saying the reward is
    // earned, until then or until its close control is pressed.
    float lingerSeconds = 0;
};

// Our own ad network, since no real one exists on these platforms. An ad loads a second of game
// time after it is asked to; shown, it is a full-screen overlay of scene objects on top of the
// current scene ("adOverlay"): a house card, a countdown bar and a close control, taking every
// press and the keyboard (the back key too) away from the scene beneath. It ends as the outcome
// setting said when it was shown. Everything runs on game time, so a fixed-step runner sees the
// same frames every run.
class SimulatedAdNetwork : public AdNetwork {
  public:
    using Timing = SimulatedAdTiming;
    // An ad object as a list shows it: its number (in order of creation), unit id and state
    // ("new", "loading", "loaded", "unfilled", "showing", "failed", "closed").
    struct AdInfo {
        int id;
        std::string unit;
        std::string state;
        bool destroyed;
    };

    SimulatedAdNetwork(Runtime& runtime, AdOutcome outcome = AdOutcome::Reward, HouseAd house = {},
                       Timing timing = {});
    ~SimulatedAdNetwork() override;

    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;
    void frame() override;
    void processStart() override;

    // Applies to loads that end from now on and to the next ad shown.
    void setOutcome(AdOutcome outcome);
    AdOutcome outcome() const;
    bool showing() const;
    // The viewer presses the overlay's close control: before the reward the ad closes without
    // it; after, it closes at once.
    void pressClose();
    // The ad objects the game still holds (and one it let go of while it shows), oldest first.
    std::vector<AdInfo> list() const;

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
