// The simulated ad network, frame by frame at 60 fps: loading, the four outcomes, the overlay that
// takes the screen and its close control, and what scene loads and process starts do to an ad.
#include "engine/ads_simulated.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads_overlay.h"
#include "engine/runtime.h"

namespace {

using engine::AdEvent;
using engine::AdOutcome;

// Drives a Runtime with a SimulatedAdNetwork through fixed 60 fps frames and checks on which frame
// the ad's events arrive. The fixture builds a scene with a button under the overlay, loads ads
// for the tests and writes events down as name@frame. Tests that check frame numbers set frame to
// 0 around the show and then advance, so the number in an event is frames since the show. Outcomes
// and AdNoteTest reuse the fixture with a table of cases; the outcome-name test needs no runtime.
constexpr float kDt = 1.0f / 60;

class SimulatedAdsTest : public ::testing::Test {
  protected:
    void SetUp() override { startWith({}); }

    // Builds a fresh runtime with its own network, so a test can call it again for other timings;
    // object pointers taken from the earlier runtime are stale after that.
    void startWith(engine::SimulatedAdTiming timing) {
        engine::Runtime::Options o;
        o.memoryStore = true;
        rt = std::make_unique<engine::Runtime>(o);
        // A scene with a button where the overlay's card will be, to see who gets the press.
        auto scene = [this](engine::Runtime&, engine::Object& root) {
            engine::Object& b = root.createChild("under");
            b.addImage().size = {300, 300};
            b.addButton().onClick = [this] { ++underClicks; };
        };
        rt->registerScene("a", scene);
        rt->registerScene("b", scene);
        auto net = std::make_unique<engine::SimulatedAdNetwork>(*rt, AdOutcome::Reward,
                                                                engine::HouseAd{}, timing);
        // Taken before the move, which empties net. The runtime is handed the network, and this
        // pointer just looks at it.
        network = net.get();
        rt->setAdNetwork(std::move(net));
        std::string error;
        ASSERT_TRUE(rt->start("a", error)) << error;
    }
    // Counts before it runs the frame, so an event delivered in the first frame after a reset to 0
    // is written as @1.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            rt->frame(kDt);
        }
    }
    // An ad whose events are written down with the frame (counted from the test's start) that
    // delivered them.
    std::shared_ptr<engine::RewardedAd> watched(const std::string& unit = "unit") {
        auto ad = rt->ads().createRewardedAd(unit);
        for (auto [event, name] :
             {std::pair{AdEvent::FailedToShow, "failed"},
              std::pair{AdEvent::EarnedReward, "reward"}, std::pair{AdEvent::Closed, "closed"}})
            ad->subscribe(event, [this, name = std::string(name)] {
                events.push_back(name + "@" + std::to_string(frame));
            });
        return ad;
    }
    // The load's 60 frames also move the counter on, hence the resets to 0 in tests that check
    // frame numbers.
    std::shared_ptr<engine::RewardedAd> loaded() {
        auto ad = watched();
        ad->load({});
        frames(60);
        EXPECT_TRUE(ad->isLoaded());
        return ad;
    }
    engine::Object* overlay() { return rt->find(engine::ad_overlay::kName); }
    std::string text(const char* name) {
        engine::Object* o = rt->find(name);
        return o && o->text() ? o->text()->text : "<none>";
    }
    std::string stateOf(int id) {
        for (const auto& a : network->list())
            if (a.id == id) return a.state;
        return "<gone>";
    }
    // Press and release get a frame each, so a tap adds two frames to the count.
    void tapAt(engine::Vec3 canvas) {
        rt->input().press(rt->input().toScreen(canvas));
        frames(1);
        rt->input().release();
        frames(1);
    }

    std::unique_ptr<engine::Runtime> rt;
    engine::SimulatedAdNetwork* network = nullptr;
    std::vector<std::string> events;
    int frame = 0;
    int underClicks = 0;
};

TEST_F(SimulatedAdsTest, AnAdLoadsOneSecondOfGameTimeAfterItIsAsked) {
    auto ad = watched();
    EXPECT_EQ(stateOf(1), "new");
    ad->load({});
    EXPECT_EQ(stateOf(1), "loading");
    // 59 frames are 59/60 s, just short of the second; the next one completes it.
    frames(59);
    EXPECT_FALSE(ad->isLoaded());
    frames(1);
    EXPECT_TRUE(ad->isLoaded()) << "on the 60th frame";
    EXPECT_EQ(stateOf(1), "loaded");
    EXPECT_TRUE(events.empty());
}

