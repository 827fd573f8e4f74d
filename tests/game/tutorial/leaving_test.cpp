// Leaving the tutorial: OK and Skip lead to the game writing nothing but the screen's name,
// Replay starts over with every static cleared and leaves nothing behind, and a process ended in
// the middle comes back to a tutorial not yet passed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/persistence/keys.h"
#include "game/tutorial/tutorial_fixture.h"

namespace {

using tutorial_test::kDt;
using tutorial_test::TutorialFixture;

using TutorialLeaving = TutorialFixture;

// Every object of the current scene, by handle.
std::vector<engine::ObjectRef> everything(engine::Runtime& rt) {
    std::vector<engine::ObjectRef> out;
    if (rt.root()) engine::forEachInTree(*rt.root(), [&](engine::Object& o) { out.push_back(&o); });
    return out;
}

bool anyStaticSet() {
    return htpYonetim::firlat1bool || htpYonetim::firlat2bool || htpYonetim::firlat3bool ||
           htpYonetim::firlat4bool || htpYonetim::yapildi1bool || htpYonetim::yapildi2bool ||
           htpYonetim::yapildi3bool || htpYonetim::yapildi4bool;
}

// From an empty scene into the tutorial as the game goes there, then out by a button: the store
// afterwards differs from the store before only by "ekran".
struct Exit {
    const char* name;
    int stepsFirst;       // steps played before the button
    int framesIntoThrow;  // then a throw started and this many frames of it run (0: none)
    const char* button;
};

void PrintTo(const Exit& e, std::ostream* os) {
    *os << e.name;
}

class TutorialExit : public TutorialFixture, public ::testing::WithParamInterface<Exit> {};

TEST_P(TutorialExit, LoadsTheGameScreenAndWritesNoKeyButTheScreensName) {
    const Exit& e = GetParam();
    startProcess("bos");
    frames(1);
    const std::map<std::string, engine::PrefValue> before = rt->prefs().all();
    ASSERT_FALSE(before.count(keys::ilkoyun.name));

    rt->loadScene("howtoplay");
    frames(1);
    ASSERT_TRUE(rt->isLoaded("howtoplay"));
    for (int step = 1; step <= e.stepsFirst; ++step) playStep(step);
    frames(1);
    if (e.framesIntoThrow > 0) {
        tapColumn(tutorial_test::kStepColumn[e.stepsFirst + 1]);
        frames(e.framesIntoThrow);
        ASSERT_LT(m().blokumuz->localPosition.y, 248.0f) << "still in flight";
    }
    engine::ObjectRef thrown = m().blokumuz;
    tap(find(e.button));
    frames(1);

    EXPECT_TRUE(rt->isLoaded("Oyun_Ekrani"));
    EXPECT_EQ(htpYonetim::instance, nullptr);
    EXPECT_FALSE(thrown) << "nothing of the tutorial remains";
    std::map<std::string, engine::PrefValue> expected = before;
    expected[keys::ekran.name] = std::string(keys::kHowtoplay);
    EXPECT_EQ(rt->prefs().all(), expected);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialExit,
                         ::testing::Values(Exit{"SkipAtOnce", 0, 0, "skipB"},
                                           Exit{"SkipInTheFirstThrow", 0, 5, "skipB"},
                                           Exit{"SkipInTheLastThrow", 3, 3, "skipB"},
                                           Exit{"OkAtTheQuestion", 4, 0, "okB"}),
                         [](const ::testing::TestParamInfo<Exit>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TutorialLeaving, ButtonsAnswerOnlyWhenShown) {
    // Before the question Replay and OK are hidden: a tap where they stand reaches a column.
    tap(find("okB"));
    tap(find("replayB"));
    frames(2);
    EXPECT_TRUE(rt->isLoaded("howtoplay"));
    EXPECT_EQ(htpYonetim::instance, &m());
    // At the question Skip is hidden.
    playAll();
    ASSERT_TRUE(m().finalsorugosterbool);
    tap(find("skipB"));
    frames(2);
    EXPECT_TRUE(rt->isLoaded("howtoplay"));
    EXPECT_TRUE(m().finalsorugosterbool);
}

TEST_F(TutorialLeaving, ReplayStartsOverFromTheFirstStepWithEveryStaticCleared) {
    playAll();
    ASSERT_TRUE(anyStaticSet());
    const std::vector<engine::ObjectRef> old = everything(*rt);
    tap(find("replayB"));
    frames(1);

    ASSERT_TRUE(rt->isLoaded("howtoplay"));
    EXPECT_FALSE(anyStaticSet());
    for (const engine::ObjectRef& r : old) EXPECT_FALSE(r);
    EXPECT_EQ(label(m().blokumuz.get()), "2");
    EXPECT_EQ(m().blokumuz->name(), "kopyaBlok1");
    EXPECT_TRUE(m().fingerI->activeSelf());
    EXPECT_EQ(m().fingerI->localPosition, htp::kFingerAtColumn3);
    EXPECT_TRUE(m().skipB->activeSelf());
    EXPECT_FALSE(m().finalSoruText->activeSelf());
    // And it plays through again.
    playAll();
    EXPECT_TRUE(m().finalsorugosterbool);
    EXPECT_EQ(label(find("kopyaBlok4")), "128");
}

// Replayed many times, at every point of the script: each scene's objects are freed with it and
// the new one is exactly as large as the first.
TEST_F(TutorialLeaving, ReplayedManyTimesLeavesNothingBehind) {
    const size_t fresh = everything(*rt).size();
    playAll();
    std::vector<engine::ObjectRef> earlier;
    for (int round = 0; round < 24; ++round) {
        const std::vector<engine::ObjectRef> now = everything(*rt);
        earlier.insert(earlier.end(), now.begin(), now.end());
        rt->loadScene("howtoplay");  // as Replay does; the button shows only at the question
        frames(1);
        ASSERT_EQ(everything(*rt).size(), fresh) << "round " << round;
        for (const engine::ObjectRef& r : earlier) ASSERT_FALSE(r) << "round " << round;
        // Into the script by a different amount each round: mid-throw, mid-merge, mid-praise.
        const int steps = round % 4;
        for (int step = 1; step <= steps; ++step) playStep(step);
        tapColumn(tutorial_test::kStepColumn[steps + 1]);
        frames(round * 3 % 70);
    }
}

// The tutorial never stores "ilkoyun", so a process ended during it opens it again at the next
// Play; and a new process starts it from the first step.
TEST_F(TutorialLeaving, AProcessEndedMidTutorialStillHasNoFirstGameMark) {
    startProcess("howtoplay", /*memoryStore=*/false);
    playStep(1);
    tapColumn(2);
    frames(4);
    ASSERT_TRUE(htpYonetim::firlat2bool);
    rt->postAppEvent(engine::AppEvent::Quit);
    frames(1);
    rt->stop();

    std::string error;
    ASSERT_TRUE(rt->start("howtoplay", error)) << error;
    EXPECT_FALSE(rt->prefs().has(keys::ilkoyun.name));
    EXPECT_EQ(rt->prefs().getString(keys::ekran.name), keys::kHowtoplay);
    EXPECT_FALSE(anyStaticSet());
    EXPECT_EQ(label(m().blokumuz.get()), "2");
    EXPECT_EQ(m().blokumuz->localPosition, (engine::Vec3{0, -500, 0}));
    EXPECT_NE(find("usttekiBlok"), nullptr);
}

TEST_F(TutorialLeaving, NoMusicNoSoundsAndTheBackKeyDoesNothing) {
    rt->input().setKey("escape", true);
    playAll();
    frames(30);
    EXPECT_TRUE(rt->isLoaded("howtoplay"));
    EXPECT_TRUE(rt->audio().played().empty());
    EXPECT_TRUE(rt->audio().loops().empty());
    EXPECT_FALSE(rt->quitRequested());
}

}  // namespace
