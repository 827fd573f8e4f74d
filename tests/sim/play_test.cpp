// Whole games played by the bots through the real game: they end where the game ends them, the
// figures of a game add up, a seed plays the same game every time, and a game that stops
// advancing is reported instead of hanging.
#include "sim/balance/play.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/board/KoordKontrol.h"
#include "game/board/block_parts.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/values/ladder.h"
#include "sim/balance/board_view.h"
#include "sim/balance/bots.h"
#include "sim/balance/session.h"
#include "sim/balance/workers.h"

namespace {

sim::GameResult play(uint64_t seed, sim::PlayOptions o = {}) {
    return sim::playGame(0, seed, o);
}

// What must hold of every finished game.
void expectConsistent(const sim::GameResult& r) {
    EXPECT_GT(r.throws, 0);
    EXPECT_EQ(r.diamondsStart + r.diamondsEarned - r.diamondsSpent, r.diamondsEnd);
    ASSERT_FALSE(r.diamonds.empty());
    EXPECT_EQ(r.diamonds.front().second, r.diamondsStart);
    float highest = 0;
    int throws = 0;
    for (const sim::Milestone& m : r.milestones) {
        EXPECT_GE(m.value, 1024);
        EXPECT_GT(m.value, highest) << "each milestone is a new highest block";
        EXPECT_GE(m.throws, throws);
        highest = m.value;
        throws = m.throws;
    }
    if (!r.milestones.empty()) {
        EXPECT_EQ(r.milestones.back().value, r.highest);
    }
    EXPECT_GT(r.frames, static_cast<uint64_t>(r.throws) * 2) << "a throw is at least two frames";
}

TEST(Play, AGreedyGameEndsAtGameOverWithFiguresThatAddUp) {
    sim::GameResult r = play(1);
    EXPECT_EQ(r.end, "over") << r.detail;
    EXPECT_EQ(r.bot, "greedy");
    EXPECT_GT(r.score, 0);
    EXPECT_GE(r.highest, 1024);
    expectConsistent(r);
    // Each milestone's reward arrives; nothing is spent by a bot that buys nothing.
    EXPECT_GT(r.diamondsEarned, 0);
    EXPECT_EQ(r.diamondsSpent, 0);
    EXPECT_EQ(r.revives + r.smashes + r.previews, 0);
}

TEST(Play, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
    sim::PlayOptions o;
    o.maxThrows = 120;
    const nlohmann::json first = play(7, o).toJson();
    EXPECT_EQ(play(7, o).toJson(), first);
    EXPECT_NE(play(8, o).toJson(), first);
}

struct BotCase {
    const char* name;
    sim::BotKind bot;
    int maxThrows;
};

class EveryBot : public ::testing::TestWithParam<BotCase> {};

TEST_P(EveryBot, ThrowsThroughTheGamesInput) {
    sim::PlayOptions o;
    o.bot = GetParam().bot;
    o.maxThrows = GetParam().maxThrows;
    sim::GameResult r = play(3, o);
    EXPECT_TRUE(r.end == "over" || r.end == "capped") << r.end << ": " << r.detail;
    EXPECT_LE(r.throws, o.maxThrows);
    EXPECT_GT(r.score, 0) << "merges scored";
    expectConsistent(r);
}

INSTANTIATE_TEST_SUITE_P(
    Bots, EveryBot,
    ::testing::Values(BotCase{"Random", sim::BotKind::Random, 100000},
                      BotCase{"Greedy", sim::BotKind::Greedy, 100000},
                      BotCase{"LookaheadForTwentyThrows", sim::BotKind::Lookahead, 20}),
    [](const ::testing::TestParamInfo<BotCase>& info) { return info.param.name; });

// Column 0 holds 16 over 8, column 4 a lone 8, and an 8 is to be thrown. Three throws merge once
// at first sight (under either 8, or beside the lone one in column 3), and the greedy judgement
// takes the highest cell, in column 3; but in column 0 the 16 it makes meets the 16 above and
// merges again, which only playing the throw shows.
TEST(Play, TheLookaheadBotSeesTheChainThatOnlyPlayingTheThrowShows) {
    sim::PlayOptions o;
    sim::Session s(1, o);
    ASSERT_EQ(s.error(), "");
    ASSERT_TRUE(s.settle(10));
    auto place = [](int step, int column, int row) {
        engine::ObjectRef ref = OyunYonet::disardaBloklarList.front();
        OyunYonet::disardaBloklarList.erase(OyunYonet::disardaBloklarList.begin());
        block_parts::dress(*ref, step);
        ref->setParent(OyunYonet::instance->oyunalani.get());
        ref->localPosition = {board::columnX(column), board::rowY(row), 0};
        OyunYonet::oyundaBloklarList.push_back(ref);
    };
    const int k8 = ladder::stepOfTag("obl_8"), k16 = ladder::stepOfTag("obl_16");
    place(k16, 0, 0);
    place(k8, 0, 1);
    place(k8, 4, 0);
    KoordKontrol::instance->y_blokSayiindis = k8;
    const sim::BoardView view = sim::BoardView::read();
    EXPECT_EQ(sim::makeBot(sim::BotKind::Greedy, 1, o)->column(s, view), 3);
    EXPECT_EQ(sim::makeBot(sim::BotKind::Lookahead, 1, o)->column(s, view), 0);
    // The search played its throws on copies: this game is as it was.
    EXPECT_EQ(OyunYonet::oyundaBloklarList.size(), 3u);
    EXPECT_EQ(AS_Yonetim::puanrak, 0);
}

TEST(Play, RevivingForDiamondsPaysTheGameOversPricesAndPlaysOn) {
    sim::PlayOptions o;
    o.revive = sim::RevivePolicy::Diamonds;
    sim::GameResult r = play(2, o);
    EXPECT_EQ(r.end, "over");
    expectConsistent(r);
    // 500 diamonds to start: revives for 100, 200 and, with the milestones' rewards, 500 maybe.
    ASSERT_GE(r.revives, 2);
    EXPECT_GE(r.diamondsSpent, 300);
    EXPECT_GT(r.throws, play(2).throws);
}

TEST(Play, ARescueSmashTakesABlockForItsPriceWhenEveryThrowWouldEndTheGame) {
    sim::PlayOptions o;
    o.smash = sim::SmashPolicy::Rescue;
    sim::GameResult r = play(2, o);
    expectConsistent(r);
    ASSERT_GE(r.smashes, 1);
    EXPECT_EQ(r.diamondsSpent, 150.0f * static_cast<float>(r.smashes));
}

TEST(Play, TheBoughtPreviewCostsItsPriceOnce) {
    sim::PlayOptions o;
    o.buyPreview = true;
    sim::GameResult r = play(4, o);
    expectConsistent(r);
    EXPECT_EQ(r.previews, 1);
    EXPECT_EQ(r.diamondsSpent, 80);
}

TEST(Play, APanelNobodyAnswersStopsTheGameAsStuckSayingWhatShows) {
    sim::PlayOptions o;
    o.ignore = {"panelTapToContinue"};
    sim::GameResult r = play(1, o);
    EXPECT_EQ(r.end, "stuck");
    EXPECT_EQ(r.seed, 1u);
    EXPECT_EQ(r.detail,
              "nothing changed for 30 s of game time; scene Oyun_Ekrani; panels: "
              "panelTapToContinue; touch off");
    // It stopped at its first milestone, whose claim ends on the ignored panel.
    ASSERT_EQ(r.milestones.size(), 1u);
    EXPECT_EQ(r.throws, r.milestones[0].throws);
}

TEST(Workers, TheRunsResultsComeInGameOrderWhateverTheWorkers) {
    sim::RunOptions o;
    o.games = 6;
    o.seed = 40;
    o.jobs = 3;
    o.play.maxThrows = 40;
    std::vector<sim::GameResult> three = sim::runGames(o, nullptr);
    o.jobs = 1;
    std::vector<sim::GameResult> one = sim::runGames(o, nullptr);
    ASSERT_EQ(three.size(), 6u);
    for (size_t i = 0; i < three.size(); ++i) {
        EXPECT_EQ(three[i].game, i);
        EXPECT_EQ(three[i].seed, 40 + i);
        EXPECT_EQ(three[i].toJson(), one[i].toJson());
    }
}

TEST(Workers, AGameSilentForTooLongIsStuckWithItsSeedAndTheRunGoesOn) {
    sim::RunOptions o;
    o.games = 2;
    o.seed = 5;
    o.jobs = 1;
    // Frames so short that a throw takes thousands of them: no heartbeat within a tenth of a
    // second, as if the game hung inside a frame.
    o.play.dt = 1e-5f;
    o.silenceSeconds = 0.1;
    std::vector<sim::GameResult> r = sim::runGames(o, nullptr);
    ASSERT_EQ(r.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(r[i].end, "stuck");
        EXPECT_EQ(r[i].seed, 5 + i);
        EXPECT_NE(r[i].detail.find("no word from its worker for 0.1 s"), std::string::npos)
            << r[i].detail;
    }
}

}  // namespace
