// The games-service stand-in: its answers come through the runtime's post, a frame later.
#include "engine/games_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/runtime.h"

namespace {

// A runtime on a scene whose one frame step notes itself, so an answer shows where it ran.
class GamesServiceTest : public ::testing::Test {
  protected:
    struct Step : engine::Behaviour {
        // Filled in by the scene's setup right after the behaviour is added, before the first
        // update uses it.
        std::vector<std::string>* order;
        void update() override { order->push_back("step"); }
    };
    void SetUp() override {
        // Building the scene needs the test's order vector. It is declared after rt, but both
        // exist by the time SetUp runs.
        rt.registerScene("a", [this](engine::Runtime&, engine::Object& root) {
            root.createChild("o").addBehaviour<Step>().order = &order;
        });
        std::string error;
        ASSERT_TRUE(rt.start("a", error)) << error;
    }
    engine::LocalGamesService& games() {
        // Asks the runtime afresh on each call, so after a swap it gives the new service. A
        // service of another type would make the cast throw.
        return dynamic_cast<engine::LocalGamesService&>(rt.games());
    }
    // An answer callback that notes what it got.
    engine::GamesService::Done note(const char* what) {
        // Keeps pointers to the fixture and to the text, and is called frames later, so the text
        // should be a literal.
        return [this, what](bool ok) {
            order.push_back(std::string(what) + (ok ? " true" : " false"));
        };
    }

    static engine::Runtime::Options inMemory() {
        engine::Runtime::Options o;
        o.memoryStore = true;
        return o;
    }
    engine::Runtime rt{inMemory()};
    std::vector<std::string> order;
};

struct SignInCase {
    const char* name;
    bool signedInBefore, result;
    // What the callback should get, which is not the set result when the player was signed in
    // already.
    bool answer;
};
std::ostream& operator<<(std::ostream& os, const SignInCase& c) {
    return os << c.name;
}

class SignInTest : public GamesServiceTest, public ::testing::WithParamInterface<SignInCase> {};

// With kSignInFrames as N, the first N - 1 frames bring only steps and leave the signed-in state
// alone. Frame N brings the answer, then the step, and only then does the state change.
TEST_P(SignInTest, AnswersAFewFramesLaterBeforeTheStepsAndOnlyThenSignsIn) {
    const SignInCase& c = GetParam();
    games().setSignedIn(c.signedInBefore);
    games().setSignInResult(c.result);
    rt.games().signIn(note("signed in"));
    EXPECT_TRUE(order.empty()) << "never inside the call";
    EXPECT_EQ(rt.games().isSignedIn(), c.signedInBefore) << "not before the answer";
    for (int f = 1; f < engine::LocalGamesService::kSignInFrames; ++f) {
        rt.frame(1.0f / 60);
        EXPECT_EQ(rt.games().isSignedIn(), c.signedInBefore) << "frame " << f;
        // The size is tested first, so the index is valid when it is used.
        ASSERT_TRUE(games().signIns().size() == 1 && !games().signIns()[0].answered);
    }
    EXPECT_EQ(order,
              std::vector<std::string>(engine::LocalGamesService::kSignInFrames - 1, "step"));
    // Emptied so that the next check sees the answering frame alone, with the answer ahead of the
    // step.
    order.clear();
    rt.frame(1.0f / 60);
    std::string answer = std::string("signed in ") + (c.answer ? "true" : "false");
    EXPECT_EQ(order, (std::vector<std::string>{answer, "step"}));
    EXPECT_EQ(rt.games().isSignedIn(), c.answer);
    EXPECT_TRUE(games().signIns()[0].answered);
    EXPECT_EQ(games().signIns()[0].result, c.answer);
    rt.frame(1.0f / 60);
    // Answer, step, step: a repeated answer would make it four.
    EXPECT_EQ(order.size(), 3u) << "one answer only";
}

// In the third case the setting says false but the answer is true: a player who is signed in
// already stays so.
INSTANTIATE_TEST_SUITE_P(Results, SignInTest,
                         ::testing::Values(SignInCase{"Succeeds", false, true, true},
                                           SignInCase{"Fails", false, false, false},
                                           SignInCase{"AlreadySignedInSucceedsWhateverTheSetting",
                                                      true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamesServiceTest, AReportIsKeptOnlyWhenSignedInAndAnsweredAtTheNextFrame) {
    // A refused report is still answered, with false, and in its turn: the final check finds both
    // answers in the order they were sent, ahead of the step.
    rt.games().reportScore(150, "board", note("refused?"));
    EXPECT_TRUE(games().reported().empty()) << "signed out: nothing kept";
    games().setSignedIn(true);
    // Needs more than 32 bits: cut down to 32, this score would be 0.
    rt.games().reportScore(int64_t{1} << 40, "board", note("taken?"));
    ASSERT_EQ(games().reported().size(), 1u) << "kept when sent, answered later";
    EXPECT_EQ(games().reported()[0].leaderboard, "board");
    EXPECT_EQ(games().reported()[0].score, int64_t{1} << 40);
    EXPECT_TRUE(order.empty());
    rt.frame(1.0f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"refused? false", "taken? true", "step"}));
}

TEST_F(GamesServiceTest, AnAnswerOnItsWayOutlivesTheServiceThatSentIt) {
    games().setSignInResult(true);
    rt.games().signIn(note("signed in"));
    // Null is allowed as the callback, and the frames that follow must get past it.
    rt.games().reportScore(1, "board", nullptr);  // a caller that wants no answer
    // The sign-in is still under way at this point, so its answer has to arrive without the
    // service it was asked of.
    rt.setGamesService(nullptr);                  // a fresh stand-in in place of the old one
    for (int f = 0; f < engine::LocalGamesService::kSignInFrames; ++f) rt.frame(1.0f / 60);
    EXPECT_EQ(order.back(), "step");
    // The answer comes in the last of these frames, so it sits just before that frame's step.
    EXPECT_EQ(order[order.size() - 2], "signed in true");
    EXPECT_FALSE(rt.games().isSignedIn()) << "the new service knows nothing of the old sign-in";
}

}  // namespace
