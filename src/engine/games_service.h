#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// How the service is set up when the game activates it.
struct GamesServiceConfig {
    bool debugLog = false;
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
};

// The stand-in of our own: whether the player is signed in and how a sign-in ends are settings of
// the runner, and the scores it takes are kept in a list.
class LocalGamesService : public GamesService {
  public:
    explicit LocalGamesService(Runtime& runtime);

    void activate(const GamesServiceConfig& config) override;
    bool isSignedIn() const override { return state_->signedIn; }
    // Answers at the next frame: the sign-in result setting, or success when already signed in.
    void signIn(Done done) override;
    void showLeaderboard() override { ++state_->leaderboardViews; }
    // Keeps the score when signed in and refuses it otherwise, as the real service would.
    void reportScore(int64_t score, const std::string& leaderboardId, Done done) override;

    void setSignedIn(bool v) { state_->signedIn = v; }
    bool signInResult() const { return state_->signInResult; }
    void setSignInResult(bool v) { state_->signInResult = v; }
    bool activated() const { return state_->activated; }
    int leaderboardViews() const { return state_->leaderboardViews; }
    struct Report {
        std::string leaderboard;
        int64_t score;
    };
    const std::vector<Report>& reported() const { return state_->reported; }

  private:
    // Shared with the answers on their way, which may arrive after the service was replaced.
    struct State {
        bool activated = false;
        bool signedIn = false;
        bool signInResult = false;
        int leaderboardViews = 0;
        std::vector<Report> reported;
    };
    Runtime& runtime_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
