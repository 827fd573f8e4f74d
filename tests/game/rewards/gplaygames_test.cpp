// The games-service controller on both screens: the sign-in at each creation, the error text and
// its two seconds, the leaderboard buttons and the view, and the reports that outlive a process.
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "game/persistence/keys.h"
#include "game/rewards/LeaderboardPanel.h"
#include "games_fixture.h"

namespace games_test {
namespace {

using Strings = std::vector<std::string>;

// A screen that holds the controller, with its leaderboard button, what its back key opens and
// a button the view covers.
struct Screen {
    const char* name;
    const char* scene;
    const char* button;
    const char* backPanel;
    const char* covered;
};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}
const Screen kScreens[] = {{"MainScreen", "Ana_Ekran", "leaderboardB", "panelExit", "settingsB"},
                           {"GameScreen", "Oyun_Ekrani", "statsB", "panelPause", "pauseB"}};

class OnEachScreen : public GamesFixture, public ::testing::WithParamInterface<Screen> {};

// --- Sign-in at creation.

TEST_F(GamesFixture, EachCreationSignsInOnceAndAScreenOpenedSignedInAsksNothing) {
    startProcess("Ana_Ekran");
    ASSERT_EQ(games().signIns().size(), 1u) << "asked at the screen's creation, before a frame";
    EXPECT_EQ(games().signIns()[0].frame, 0u);
    EXPECT_TRUE(games().activated());
    frames(kSignInFrames - 1);
    EXPECT_FALSE(games().isSignedIn()) << "not yet: the answer comes a few frames later";
    frames(1);
    EXPECT_TRUE(games().isSignedIn());
    EXPECT_FALSE(errorShown());
    EXPECT_TRUE(logged("games: signed in as \"Ayse\"")) << "the service's debug log is the game's";

    // Both screens again, signed in all along: not one request more.
    load("Oyun_Ekrani");
    load("Ana_Ekran");
    frames(kSignInFrames * 2);
    EXPECT_EQ(games().signIns().size(), 1u);

    // A new process starts signed out and its first screen asks again.
    startProcess("Oyun_Ekrani");
    EXPECT_FALSE(games().isSignedIn());
    EXPECT_EQ(games().signIns().size(), 1u);
    frames(kSignInFrames);
    EXPECT_TRUE(games().isSignedIn());
}

TEST_F(GamesFixture, AScreenCreatedWhileSignedOutAsksAgainAndAnAnswerAfterItsSceneIsHarmless) {
    startProcess("Ana_Ekran", false);
    load("Oyun_Ekrani");  // gone before the main screen's answer came
    frames(kSignInFrames * 2);
    EXPECT_EQ(games().signIns().size(), 2u);
    EXPECT_TRUE(errorShown()) << "the game screen's own failed sign-in";
}

TEST_P(OnEachScreen, AFailedSignInShowsTheErrorTextForTwoSeconds) {
    startProcess(GetParam().scene, false);
    frames(kSignInFrames - 1);
    EXPECT_FALSE(errorShown());
    frames(1);
    ASSERT_TRUE(errorShown()) << "the answer shows it before the frame steps";
    EXPECT_EQ(game::stateSummary(*rt)["games"]["error"]["text"], "Not signed in");
    EXPECT_FALSE(games().isSignedIn());
    // Up to two seconds from the answer it stays; the first frame past them hides it.
    frames(kErrorFrames);
    EXPECT_TRUE(errorShown());
    frames(1);
    EXPECT_FALSE(errorShown());
    frames(200);
    EXPECT_EQ(games().signIns().size(), 1u) << "one attempt per creation";
    EXPECT_EQ(rt->sceneName(), GetParam().scene) << "the game goes on without the service";
}

// --- The leaderboard buttons.

TEST_P(OnEachScreen, TheButtonSignedOutShowsTheErrorAndASecondPressRestartsItsTwoSeconds) {
    startProcess(GetParam().scene, false);
    frames(kSignInFrames + kErrorFrames + 1);
    ASSERT_FALSE(errorShown()) << "the creation's failure has passed";
    tap(GetParam().button);
    ASSERT_TRUE(errorShown());
    frames(64);  // one second on, the second press: 66 frames after the first click
    tap(GetParam().button);
    // Past two seconds from the first click it is still there: the second one counts.
    frames(kErrorFrames + 1 - 66);
    EXPECT_TRUE(errorShown());
    frames(kErrorFrames - (kErrorFrames + 1 - 66));
    EXPECT_TRUE(errorShown()) << "exactly two seconds after the second click";
    frames(1);
    EXPECT_FALSE(errorShown());
    EXPECT_EQ(games().signIns().size(), 1u) << "the button never signs in";
    EXPECT_EQ(games().leaderboardViews(), 0);
    EXPECT_FALSE(viewShown());
}

TEST_P(OnEachScreen, TheButtonSignedInOpensTheViewWithTheReportedScoresInOrder) {
    startSignedIn(GetParam().scene);
    reportBest(150);
    clock += 86400;
    reportBest(900);
    reportBest(400);
    games().setPlayerName("Can");
    reportBest(650);
    games().setPlayerName("Ayse");
    tap(GetParam().button);
    ASSERT_TRUE(viewShown()) << "opened by the service's answer in the frame of the click";
    EXPECT_FALSE(errorShown());
    EXPECT_EQ(rows(), (Strings{"1 Ayse  (you) 900 *", "2 Can 650", "3 Ayse 400", "4 Ayse 150"}));
    EXPECT_EQ(view()["rows"][0]["date"], "13 Mar 2025");
    EXPECT_EQ(view()["rows"][3]["date"], "12 Mar 2025");
    EXPECT_EQ(view()["yourBest"], "Your best  900  ·  #1");
    EXPECT_EQ(view()["subtitle"], "Signed in as Ayse");
    EXPECT_FALSE(view()["empty"].get<bool>());
    EXPECT_FALSE(shown("leaderboardRow5"));
    tap("leaderboardCloseB");
    EXPECT_FALSE(viewShown());
    EXPECT_EQ(games().leaderboardViews(), 1);
}

TEST_F(GamesFixture, TheViewShowsTheTenBestAndThePlayersOwnBestBelowThem) {
    startSignedIn("Ana_Ekran");
    games().setPlayerName("Can");
    for (int i = 1; i <= 11; ++i) reportBest(static_cast<float>(i * 1000));
    games().setPlayerName("Ayse");
    reportBest(500);
    tap("leaderboardB");
    frames(1);
    Strings r = rows();
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r.front(), "1 Can 11.000");
    EXPECT_EQ(r.back(), "10 Can 2.000");
    EXPECT_EQ(view()["yourBest"], "Your best  500  ·  #12");
}

