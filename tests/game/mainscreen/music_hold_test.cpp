// The music hold and restore at their sites, on the game screen and the screens that start after
// it: the held music pauses and comes back, music the player switched off stays off, and a hold
// never stores the player's switch.
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/prefs.h"
#include "game/board/board_fixture.h"
#include "game/persistence/keys.h"
#include "game/scenes/scene_kit.h"
#include "game/summary/summary.h"

namespace board_test {
namespace {

class MusicHoldTest : public BoardFixture {
  protected:
    // A game screen whose music has played a while, with the player's switch stored as on.
    void SetUp() override {
        BoardFixture::SetUp();
        rt->prefs().setInt(keys::musiconoff.name, 1);
        begin({0, 0});
        frames(30);
    }
    nlohmann::json music() {
        nlohmann::json s;
        game::addMusicState(s, *rt);
        return s["music"];
    }
    int32_t storedSwitch() { return rt->prefs().getInt(keys::musiconoff.name, -1); }

  public:
    // --- The sites of the hold (public for the table of them below).
    void gameOver() {
        column(0, {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_8"});
        setCurrent("obl_2");
        queue({0});
        throwInto(0);
        ASSERT_TRUE(KoordKontrol::gameoverbool);
    }
    // What leaving a game over does to the saved game (the Again and Home confirmations, or the
    // app leaving with the panel open): a game screen opened afterwards starts a new game rather
    // than resuming the finished board, which would end again on its first frame.
    void dropGameOverBoard() { rt->prefs().setInt("kayitlioyun", 0); }
    void infBlock() {
        AS_Yonetim::uebsayi = 512000000000.0f;
        column(0, {"obl_512b"});
        setCurrent("obl_512b");
        queue({0});
        throwInto(0);
        ASSERT_TRUE(KoordKontrol::gameoverbool);
    }
    // The no-diamonds panel is the game screen's panels' to build; a plain one stands in here.
    void smashWithoutDiamonds() {
        stuckAllowed = "the no-diamonds panel is a bare panel without its close";
        screen().panelNoDiamond =
            &scene_kit::panel(*rt->find("canvas"), "panelNoDiamond", {600, 500}, "");
        AS_Yonetim::elmasrak = 10;
        board().VPatlatBlockButton();
        ASSERT_TRUE(OyunYonet::shown(screen().panelNoDiamond));
    }
};

struct HoldSite {
    const char* name;
    void (MusicHoldTest::*open)();
};

void PrintTo(const HoldSite& s, std::ostream* os) {
    *os << s.name;
}

const HoldSite kHoldSites[] = {{"GameOver", &MusicHoldTest::gameOver},
                               {"InfBlock", &MusicHoldTest::infBlock},
                               {"SmashWithoutDiamonds", &MusicHoldTest::smashWithoutDiamonds}};

class HoldSites : public MusicHoldTest, public ::testing::WithParamInterface<HoldSite> {};

TEST_P(HoldSites, PauseTheMusicWithoutStoringTheSwitch) {
    ASSERT_TRUE(music()["playing"].get<bool>());
    (this->*GetParam().open)();
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
    EXPECT_TRUE(AS_Yonetim::muzikdurdubool);
    EXPECT_EQ(storedSwitch(), 1) << "the stored switch is the player's";
    frames(1);
    EXPECT_FALSE(music()["playing"].get<bool>());
    EXPECT_TRUE(music()["paused"].get<bool>());
    const float at = music()["position"].get<float>();
    frames(30);
    EXPECT_EQ(music()["position"].get<float>(), at);
}

TEST_P(HoldSites, LeaveMusicThePlayerSwitchedOffUnmarked) {
    AS_Yonetim::musicOnOff = 0;
    rt->prefs().setInt(keys::musiconoff.name, 0);
    (this->*GetParam().open)();
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
    EXPECT_FALSE(AS_Yonetim::muzikdurdubool);
    // Neither start-up's restore turns it on.
    reloadScreen();
    frames(2);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
    EXPECT_FALSE(music()["playing"].get<bool>());
    rt->loadScene("Ana_Ekran");
    frames(2);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
    EXPECT_EQ(storedSwitch(), 0);
    EXPECT_FALSE(music()["playing"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(Sites, HoldSites, ::testing::ValuesIn(kHoldSites),
                         [](const auto& info) { return std::string(info.param.name); });

struct RestoreSite {
    const char* name;
    const char* scene;
    const char* clip;
};

void PrintTo(const RestoreSite& s, std::ostream* os) {
    *os << s.name;
}

class RestoreSites : public MusicHoldTest, public ::testing::WithParamInterface<RestoreSite> {};

TEST_P(RestoreSites, TurnHeldMusicBackOnAndStoreIt) {
    const RestoreSite& site = GetParam();
    gameOver();
    ASSERT_TRUE(AS_Yonetim::muzikdurdubool);
    dropGameOverBoard();
    rt->loadScene(site.scene);
    frames(1);  // the frame that loads it
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_FALSE(AS_Yonetim::muzikdurdubool);
    EXPECT_EQ(storedSwitch(), 1);
    frames(1);
    EXPECT_TRUE(music()["playing"].get<bool>());
    EXPECT_EQ(music()["clip"], site.clip);
    EXPECT_EQ(music()["position"].get<float>(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Sites, RestoreSites,
    ::testing::Values(RestoreSite{"MainScreenStartUp", "Ana_Ekran", "musicMain"},
                      RestoreSite{"GameScreenStartUp", "Oyun_Ekrani", "musicGame"}),
    [](const auto& info) { return std::string(info.param.name); });

// The switch taps of either screen go through the one toggle; the game screen's buttons call it
// with their own pictures.
void tapMusic(engine::Runtime& rt) {
    AS_Yonetim::toggleSwitch(rt.prefs(), AS_Yonetim::Switch::Music, {}, {}, {});
}

TEST_F(MusicHoldTest, OneTapWhileHeldSwitchesItOnAtOnceAndTheRestoreOnlyClearsTheMark) {
    gameOver();
    frames(2);
    tapMusic(*rt);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_EQ(storedSwitch(), 1);
    EXPECT_TRUE(AS_Yonetim::muzikdurdubool);
    frames(1);
    EXPECT_TRUE(music()["playing"].get<bool>()) << "resumed";
    AS_Yonetim::musicRestore(rt->prefs());
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_FALSE(AS_Yonetim::muzikdurdubool);
}

TEST_F(MusicHoldTest, TwoTapsWhileHeldLeaveItOffUntilTheRestoreSwitchesItOn) {
    gameOver();
    frames(2);
    tapMusic(*rt);
    tapMusic(*rt);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
    EXPECT_EQ(storedSwitch(), 0);
    EXPECT_TRUE(AS_Yonetim::muzikdurdubool);
    frames(5);
    EXPECT_FALSE(music()["playing"].get<bool>());
    dropGameOverBoard();
    reloadScreen();
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_EQ(storedSwitch(), 1);
    frames(1);
    EXPECT_TRUE(music()["playing"].get<bool>());
}

// The app ends while the game-over panel holds the music: the next start has the music on,
// stored and shown, though the hold never met its restore.
TEST_F(MusicHoldTest, QuittingWhileHeldLeavesTheMusicOnForTheNextStart) {
    gameOver();
    rt->postAppEvent(engine::AppEvent::Quit);
    frames(1);
    EXPECT_EQ(storedSwitch(), 1);
    rt->loadScene("Ana_Ekran");  // what the next start opens on: the store is read there
    AS_Yonetim::resetStatics();  // the mark dies with the process
    frames(1);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_EQ(rt->find("musicOnOffB")->image()->icon, "music");
    frames(1);
    EXPECT_TRUE(music()["playing"].get<bool>());
}

}  // namespace
}  // namespace board_test