TEST_F(SimulatedAdsTest, WithoutFillALoadEndsUnloadedAndALaterLoadCanFill) {
    network->setOutcome(AdOutcome::Unfilled);
    auto ad = watched();
    ad->load({});
    frames(120);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(stateOf(1), "unfilled");
    ad->show();
    frames(2);
    EXPECT_TRUE(events.empty()) << "an unloaded ad does not even fail to show";
    network->setOutcome(AdOutcome::Reward);
    ad->load({});
    frames(60);
    EXPECT_TRUE(ad->isLoaded());
}

// --- The four ways a showing ends, frame by frame from the show.

struct OutcomeCase {
    const char* name;
    AdOutcome outcome;
    std::vector<std::string> events;  // frames counted from the show
    bool overlay;                     // the overlay went up
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class Outcomes : public SimulatedAdsTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcomes, EndTheShowingAsTheSettingSaid) {
    const OutcomeCase& c = GetParam();
    auto ad = loaded();
    // Set after the load: with Unfilled set before it, the ad would not load and the case would
    // not reach a loaded ad's show().
    network->setOutcome(c.outcome);
    frame = 0;
    ad->show();
    EXPECT_TRUE(events.empty()) << "nothing runs inside the call";
    EXPECT_EQ(overlay() != nullptr, c.overlay);
    EXPECT_FALSE(ad->isLoaded()) << "a shown or failed ad is used up";
    // Runs 100 frames past the 300 of the countdown, so a late or doubled event would be in the
    // list as well.
    frames(400);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(overlay(), nullptr) << "gone once it closed";
    EXPECT_FALSE(network->showing());
    EXPECT_EQ(underClicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Simulated, Outcomes,
                         ::testing::Values(
                             // Five seconds of countdown, then the reward and the close together.
                             OutcomeCase{
                                 "reward", AdOutcome::Reward, {"reward@300", "closed@300"}, true},
                             // The viewer closes it two seconds in: no reward.
                             OutcomeCase{"close", AdOutcome::Close, {"closed@120"}, true},
                             OutcomeCase{"fail", AdOutcome::Fail, {"failed@1"}, false},
                             // Set after the ad loaded: nothing to show, so it fails.
                             OutcomeCase{"unfilled", AdOutcome::Unfilled, {"failed@1"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The overlay.

TEST_F(SimulatedAdsTest, TheOverlayTakesEveryPressAndCountsDownOnItsBar) {
    auto ad = loaded();
    ad->show();
    engine::Object* o = overlay();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(rt->root()->children().back().get(), o) << "drawn last, over the scene";
    EXPECT_EQ(text("adCountdownText"), "Reward in 5 s");
    tapAt({0, 0, 0});  // where the scene's button is
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(rt->input().hitTest(*rt->root(), rt->input().toScreen({0, 0, 0})), o);
    // The tap took two frames, so 148 more make 150. The 2.5 s left are shown rounded up to 3.
    frames(148);  // 2.5 s after the show
    EXPECT_EQ(text("adCountdownText"), "Reward in 3 s");
    // The half-width fill is centred at -130, so its left edge lies at -130 - 260 / 2 = -260. A
    // full bar, 520 wide and centred at 0, would start there too: the left edge stays put while
    // the right one moves in.
    EXPECT_FLOAT_EQ(rt->find("adBarFill")->image()->size.x, 260.0f) << "half the bar";
    EXPECT_FLOAT_EQ(rt->find("adBarFill")->localPosition.x, -130.0f) << "emptied from the right";
    frames(200);
    EXPECT_EQ(overlay(), nullptr);
    tapAt({0, 0, 0});
    EXPECT_EQ(underClicks, 1) << "the scene has its presses back";
}

TEST_F(SimulatedAdsTest, TheCloseControlDuringTheCountdownClosesWithoutTheReward) {
    auto ad = loaded();
    ad->show();
    frame = 0;
    frames(30);
    engine::Object* close = rt->find(engine::ad_overlay::kCloseName);
    ASSERT_NE(close, nullptr);
    tapAt(close->worldPosition());
    // Released in the second frame of the tap; the overlay goes in the same frame.
    EXPECT_EQ(events, std::vector<std::string>{"closed@32"});
    EXPECT_EQ(overlay(), nullptr);
    // Goes past frame 300, where the countdown would have paid the reward.
    frames(400);
    EXPECT_EQ(events.size(), 1u) << "and no reward later";
}

TEST_F(SimulatedAdsTest, ALingeringCardSaysTheRewardIsEarnedUntilItClosesOrIsClosed) {
    // Replaces the runtime and network SetUp made. With a second of lingering, the close comes 60
    // frames after the reward instead of in the same frame.
    startWith({.lingerSeconds = 1});
    auto ad = loaded();
    ad->show();
    frame = 0;
    frames(300);
    EXPECT_EQ(events, std::vector<std::string>{"reward@300"});
    EXPECT_EQ(text("adCountdownText"), "Reward earned");
    frames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"reward@300", "closed@360"}));

    // The close control after the reward closes at once.
    network->setOutcome(AdOutcome::Reward);
    auto second = loaded();
    events.clear();
    second->show();
    frame = 0;
    // Ten frames into the lingering second, which would end at 360. The close pressed between
    // frames 310 and 311 is reported in 311.
    frames(310);
    network->pressClose();
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"reward@300", "closed@311"}));
}