// Another player's score equal to the player's best is theirs: only the player's own row is
// marked, whichever of the two came first.
TEST_F(GamesFixture, OnlyThePlayersOwnRowIsMarkedAmongEqualScores) {
    startSignedIn("Ana_Ekran");
    games().setPlayerName("Can");
    reportBest(700);
    games().setPlayerName("Ayse");
    reportBest(700);
    games().setPlayerName("Deniz");
    reportBest(700);
    games().setPlayerName("Ayse");
    tap("leaderboardB");
    frames(1);
    EXPECT_EQ(rows(), (Strings{"1 Can 700", "2 Ayse  (you) 700 *", "3 Deniz 700"}));
    EXPECT_EQ(view()["yourBest"], "Your best  700  ·  #2");
}

TEST_F(GamesFixture, AnEmptyLeaderboardSaysSo) {
    startSignedIn("Ana_Ekran");
    tap("leaderboardB");
    frames(1);
    EXPECT_TRUE(view()["rows"].empty());
    EXPECT_TRUE(view()["empty"].get<bool>());
    EXPECT_EQ(view()["yourBest"], "Finish a game to post your first score");
}

TEST_P(OnEachScreen, TheViewTakesThePressesAndTheBackKeyOfTheScreenUnderIt) {
    const Screen& screen = GetParam();
    startSignedIn(screen.scene);
    frames(1);
    tap(screen.button);
    ASSERT_TRUE(viewShown());
    tap(screen.covered);  // a press that lands on the view
    frames(2);
    EXPECT_FALSE(shown(screen.backPanel));
    EXPECT_TRUE(viewShown());
    // The back key closes the view, and the screen's own panel stays shut while it is held.
    rt->input().setKey("escape", true);
    frames(1);
    EXPECT_FALSE(viewShown());
    frames(10);
    EXPECT_FALSE(shown(screen.backPanel));
    rt->input().setKey("escape", true);  // a key repeat while still held
    frames(1);
    EXPECT_FALSE(shown(screen.backPanel));
    // Let go and pressed again: the screen has its back key back.
    rt->input().setKey("escape", false);
    frames(1);
    rt->input().setKey("escape", true);
    frames(1);
    EXPECT_TRUE(shown(screen.backPanel));
}

