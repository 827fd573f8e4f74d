#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/score_table.h"

namespace engine {

class Runtime;

// One leaderboard as the service's view shows it.
struct LeaderboardPage {
    std::string id;
    std::string player;            // the signed-in player's display name
    std::vector<RankedScore> top;  // the best scores, best first
    RankedScore own;               // the player's own best and its place; rank 0: none yet
    std::string note;  // a line about where the scores come from ("Offline · …"); may be empty
};

// How the service is set up when the game activates it.
struct GamesServiceConfig {
    bool debugLog = false;
    // The game's leaderboards, as the service's console lists them: what its view shows.
    std::vector<std::string> leaderboards;
    // A service with no view of its own (our local one) hands its pages to this, to be drawn in
    // the game's look; a platform's service draws its own and ignores it.
    std::function<void(const std::vector<LeaderboardPage>&)> drawView;
};

// The games service: sign-in and a leaderboard. Its answers never run inside the call that asked:
// the service hands them to the main thread through Runtime::post, so they run between frames,
// before the behaviours' frame steps, possibly frames after the request. An answer may arrive after
// the asker's scene is gone, so one that touches scene objects reaches them through handles.
class GamesService {
  public:
    using Done = std::function<void(bool success)>;
    virtual ~GamesService() = default;

    // Initialises the service with `config` and makes it the provider of sign-in and leaderboards.
    virtual void activate(const GamesServiceConfig& config) = 0;
    // Asked each time: the signed-in state belongs to the service.
    virtual bool isSignedIn() const = 0;
    // Interactive sign-in; `done` gets whether it succeeded.
    virtual void signIn(Done done) = 0;
    // Opens the service's own view of the game's leaderboards.
    virtual void showLeaderboard() = 0;
    // Sends a score to one leaderboard; `done` gets whether the service took it.
    virtual void reportScore(int64_t score, const std::string& leaderboardId, Done done) = 0;

    // The runtime started the game's process (again): a service whose sign-in lasts one process
    // forgets it here. Not one of the game's calls.
    virtual void onProcessStart() {}
};

// How our own service behaves: settings of the runner (the command line, the driver).
struct LocalGamesSettings {
    bool signInSucceeds = true;
    std::string playerName;  // empty: the user's login name
    // Seconds since 1970 for the dates of the scores; the engine reads no clock of its own, so
    // without one every score is dated 0 (no date).
    std::function<int64_t()> clock;
};

// Our own games service, as no platform service exists here: the local player signs in under a
// display name a few frames after asking (or fails to, as the settings say), the scores are kept
// in the settings store's leaderboard table, and the view is drawn by the game. A sign-in lasts
// one process: a new one starts signed out, with no requests or reports on record.
class LocalGamesService : public GamesService {
  public:
    // A sign-in is answered this many frames after it was asked for.
    static constexpr int kSignInFrames = 3;
    // The view lists this many of the best scores.
    static constexpr int kViewRows = 10;

    explicit LocalGamesService(Runtime& runtime, LocalGamesSettings settings = {});

    void activate(const GamesServiceConfig& config) override;
    bool isSignedIn() const override { return state_->signedIn; }
    // Answers kSignInFrames frames later: success when already signed in, else as the settings say.
    void signIn(Done done) override;
    // Hands the pages of the configured leaderboards to the game's view at the next frame; does
    // nothing for a player who is not signed in.
    void showLeaderboard() override;
    // Keeps the score in the table when signed in and refuses it otherwise, as the real service
    // would; answered at the next frame.
    void reportScore(int64_t score, const std::string& leaderboardId, Done done) override;
    // Signed out, nothing on record; the settings stay.
    void onProcessStart() override;

    void setSignedIn(bool v) { state_->signedIn = v; }
    bool signInResult() const { return state_->settings.signInSucceeds; }
    void setSignInResult(bool v) { state_->settings.signInSucceeds = v; }
    const std::string& playerName() const { return state_->settings.playerName; }
    void setPlayerName(const std::string& name);
    bool activated() const { return state_->activated; }
    int leaderboardViews() const { return state_->leaderboardViews; }

    // What was asked of the service, for tests and the driver.
    struct SignInRequest {
        uint64_t frame;  // the game frame it was asked in
        bool answered = false;
        bool result = false;  // once answered
    };
    struct Report {
        std::string leaderboard;
        int64_t score;
        bool taken = true;
        uint64_t frame = 0;
    };
    const std::vector<SignInRequest>& signIns() const { return state_->signIns; }
    const std::vector<Report>& reports() const { return state_->reports; }
    // The reports the service took.
    std::vector<Report> reported() const;

  private:
    // Shared with the answers on their way, which may arrive after the service was replaced.
    struct State {
        LocalGamesSettings settings;
        GamesServiceConfig config;
        bool activated = false;
        bool signedIn = false;
        int leaderboardViews = 0;
        std::vector<SignInRequest> signIns;
        std::vector<Report> reports;
        void debug(Runtime& rt, const std::string& line) const;
    };
    Runtime& runtime_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The user's login name, or "Player" when the system does not say.
std::string loginName();

}  // namespace engine