TEST_F(SimulatedAdsTest, ADestroyedAdCannotLoadOrShowButItsShowingPlaysOut) {
    auto ad = loaded();
    ad->show();
    ad->destroy();
    // A weak pointer watches the ad without keeping it alive; it must be taken before reset()
    // drops the test's own reference.
    std::weak_ptr<engine::RewardedAd> held = ad;
    ad.reset();  // the game lets go of it as well
    ASSERT_FALSE(held.expired()) << "the network holds the ad on screen";
    frame = 0;
    frames(300);
    EXPECT_EQ(events, (std::vector<std::string>{"reward@300", "closed@300"}));
    EXPECT_TRUE(held.expired()) << "and lets go once it closed";

    auto other = loaded();
    other->destroy();
    EXPECT_FALSE(other->isLoaded());
    other->show();
    other->load({});
    frames(120);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(other->isLoaded());
    // The ad that finished has left the list, while the destroyed one the test still holds is in
    // it, marked.
    ASSERT_EQ(network->list().size(), 1u);
    EXPECT_TRUE(network->list()[0].destroyed);
}

TEST_F(SimulatedAdsTest, OneAdIsOnScreenAtATime) {
    auto first = loaded();
    auto second = loaded();
    events.clear();
    first->show();
    frame = 0;
    second->show();
    frames(1);
    // The refusal comes through FailedToShow in the next frame, as with the Fail outcome, but
    // there the ad is used up.
    EXPECT_EQ(events, std::vector<std::string>{"failed@1"});
    EXPECT_TRUE(second->isLoaded()) << "the one refused keeps its ad";
}

TEST_F(SimulatedAdsTest, TheOverlayStaysOverASceneLoadedMeanwhile) {
    auto ad = loaded();
    ad->show();
    frame = 0;
    rt->loadScene("b");
    frames(2);
    EXPECT_EQ(rt->sceneName(), "b");
    ASSERT_NE(overlay(), nullptr) << "put over the new scene";
    EXPECT_EQ(rt->root()->children().back().get(), overlay());
    // 2 + 300 = 302 frames since the show. The reward still at 300 means the scene change neither
    // paused nor restarted the countdown.
    frames(300);
    EXPECT_EQ(events, (std::vector<std::string>{"reward@300", "closed@300"}));
}

TEST_F(SimulatedAdsTest, TheKeyboardAndTheBackKeyBelongToTheAdWhileItShows) {
    auto ad = loaded();
    // Held down before the show, to see that the ad takes away a key already held and not just new
    // presses.
    rt->input().setKey("escape", true);
    ad->show();
    rt->input().key("P", true);
    frames(1);
    EXPECT_FALSE(rt->input().keyHeld("escape"));
    EXPECT_TRUE(rt->input().keyPresses().empty()) << "no step of the frame reads the P";
    // This makes 301 frames since the show, one past the close, so the keys set next reach the
    // scene.
    frames(300);
    rt->input().setKey("escape", true);
    rt->input().key("P", true);
    frames(1);
    EXPECT_TRUE(rt->input().keyHeld("escape")) << "the scene's again";
    EXPECT_TRUE(rt->input().keyPressed("P"));
}

