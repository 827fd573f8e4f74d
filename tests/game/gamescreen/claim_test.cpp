// The claim of a milestone reward: the follow-up panel and clean-up for every highest block, the
// new-block sound, the claim fly-in, the x3 claim without an ad network, and the panels after.
#include <algorithm>

#include "game/gamescreen/panel_fixture.h"
#include "game/values/ladder.h"

namespace panel_test {
namespace {

class ClaimTest : public PanelFixture {
  protected:
    // The milestone panel as the milestone step leaves it for a new highest block.
    void openMilestone(const std::string& tag, float reward) {
        AS_Yonetim::uebsayi = ladder::numberAt(ladder::stepOfTag(tag));
        OyunYonet::claimrak = reward;
        OyunYonet::show(screen().panelNewBlock, true);
        board().VButonlarPasif();
        board().setBoardTouch(false);
    }
    engine::Object& flyIn() { return *screen().claimAnimGo.get(); }
    // Frames until the balance changes, at most `limit`.
    int untilGranted(float from, int limit = 200) {
        int n = 0;
        while (AS_Yonetim::elmasrak == from && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
};

// --- The claim table.

struct ClaimCase {
    const char* tag;                 // the new highest block
    const char* panel;               // the one panel the claim opens
    std::vector<std::string> shown;  // labels of the panel's tiles, in table order
    const char* limit;               // the clean-up removes this value and all below; "" none
    bool sound;                      // the new-block sound plays
};

void PrintTo(const ClaimCase& c, std::ostream* os) {
    *os << c.tag;
}

class ClaimTable : public ClaimTest, public ::testing::WithParamInterface<ClaimCase> {
  protected:
    // The panel's tiles in table order: entering (before, now, next), then leaving (now, next).
    std::vector<std::pair<engine::ObjectRef, engine::ObjectRef>> tiles(const std::string& panel) {
        OyunYonet& m = screen();
        if (panel == "panelBlockAdded")
            return {{m.bAdBeforeBlockI, m.bAdBeforeBlockText},
                    {m.bAdNowBlockI, m.bAdNowBlockText},
                    {m.bAdNextBlockI, m.bAdNextBlockText}};
        if (panel == "panelBlockEliminated")
            return {{m.bElNowBlockI, m.bElNowBlockText}, {m.bElNextBlockI, m.bElNextBlockText}};
        if (panel == "panelBlockAdEl")
            return {{m.bAdElBeforeBlockI, m.bAdElBeforeBlockText},
                    {m.bAdElNowBlockI, m.bAdElNowBlockText},
                    {m.bAdElNextBlockI, m.bAdElNextBlockText},
                    {m.bAdElElNowBlockI, m.bAdElElNowBlockText},
                    {m.bAdElElNextBlockI, m.bAdElElNextBlockText}};
        return {};
    }
};

TEST_P(ClaimTable, OpensItsPanelFillsItAndClearsTheValuesThatLeft) {
    const ClaimCase& c = GetParam();
    startPlay();
    // The new highest block, and small blocks the clean-up may take.
    column(0, {c.tag});
    column(1, {"obl_2", "obl_4", "obl_8", "obl_16", "obl_32"});
    column(3, {"obl_2", "obl_64"});
    const std::vector<std::string> before = cells();
    openMilestone(c.tag, 50);
    sounds();
    tap("claimB");

    EXPECT_EQ(shownPanels(), std::vector<std::string>{c.panel});
    EXPECT_EQ(text("claimText"), "50");
    EXPECT_FALSE(board().boardTouch());
    EXPECT_TRUE(locked());
    EXPECT_TRUE(OyunYonet::claimanimoynatbool);
    EXPECT_EQ(OyunYonet::odulturu, "claim");

    const auto t = tiles(c.panel);
    ASSERT_EQ(t.size(), c.shown.size());
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].second->label()->text, c.shown[i]) << i;
        const int step = ladder::stepOfTag("obl_" + c.shown[i]);
        const engine::Color want = ladder::paintColor(ladder::colorAt(step));
        EXPECT_EQ(t[i].first->image()->color.r, want.r) << i;
        EXPECT_EQ(t[i].first->image()->color.g, want.g) << i;
        EXPECT_EQ(t[i].first->image()->color.b, want.b) << i;
        EXPECT_EQ(t[i].first->image()->color.a, 1.0f) << i;
    }

