#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/games_service.h"
#include "online/game_recording.h"
#include "online/online_settings.h"
#include "online/outbox.h"
#include "online/transport.h"

namespace online {

struct OnlineOptions {
    std::string playerName;  // the display name a first sign-in asks for; empty: the login name
    std::string version;     // the build, written into the recordings
    // Seconds since 1970, for the dates of this machine's own copy of the scores.
    std::function<int64_t()> clock;
};

// The games service on a server of our own (upmerge-server). A first sign-in makes the account
// (its token kept in the data folder's online.json); later ones check it. A new best is kept in
// this machine's leaderboard table, written to the outbox with the game's recording, and sent;
// one that could not be sent is sent later (every few seconds of play, at each sign-in and view).
// The view shows the server's top ten with the player's own place; offline it shows this
// machine's scores with a line that says so. The network is the transport's: every answer
// reaches the game through Runtime::post, between frames.
class OnlineGamesService : public engine::GamesService {
  public:
    // Frames between two tries of what waits (a report, a server that did not answer).
    static constexpr int kRetryFrames = 300;

    OnlineGamesService(engine::Runtime& rt, std::unique_ptr<Transport> transport,
                       OnlineSettings settings, OnlineOptions options);
    ~OnlineGamesService() override;

    void activate(const engine::GamesServiceConfig& config) override;
    bool isSignedIn() const override;
    void signIn(Done done) override;
    void showLeaderboard() override;
    void reportScore(int64_t score, const std::string& leaderboardId, Done done) override;
    void onProcessStart() override;

    // The game as played, the reports' proof: to be attached to the runtime before it starts.
    GameRecording& recording();
    bool offline() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
    std::unique_ptr<Transport> transport_;
};

}  // namespace online
