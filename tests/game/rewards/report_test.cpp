// The game over's report of a new best score, through the games service: only above the stored
// best, only while signed in, and never kept for a later sign-in.
#include "engine/games_service.h"
#include "engine/prefs.h"
#include "game/board/board_fixture.h"
#include "game/persistence/keys.h"
#include "game/rewards/GPlayGames.h"

namespace board_test {
namespace {

class GameOverReport : public BoardFixture {
  protected:
    engine::LocalGamesService& games() {
        return dynamic_cast<engine::LocalGamesService&>(rt->games());
    }
    // A throw into a full column ends the game with `score` over a stored best of 100.
    void gameOverWith(float score) {
        column(0, {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_8"});
        begin({0, 0});
        setCurrent("obl_2");
        queue({0});
        rt->prefs().setFloat(keys::rekorrak.name, 100);
        AS_Yonetim::puanrak = AS_Yonetim::rekorrak = score;
        throwInto(0);
        ASSERT_TRUE(KoordKontrol::gameoverbool);
    }
    std::vector<engine::RankedScore> table() {
        return rt->prefs().scores().best(GPlayGames::leaderboard_score, 10);
    }
};

TEST_F(GameOverReport, ANewBestWhileSignedOutIsNeverReportedNotEvenAfterALaterSignIn) {
    games().setSignInResult(false);
    frames(engine::LocalGamesService::kSignInFrames);
    ASSERT_FALSE(games().isSignedIn());
    gameOverWith(500);
    EXPECT_TRUE(board().hiScoreAnim->activeSelf()) << "celebrated all the same";
    EXPECT_TRUE(games().reports().empty()) << "not even offered to the service";

    // Signed in by the next screen's creation: the old best is not sent after all.
    games().setSignInResult(true);
    reloadScreen();
    frames(engine::LocalGamesService::kSignInFrames + 60);
    ASSERT_TRUE(games().isSignedIn());
    EXPECT_TRUE(games().reports().empty());
    EXPECT_TRUE(table().empty());
}

TEST_F(GameOverReport, ANewBestWhileSignedInLandsInTheLeaderboardAsItsWholeValue) {
    frames(engine::LocalGamesService::kSignInFrames);
    ASSERT_TRUE(games().isSignedIn());
    gameOverWith(2500.5f);
    ASSERT_EQ(games().reports().size(), 1u);
    EXPECT_EQ(games().reports()[0].score, 2500) << "a half rounds to the even neighbour";
    ASSERT_EQ(table().size(), 1u);
    EXPECT_EQ(table()[0].row.score, 2500);
}

}  // namespace
}  // namespace board_test