    const float limit = *c.limit ? ladder::numberAt(ladder::stepOfTag(c.limit)) : 0.0f;
    EXPECT_EQ(KoordKontrol::yokedileceksayi, limit);
    // What stays: every block above the limit, columns closed up.
    std::vector<std::string> stayed;
    for (const auto& b : boardView()) stayed.push_back(b.tag);
    std::vector<std::string> want;
    for (const std::string& cell : before) {
        const std::string tag = cell.substr(0, cell.find('@'));
        if (ladder::tagNumber(tag) > limit) want.push_back(tag);
    }
    std::sort(stayed.begin(), stayed.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(stayed, want);
    const auto view = boardView();
    for (const auto& b : view) {
        const bool top = b.y == 372.0f;
        EXPECT_TRUE(top ||
                    std::any_of(view.begin(), view.end(),
                                [&](const auto& o) { return o.x == b.x && o.y == b.y + 124; }))
            << b.tag << " hangs under a gap";
    }

    int newBlock = 0;
    for (const auto& s : rt->audio().played())
        if (s.clip == "newBlockSes") {
            ++newBlock;
            EXPECT_FLOAT_EQ(s.volume, 0.4f);
        }
    EXPECT_EQ(newBlock, c.sound ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Milestones, ClaimTable,
    ::testing::Values(
        ClaimCase{"obl_1024", "panelBlockAdded", {"32", "64", "128"}, "", true},
        ClaimCase{"obl_2048", "panelBlockAdded", {"64", "128", "256"}, "", true},
        ClaimCase{"obl_4096", "panelTapToContinue", {}, "", false},
        ClaimCase{"obl_8192", "panelBlockEliminated", {"2", "4"}, "obl_2", true},
        ClaimCase{"obl_16k", "panelBlockAdded", {"128", "256", "512"}, "obl_2", true},
        ClaimCase{"obl_32k", "panelBlockEliminated", {"4", "8"}, "obl_4", true},
        ClaimCase{"obl_64k", "panelBlockAdEl", {"256", "512", "1024", "8", "16"}, "obl_8", true},
        ClaimCase{"obl_128k", "panelBlockAdded", {"512", "1024", "2048"}, "obl_8", true},
        // Above 128k by ladder index d: entering d−8 … d−6, leaving d−14 and d−13.
        ClaimCase{
            "obl_256k", "panelBlockAdEl", {"1024", "2048", "4096", "16", "32"}, "obl_16", false},
        ClaimCase{
            "obl_1m", "panelBlockAdEl", {"4096", "8192", "16k", "64", "128"}, "obl_64", false},
        ClaimCase{
            "obl_512b", "panelBlockAdEl", {"2b", "4b", "8b", "32m", "64m"}, "obl_32m", false}),
    [](const auto& info) { return "block_" + std::string(info.param.tag).substr(4); });

TEST_F(ClaimTest, WithTheSoundSwitchOffTheClaimIsSilent) {
    AS_Yonetim::soundOnOff = 0;
    startPlay();
    openMilestone("obl_1024", 10);
    tap("claimB");
    EXPECT_EQ(soundCount("newBlockSes"), 0);
}

TEST_F(ClaimTest, AClaimAlwaysEndsAtTheTapToContinuePanelThenPlay) {
    startPlay();
    column(0, {"obl_8192"});
    column(1, {"obl_2", "obl_4"});
    openMilestone("obl_8192", 50);
    tap("claimB");
    tap("bElContinueB");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelTapToContinue"});
    EXPECT_FALSE(board().boardTouch());
    // A press anywhere on it, here far from its card.
    rt->input().press({40, 1200});
    frames(1);
    rt->input().release();
    frames(1);
    EXPECT_TRUE(shownPanels().empty());
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(unlocked());
    // The release of that press threw nothing.
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_8192@0,0", "obl_4@1,0"}));
    throwInto(2);
    EXPECT_EQ(OyunYonet::oyundaBloklarList.size(), 3u);
}

// --- The claim fly-in.

TEST_F(ClaimTest, TheFlyInGrantsTheRewardOnceWhenItPassesSixHundred) {
    AS_Yonetim::elmasrak = 500;
    startPlay();
    openMilestone("obl_4096", 40);
    const engine::Vec3 home = flyIn().worldPosition();
    tap("claimB");
    EXPECT_TRUE(flyIn().activeSelf());
    std::vector<float> ys;  // where it stood before each frame
    while (AS_Yonetim::elmasrak == 500 && ys.size() < 200) {
        ys.push_back(flyIn().localPosition.y);
        frames(1);
    }
    ASSERT_LT(ys.size(), 200u) << "the fly-in never landed";
    ASSERT_GE(ys.size(), 2u);
    // Granted on the first frame that found it past 600, and only then.
    EXPECT_GT(ys.back(), 600.0f);
    EXPECT_LE(ys[ys.size() - 2], 600.0f);
    EXPECT_LE(ys.size(), 60u) << "within a second";
    EXPECT_EQ(AS_Yonetim::elmasrak, 540.0f);
    EXPECT_EQ(store().getFloat(keys::elmasrak.name), 540.0f);
    EXPECT_EQ(text("elmastext"), "540");
    EXPECT_FALSE(flyIn().activeSelf());
    EXPECT_EQ(flyIn().worldPosition(), home);
    EXPECT_FALSE(OyunYonet::claimanimoynatbool);
    frames(120);
    EXPECT_EQ(AS_Yonetim::elmasrak, 540.0f) << "once";
}

TEST_F(ClaimTest, LeavingTheScreenBeforeTheFlyInLandsGrantsNothing) {
    AS_Yonetim::elmasrak = 500;
    startPlay();
    openMilestone("obl_1024", 10);
    tap("claimB");
    frames(5);
    // Back key, then Home, while the fly-in is on its way.
    rt->input().setKey("escape", true);
    frames(1);
    rt->input().setKey("escape", false);
    tap("pauseHomeB");
    ASSERT_EQ(rt->sceneName(), "Ana_Ekran");
    EXPECT_TRUE(OyunYonet::claimanimoynatbool) << "left set until the next game screen";
    frames(60);
    tap("playB");
    frames(120);
    EXPECT_FALSE(OyunYonet::claimanimoynatbool);
    EXPECT_EQ(AS_Yonetim::elmasrak, 500.0f);
    EXPECT_EQ(store().getFloat(keys::elmasrak.name), 500.0f);
}

// --- The x3 claim.

TEST_F(ClaimTest, TheX3ClaimShowsThreeTimesTheAmountAtOnce) {
    startPlay();
    openMilestone("obl_2048", 20);
    // The claim itself; the button also asks for the ad, whose answer comes later.
    handlers().VButClaim("claimx3");
    EXPECT_EQ(OyunYonet::claimrak, 60.0f);
    EXPECT_EQ(text("claimText"), "60");
    EXPECT_EQ(OyunYonet::odulturu, "claimx3");
    EXPECT_FALSE(OyunYonet::claimanimoynatbool) << "the fly-in waits for the ad";
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelBlockAdded"});
}

TEST_F(ClaimTest, AnX3ClaimWhoseAdCannotShowStillGrantsThePlainReward) {
    AS_Yonetim::elmasrak = 500;
    startPlay();
    openMilestone("obl_2048", 20);
    tap("claimx3B");
    frames(1);  // the ad's failure arrives between frames
    EXPECT_EQ(text("kisaMesajText"), "No ad available");
    EXPECT_EQ(OyunYonet::claimrak, 20.0f);
    EXPECT_EQ(text("claimText"), "20");
    EXPECT_TRUE(OyunYonet::claimanimoynatbool);
    EXPECT_LT(untilGranted(500), 200);
    EXPECT_EQ(AS_Yonetim::elmasrak, 520.0f);
    // A second report of the same failure (say, a close after the failure) grants nothing more.
    handlers().VClaimx3Odulsuz();
    frames(120);
    EXPECT_EQ(AS_Yonetim::elmasrak, 520.0f);
    // The follow-up panels came all the same.
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelBlockAdded"});
}

TEST_F(ClaimTest, AClaimBelowTenTwentyFourStillEndsOnTheTapToContinuePanel) {
    // Not reachable by play (no milestone opens below 1024); the board must not be left dead.
    startPlay();
    OyunYonet::show(screen().panelNewBlock, true);
    AS_Yonetim::uebsayi = 512;
    tap("claimB");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelTapToContinue"});
    tap("panelTapToContinue");
    EXPECT_TRUE(board().boardTouch());
}

}  // namespace
}  // namespace panel_test
