// The verifier's replay process: a recorded game is accepted through it, and the time cap ends a
// replay that takes longer, whatever it would have found.
#include "server/verifier.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sim/balance/play.h"
#include "sim/replay/recorder.h"

namespace {

struct RecordedGame {
    std::string text;
    long long score = 0;
};

RecordedGame recordGame(uint64_t seed) {
    std::ostringstream out;
    sim::GameResult result;
    {
        sim::Recorder recorder(out, "test-build");
        sim::PlayOptions options;
        result = sim::playGame(0, seed, options, nullptr, &recorder);
    }
    return {out.str(), static_cast<long long>(result.score)};
}

server::VerifierOptions optionsFor(double seconds) {
    server::VerifierOptions o;
    o.version = "test-build";
    o.caps.maxSeconds = seconds;
    return o;
}

TEST(Verifier, AcceptsARecordedGameInItsReplayProcess) {
    RecordedGame game = recordGame(3);
    server::Verdict v = server::verifyInChild(game.text, game.score, optionsFor(60));
    EXPECT_TRUE(v.accepted) << v.reason;
    server::Verdict edited = server::verifyInChild(game.text, game.score + 1, optionsFor(60));
    EXPECT_FALSE(edited.accepted);
    EXPECT_NE(edited.reason.find("not " + std::to_string(game.score + 1)), std::string::npos)
        << edited.reason;
}

TEST(Verifier, TheTimeCapEndsAReplay) {
    RecordedGame game = recordGame(3);
    // A whole game's replay takes far longer than a millisecond.
    server::Verdict v = server::verifyInChild(game.text, game.score, optionsFor(0.001));
    EXPECT_FALSE(v.accepted);
    EXPECT_NE(v.reason.find("longer than the cap"), std::string::npos) << v.reason;
}

}  // namespace