TEST_F(SimulatedAdsTest, AProcessStartedAgainForgetsTheAdsOfTheOldOne) {
    auto ad = loaded();
    auto kept = loaded();
    ad->show();
    // Stopped while ad is on screen and kept is loaded, so the next start meets leftovers of both
    // kinds.
    rt->stop();
    std::string error;
    ASSERT_TRUE(rt->start("a", error)) << error;
    frames(400);
    EXPECT_TRUE(events.empty()) << "the old showing reports nothing";
    EXPECT_FALSE(network->showing());
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(network->list().empty());
    EXPECT_FALSE(kept->isLoaded()) << "an old ad still held is dead";
    auto fresh = rt->ads().createRewardedAd("unit");
    EXPECT_EQ(network->list().at(0).id, 1) << "numbered as in a new process";
}

TEST(AdOutcomeNames, ReadBackAsTheyAreWritten) {
    for (AdOutcome o :
         {AdOutcome::Reward, AdOutcome::Close, AdOutcome::Fail, AdOutcome::Unfilled}) {
        AdOutcome read = AdOutcome::Reward;
        EXPECT_TRUE(engine::parseAdOutcome(engine::adOutcomeName(o), read));
        EXPECT_EQ(read, o);
    }
    // Matching is exact, case included, and a refused text must leave the output as it was.
    AdOutcome untouched = AdOutcome::Close;
    for (const char* bad : {"", "Reward", "rewarded", "none"})
        EXPECT_FALSE(engine::parseAdOutcome(bad, untouched)) << bad;
    EXPECT_EQ(untouched, AdOutcome::Close);
}

}  // namespace

namespace {

// What the ad came to is said on the screen for a moment, over the game and taking no press:
// the reward earned at the countdown's end, or lost by a close before it.
struct NoteCase {
    const char* name;
    bool closeEarly;
    const char* says;
};

class AdNoteTest : public SimulatedAdsTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(AdNoteTest, AfterTheCloseTheScreenSaysWhatCameOfTheReward) {
    const NoteCase& c = GetParam();
    auto ad = loaded();
    ad->show();
    frames(30);
    ASSERT_NE(overlay(), nullptr);
    if (c.closeEarly) network->pressClose();
    // Bounded, so an overlay that stays up fails the next assertion instead of looping forever.
    // After an early close the loop ends well before the countdown would.
    for (int i = 0; i < 400 && overlay(); ++i) frames(1);
    ASSERT_EQ(overlay(), nullptr);
    EXPECT_EQ(text("adNoteText"), c.says);
    tapAt({0, 0, 0});
    EXPECT_EQ(underClicks, 1) << "the note takes no press";
    // The tap already used two frames of the note's time, so waiting the full kNoteSeconds from
    // here reaches its end.
    frames(static_cast<int>(engine::ad_overlay::kNoteSeconds * 60));
    EXPECT_EQ(rt->find(engine::ad_overlay::kNoteName), nullptr) << "gone after a moment";
}

INSTANTIATE_TEST_SUITE_P(Ends, AdNoteTest,
                         ::testing::Values(NoteCase{"Finished", false, "Reward earned"},
                                           NoteCase{"ClosedEarly", true,
                                                    "Closed early: no reward"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedAdsTest, TheCardsTilesMove) {
    // The fixture's network is built with a default HouseAd, so this test installs one with two
    // tiles of its own and points network at it.
    engine::HouseAd house;
    house.tiles = {{"2", {1, 0, 0, 1}}, {"4", {0, 1, 0, 1}}};
    auto net = std::make_unique<engine::SimulatedAdNetwork>(*rt, AdOutcome::Reward, house,
                                                            engine::SimulatedAdTiming{});
    network = net.get();
    rt->setAdNetwork(std::move(net));
    auto ad = loaded();
    ad->show();
    frames(1);
    engine::Object* tile = rt->find("adTile0");
    ASSERT_NE(tile, nullptr);
    // The height is read after one frame of the showing and again 6 frames (0.1 s) later; a change
    // in y is enough, whatever its direction.
    const float y0 = tile->localPosition.y;
    frames(6);
    EXPECT_NE(tile->localPosition.y, y0);
}

}  // namespace
