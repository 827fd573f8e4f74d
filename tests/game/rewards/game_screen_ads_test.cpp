// The game screen's +100 and show-next offers (flags in the callbacks, the work in the frame
// step), the ad units, and the mends every game-screen offer shares: the board given back when no
// ad can show, the retry of a failed load, and the replaced object destroyed.
#include <set>

#include "game/rewards/AdOeOdullu100.h"
#include "game/rewards/AdOeShowNextOdullu.h"
#include "game/rewards/ad_fixture.h"
#include "game/values/number_display.h"

namespace ads_test {
namespace {

using engine::AdOutcome;

class GameScreenAds : public AdFixture {
  protected:
    AdOeOdullu100& plus() { return placement<AdOeOdullu100>(game::kAdOeOdullu100); }
    AdOeShowNextOdullu& showNext() {
        return placement<AdOeShowNextOdullu>(game::kAdOeShowNextOdullu);
    }
    // The calls on a unit's objects since the last forget(), without the subscriptions.
    std::vector<std::string> cycle(const char* unit) {
        std::vector<std::string> out;
        for (const std::string& c : ads().of(unit))
            if (c.find("subscribe") == std::string::npos) out.push_back(c);
        return out;
    }
    // The no-diamonds panel, opened by the paid preview with too few diamonds.
    void startNoDiamonds() {
        AS_Yonetim::elmasrak = 30;
        store().setFloat(keys::elmasrak.name, 30);
        startPlay();
        tap("showNextGemB");
        ASSERT_EQ(shownPanels(), std::vector<std::string>{"panelNoDiamond"});
    }
};

TEST_F(GameScreenAds, EachOfferMakesItsAdAtStartForItsOwnUnit) {
    // Made, subscribed to failed-to-show, reward and close in that order, and loaded, before the
    // first frame. The last subscription is the give-back's (see RewardedAdCycle).
    EXPECT_EQ(ads().of(ad_units::kOdul100),
              (std::vector<std::string>{"1 create", "1 subscribe failed", "1 subscribe reward",
                                        "1 subscribe closed", "1 subscribe failed", "1 load"}));
    EXPECT_EQ(plus().adUnitId, ad_units::kOdul100);
    EXPECT_EQ(showNext().adUnitId, ad_units::kShowNext);
    EXPECT_EQ(ads().of(ad_units::kShowNext, "create"), std::vector<std::string>{"2 create"});
    EXPECT_EQ(ads().of(ad_units::kClaimx3, "create"), std::vector<std::string>{"3 create"});
    EXPECT_EQ(ads().of(ad_units::kDevam, "create"), std::vector<std::string>{"4 create"});
    const std::set<std::string> units{ad_units::kOdul100, ad_units::kShowNext, ad_units::kClaimx3,
                                      ad_units::kDevam};
    EXPECT_EQ(units.size(), 4u) << "revive, claim x3 and show next each have their own";
    frames(kLoadFrames);
    EXPECT_TRUE(plus().rewardedAd->isLoaded());
}

// --- Rewarded or closed early, from play or from the no-diamonds panel.

enum class Offer { Plus100, ShowNext, Plus100FromNoDiamonds };

struct EndCase {
    const char* name;
    Offer offer;
    AdOutcome outcome;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class AdEnds : public GameScreenAds, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AdEnds, TheNoDiamondsPanelGivesWayToTheTapToContinuePanelAndAReplacementLoads) {
    const EndCase& c = GetParam();
    const bool rewarded = c.outcome == AdOutcome::Reward;
    const bool plus100 = c.offer != Offer::ShowNext;
    const char* unit = plus100 ? ad_units::kOdul100 : ad_units::kShowNext;
    const int first = plus100 ? 1 : 2;
    if (c.offer == Offer::Plus100FromNoDiamonds)
        startNoDiamonds();
    else
        startPlay();
    if (HasFatalFailure()) return;
    frames(kLoadFrames);
    const float diamonds = AS_Yonetim::elmasrak;
    const std::string label = text("elmastext");
    setOutcome(c.outcome);
    ads().forget();
    adLog();

    tap(c.offer == Offer::Plus100    ? "ad100B"
        : c.offer == Offer::ShowNext ? "showNextAdsB"
                                     : "noDiaAdB");
    ASSERT_TRUE(adShowing());
    EXPECT_FALSE(board().boardTouch());
    untilClosed();

    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelTapToContinue"});
    EXPECT_EQ(adLog(), std::vector<std::string>{"closed"});
    const std::string f = std::to_string(first);
    if (rewarded) {
        // The close branch replaces the shown object (and destroys it, now that it has closed);
        // the reward branch then destroys that fresh replacement and makes another.
        EXPECT_EQ(cycle(unit),
                  (std::vector<std::string>{f + " show", "5 create", "5 load", f + " destroy",
                                            "5 destroy", "6 create", "6 load"}));
    } else {
        EXPECT_EQ(cycle(unit),
                  (std::vector<std::string>{f + " show", "5 create", "5 load", f + " destroy"}));
    }
    if (plus100) {
        EXPECT_EQ(AS_Yonetim::elmasrak, diamonds + (rewarded ? 100 : 0));
        EXPECT_EQ(store().getFloat(keys::elmasrak.name), diamonds + (rewarded ? 100 : 0))
            << "stored at once";
        EXPECT_EQ(text("elmastext"), label) << "the label waits for the fly-in";
        EXPECT_EQ(OyunYonet::odul100animoynat, rewarded);
    } else {
        EXPECT_EQ(AS_Yonetim::shownextblock, rewarded ? 1 : 0);
        EXPECT_EQ(store().getInt(keys::shownextblock.name), rewarded ? 1 : 0);
        EXPECT_EQ(OyunYonet::shown(KoordKontrol::sonrakiblokumuz), rewarded);
        EXPECT_EQ(OyunYonet::shown(screen().showNextGemB), !rewarded);
        EXPECT_EQ(OyunYonet::shown(screen().showNextAdsB), !rewarded);
        EXPECT_EQ(AS_Yonetim::elmasrak, diamonds) << "no price";
    }

    frames(kLoadFrames);
    EXPECT_TRUE(plus100 ? plus().rewardedAd->isLoaded() : showNext().rewardedAd->isLoaded())
        << "the offer is back";
    if (plus100 && rewarded) {
        EXPECT_EQ(text("elmastext"), numberDisplay(diamonds + 100));
    }
    tap("panelTapToContinue");
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(unlocked());
}

INSTANTIATE_TEST_SUITE_P(
    Offers, AdEnds,
    ::testing::Values(EndCase{"plus100_rewarded", Offer::Plus100, AdOutcome::Reward},
                      EndCase{"plus100_closed", Offer::Plus100, AdOutcome::Close},
                      EndCase{"showNext_rewarded", Offer::ShowNext, AdOutcome::Reward},
                      EndCase{"showNext_closed", Offer::ShowNext, AdOutcome::Close},
                      EndCase{"noDiamonds_rewarded", Offer::Plus100FromNoDiamonds,
                              AdOutcome::Reward},
                      EndCase{"noDiamonds_closed", Offer::Plus100FromNoDiamonds, AdOutcome::Close}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScreenAds, ThePlus100FlyInShowsTheNewBalanceWhenItLands) {
    startPlay();
    frames(kLoadFrames);
    tap("ad100B");
    untilClosed();
    engine::Object& fly = *screen().odul100Anim.get();
    const engine::Vec3 home = fly.worldPosition();
    ASSERT_TRUE(OyunYonet::odul100animoynat);
    int n = 0;
    bool flew = false;
    while (OyunYonet::odul100animoynat && n < 120) {
        EXPECT_EQ(text("elmastext"), "500") << "frame " << n;
        frames(1);
        flew = flew || fly.activeSelf();
        ++n;
    }
    EXPECT_TRUE(flew);
    EXPECT_LT(n, 70) << "about a second";
    EXPECT_EQ(text("elmastext"), "600");
    EXPECT_FALSE(fly.activeSelf());
    EXPECT_EQ(fly.worldPosition(), home);
}

TEST_F(GameScreenAds, AfterAPlus100FromARevivesNoDiamondsPanelTheGameOverPanelComesBack) {
    AS_Yonetim::elmasrak = 0;
    startGameOver();
    frames(kLoadFrames);
    tap("revElmasB");
    ASSERT_EQ(shownPanels(), std::vector<std::string>{"panelNoDiamond"});
    tap("noDiaAdB");
    untilClosed();
    // Not the tap-to-continue panel, which would hand a finished game back to play.
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelGameOver"});
    frames(70);  // the +100 fly-in lands and shows the balance on the panel too
    EXPECT_EQ(text("goverElmasText"), "100");
    EXPECT_FALSE(board().boardTouch());
    tap("revElmasB");
    EXPECT_EQ(AS_Yonetim::elmasrak, 0.0f) << "the first revive costs 100";
    EXPECT_FALSE(KoordKontrol::gameoverbool);
}

// --- No ad to show: the board comes back.

TEST_F(GameScreenAds, AnOfferWithNoAdLoadedGivesTheBoardBackAndSaysSo) {
    setOutcome(AdOutcome::Unfilled);
    startPlay();
    frames(kLoadFrames);
    for (const char* button : {"ad100B", "showNextAdsB"}) {
        tap(button);
        EXPECT_TRUE(board().boardTouch()) << button;
        EXPECT_TRUE(unlocked()) << button;
        EXPECT_EQ(text("kisaMesajText"), "No ad available") << button;
        EXPECT_TRUE(shownPanels().empty()) << button;
    }
    EXPECT_TRUE(adLog().empty());
    throwInto(0);
    EXPECT_EQ(OyunYonet::oyundaBloklarList.size(), 1u) << "and it plays";
}

TEST_F(GameScreenAds, OverTheNoDiamondsPanelNoAdLeavesThePanelAsItWas) {
    setOutcome(AdOutcome::Unfilled);
    startNoDiamonds();
    frames(kLoadFrames);
    tap("noDiaAdB");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelNoDiamond"});
    EXPECT_FALSE(board().boardTouch()) << "the panel still owns the screen";
    EXPECT_TRUE(locked());
    EXPECT_EQ(text("kisaMesajText"), "No ad available");
    tap("noDiaCloseB");
    EXPECT_TRUE(board().boardTouch());
}

TEST_F(GameScreenAds, AFailedShowingLogsOnlyForTheFirstObjectAndGivesTheBoardBackEither) {
    startPlay();
    frames(kLoadFrames);
    setOutcome(AdOutcome::Fail);
    tap("ad100B");
    frames(1);
    EXPECT_EQ(adLog(), std::vector<std::string>{"failed"});
    EXPECT_TRUE(board().boardTouch());
    EXPECT_EQ(text("kisaMesajText"), "No ad available");
    EXPECT_FALSE(plus().rewardedAd->isLoaded()) << "a failed ad is used up";

    // It is tried again two seconds after it was last seen loaded; this time it closes early,
    // so a replacement comes.
    setOutcome(AdOutcome::Close);
    frames(2 * 60 + kLoadFrames);
    ASSERT_TRUE(plus().rewardedAd->isLoaded());
    tap("ad100B");
    untilClosed();
    tap("panelTapToContinue");
    frames(kLoadFrames);
    ASSERT_TRUE(plus().rewardedAd->isLoaded());
    adLog();

    // The replacement is not subscribed to the logging handler: its failure logs nothing. The
    // give-back hears it all the same.
    setOutcome(AdOutcome::Fail);
    tap("ad100B");
    frames(1);
    EXPECT_TRUE(adLog().empty());
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(shownPanels().empty());
}

// --- A failed load is tried again.

TEST_F(GameScreenAds, AFailedLoadIsTriedAgainAfterTwoFourEightSecondsAtMostAMinuteApart) {
    setOutcome(AdOutcome::Unfilled);
    startPlay();
    frames(11000 - 1);  // the first frame ran in startPlay
    // Seconds 0, 2, 6, 14, 30, 62, then a minute apart: 122, 182.
    EXPECT_EQ(ads().loadFrames(ad_units::kOdul100),
              (std::vector<uint64_t>{0, 120, 360, 840, 1800, 3720, 7320, 10920}));
    EXPECT_FALSE(plus().rewardedAd->isLoaded());

    // The network fills again: the next try (second 242) loads, and the offer shows.
    setOutcome(AdOutcome::Reward);
    while (rt->time().frameCount() < 14520 + kLoadFrames - 1) frames(1);
    EXPECT_FALSE(plus().rewardedAd->isLoaded());
    frames(1);
    EXPECT_TRUE(plus().rewardedAd->isLoaded());
    tap("ad100B");
    EXPECT_TRUE(adShowing());
}

}  // namespace
}  // namespace ads_test