INSTANTIATE_TEST_SUITE_P(Screens, OnEachScreen, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The game over's report.

struct ValueCase {
    const char* name;
    float score;
    int64_t reported;
};
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportedValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReportedValue, IsRoundedToEvenAndHeldToTheSignedThirtyTwoBitRange) {
    EXPECT_EQ(GPlayGames::LeaderboardValue(GetParam().score), GetParam().reported);
}

constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportedValue,
    ::testing::Values(
        ValueCase{"Zero", 0.0f, 0}, ValueCase{"HalfToZero", 0.5f, 0},
        ValueCase{"OneAndAHalfToTwo", 1.5f, 2}, ValueCase{"TwoAndAHalfToTwo", 2.5f, 2},
        ValueCase{"ThreeAndAHalfToFour", 3.5f, 4}, ValueCase{"JustOverAHalfUp", 2.5000002f, 3},
        ValueCase{"LastFloatBelowTwoToThe31", 2147483520.0f, 2147483520},
        ValueCase{"TwoToThe31HeldAtTheTop", 2147483648.0f, kMax},
        ValueCase{"TenToThe12HeldAtTheTop", 1e12f, kMax},
        ValueCase{"InfinityHeldAtTheTop", std::numeric_limits<float>::infinity(), kMax},
        ValueCase{"NotANumberIsZero", std::nanf(""), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamesFixture, ReportsSurviveARestartOfTheProcess) {
    startSignedIn("Oyun_Ekrani");
    reportBest(1234.5f);  // sent as 1234
    reportBest(3000);
    startSignedIn("Ana_Ekran");
    EXPECT_TRUE(games().reports().empty()) << "the new process has sent nothing itself";
    tap("leaderboardB");
    frames(1);
    EXPECT_EQ(rows(), (Strings{"1 Ayse  (you) 3.000 *", "2 Ayse 1.234"}));
}

TEST_F(GamesFixture, AScoreSentSignedOutIsRefusedAndNotKept) {
    startProcess("Ana_Ekran", false);
    reportBest(700);  // the game over asks the service only while signed in
    EXPECT_TRUE(games().reports().empty());
    rt->games().reportScore(700, GPlayGames::leaderboard_score, nullptr);
    ASSERT_EQ(games().reports().size(), 1u);
    EXPECT_FALSE(games().reports()[0].taken);
    EXPECT_TRUE(rt->prefs().scores().best(GPlayGames::leaderboard_score, 10).empty());
}

// --- A damaged store.

struct DamageCase {
    const char* name;
    const char* sql;
    const char* logged;
};
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedStore : public GamesFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStore, ItsLeaderboardIsRebuiltWithALogLineAndTheGameGoesOn) {
    startSignedIn("Ana_Ekran");
    reportBest(100);
    rt.reset();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((temp / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    startSignedIn("Ana_Ekran");
    EXPECT_TRUE(logged(GetParam().logged));
    EXPECT_EQ(rt->prefs().getString(keys::ekran.name), "Ana_Ekran") << "the keys are all there";
    reportBest(250);
    tap("leaderboardB");
    frames(1);
    EXPECT_EQ(rows(), (Strings{"1 Ayse  (you) 250 *"}));
    load("Oyun_Ekrani");
    frames(30);
    EXPECT_EQ(rt->sceneName(), "Oyun_Ekrani");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStore,
    ::testing::Values(DamageCase{"TableMissing", "DROP TABLE leaderboard", "leaderboard table in"},
                      DamageCase{"TableOfAnotherShape",
                                 "DROP TABLE leaderboard; CREATE TABLE leaderboard (x)",
                                 "was damaged (its columns are not those of a leaderboard)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace games_test
