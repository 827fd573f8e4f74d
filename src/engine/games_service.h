#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The games service: sign-in and a leaderboard. This stand-in of our own keeps the scores it was
// sent; whether the player is signed in is a setting of the runner.
class GamesService {
public:
    bool signedIn() const { return signedIn_; }
    void setSignedIn(bool v) { signedIn_ = v; }
    bool signInResult() const { return signInResult_; }
    void setSignInResult(bool v) { signInResult_ = v; }
    // Reports a score; ignored unless signed in, as the real service would refuse it.
    void reportScore(const std::string& leaderboard, int64_t score) {
        if (signedIn_) reported_.push_back({leaderboard, score});
    }
    struct Report {
        std::string leaderboard;
        int64_t score;
    };
    const std::vector<Report>& reported() const { return reported_; }
    void reset() { *this = GamesService(); }

private:
    bool signedIn_ = false;
    bool signInResult_ = false;
    std::vector<Report> reported_;
};

}  // namespace engine
