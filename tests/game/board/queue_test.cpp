// The block queue: spawn ranges, the keys of every draw, promotion and grow-in, the preview rule,
// the crown, and a pool that has run dry.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "engine/prefs.h"
#include "game/persistence/keys.h"

namespace {

using board_test::BoardFixture;
using board_test::kDt;

// Unlike the merge tests' fixture it does not begin a game by itself, because queued draws and
// uebsayi have to be in place first. A test that needs a running game begins it.
class QueueTest : public BoardFixture {};

// --- The spawn range follows the highest block.

struct RangeCase {
    const char* name;
    float uebsayi;
    // Ladder steps counted from 0, which is the 2. bas is included and son is not, so 0 and 5
    // stand for 2, 4, 8, 16 and 32.
    int bas, son;
};

// VBlokAraligi is static and leaves its result in two AS_Yonetim statics, so no board is needed
// here.
class SpawnRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SpawnRange, FollowsTheHighestBlock) {
    const RangeCase& c = GetParam();
    AS_Yonetim::bloksayiBas = -7;  // what an off-ladder value must leave alone
    AS_Yonetim::bloksayiSon = -7;
    KoordKontrol::VBlokAraligi(c.uebsayi);
    EXPECT_EQ(AS_Yonetim::bloksayiBas, c.bas);
    EXPECT_EQ(AS_Yonetim::bloksayiSon, c.son);
}

// Above 8192 the ladder uses round decimal values, so 1500000 and 3000000000 match no step and the
// earlier range stays. 16384 still counts as 16k, and 4e12 is treated like the top step.
INSTANTIATE_TEST_SUITE_P(
    Board, SpawnRange,
    ::testing::Values(
        RangeCase{"new_game", 32, 0, 5}, RangeCase{"just_below_1024", 1023, 0, 5},
        RangeCase{"at_1024", 1024, 0, 6}, RangeCase{"at_2048", 2048, 0, 7},
        RangeCase{"at_4096", 4096, 0, 7}, RangeCase{"at_8192", 8192, 1, 7},
        RangeCase{"at_16k", 16000, 1, 8}, RangeCase{"at_16384_is_still_16k", 16384, 1, 8},
        RangeCase{"at_32k", 32000, 2, 8}, RangeCase{"at_64k", 64000, 3, 9},
        RangeCase{"at_128k", 128000, 3, 10}, RangeCase{"at_256k", 256000, 4, 11},
        RangeCase{"at_512k", 512000, 5, 12}, RangeCase{"at_1m", 1000000, 6, 13},
        RangeCase{"at_2m", 2000000, 7, 14}, RangeCase{"at_512m", 512000000, 15, 22},
        RangeCase{"at_1b", 1000000000, 16, 23}, RangeCase{"at_512b", 512000000000.0f, 25, 32},
        RangeCase{"at_inf", 999999995904.0f, 26, 33}, RangeCase{"past_inf", 4e12f, 26, 33},
        RangeCase{"off_ladder_million_keeps_the_range", 1500000, -7, -7},
        RangeCase{"off_ladder_billion_keeps_the_range", 3000000000.0f, -7, -7}),
    [](const auto& info) { return std::string(info.param.name); });

// What can actually be drawn: the random source's results are clamped into the range, so a very
// low and a very high queued result draw its two ends.
struct DrawCase {
    const char* name;
    float uebsayi;
    const char* lowest;
    const char* highest;
};

class SpawnDraws : public QueueTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(SpawnDraws, DrawOnlyFromTheRange) {
    const DrawCase& c = GetParam();
    AS_Yonetim::uebsayi = c.uebsayi;
    // uebsayi is set first because begin already draws. The current block takes the first queued
    // result and the next block the second, so one start shows both ends. At 8192 the range is 1
    // to 7: the low draw gives step 1, a 4, and the high one step 6, a 128.
    begin({-1000, 1000});
    EXPECT_EQ(KoordKontrol::blokumuz->tag, c.lowest);
    EXPECT_EQ(KoordKontrol::sonrakiblokumuz->tag, c.highest);
}

INSTANTIATE_TEST_SUITE_P(
    Board, SpawnDraws,
    ::testing::Values(DrawCase{"new_game_2_to_32", 32, "obl_2", "obl_32"},
                      DrawCase{"at_8192_no_2", 8192, "obl_4", "obl_128"},
                      DrawCase{"at_16k_up_to_256", 16000, "obl_4", "obl_256"},
                      DrawCase{"at_1m_128_to_8192", 1000000, "obl_128", "obl_8192"},
                      DrawCase{"at_512b_steps_25_to_31", 512000000000.0f, "obl_64m", "obl_4b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, ANewGameDrawsEachOfTheFiveStepsEvenly) {
    begin();
    int counts[5] = {};
    const int n = 5000;
    for (int i = 0; i < n; ++i) {
        board().VYblok(OyunYonet::disardaBloklarList.front(), "sonrakiblok");
        ASSERT_GE(board().blokSayiindis, 0);
        ASSERT_LT(board().blokSayiindis, 5);
        ++counts[board().blokSayiindis];
        // Parks the block again straight away; otherwise 5000 draws would run the pool dry.
        board().VDisariAl(KoordKontrol::sonrakiblokumuz);
    }
    for (int c : counts) EXPECT_NEAR(c, n / 5, n / 25);  // within 20 %
}

TEST_F(QueueTest, EveryDrawRewritesTheRangeKeysEvenWhenUnchanged) {
    begin({0, 1, 2});
    engine::KeyValueStore& store = rt->prefs();
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(store.getInt(keys::bloksayibas.name, -1), 0);
    EXPECT_EQ(store.getInt(keys::bloksayison.name, -1), 5);
    for (int turn = 0; turn < 3; ++turn) {
        // 99 is not a bound this range can produce, so reading 0 and 5 after the throw shows that
        // both keys were written again although the range did not move.
        store.setInt(keys::bloksayibas.name, 99);
        store.setInt(keys::bloksayison.name, 99);
        queue({turn});
        throwInto(turn * 2);  // columns 0, 2, 4: no neighbours
        EXPECT_EQ(store.getInt(keys::bloksayibas.name), 0) << "turn " << turn;
        EXPECT_EQ(store.getInt(keys::bloksayison.name), 5) << "turn " << turn;
    }
}

TEST_F(QueueTest, TheFirstFrameDrawsTheCurrentAndTheNextBlock) {
    begin({1, 3});
    engine::Object* current = KoordKontrol::blokumuz.get();
    engine::Object* next = KoordKontrol::sonrakiblokumuz.get();
    ASSERT_TRUE(current && next);
    EXPECT_EQ(current->tag, "obl_4");
    EXPECT_EQ(current->label()->text, "4");
    EXPECT_EQ(current->image()->color.g, 197.0f / 255.0f);
    EXPECT_EQ(current->parent(), screen().canvasimiz.get());
    EXPECT_EQ(current->localPosition, (engine::Vec3{0, -430, 0}));
    EXPECT_EQ(next->tag, "obl_16");
    EXPECT_EQ(next->localPosition, (engine::Vec3{-168, -413.5f, 0}));
    EXPECT_EQ(next->localScale, (engine::Vec3{0.6f, 0.6f, 0.6f}));
    EXPECT_EQ(board().y_blokSayiindis, 1);
    EXPECT_EQ(board().y_sonrBlokSayiindis, 3);
    EXPECT_EQ(board().araBloklarList, (std::vector<engine::ObjectRef>{current, next}));
    EXPECT_EQ(OyunYonet::disardaBloklarList.size(), 38u);
    EXPECT_TRUE(board().ilkblokuretim);
}

// There is no begin here, so that the spawn frame itself is measured. At 60 frames a second a step
// is 9.3 / 60 = 0.155, which gives 0.505, 0.66, 0.815 and 0.97; the fifth would reach 1.125 and is
// held at 1.
TEST_F(QueueTest, ANewCurrentBlockGrowsFromPoint35ToExactlyOne) {
    queue({0, 0});
    std::vector<float> scales;
    for (int f = 0; f < 6; ++f) {
        frames(1);
        scales.push_back(KoordKontrol::blokumuz->localScale.x);
    }
    ASSERT_EQ(scales.size(), 6u);
    const float g = 9.3f * kDt;
    EXPECT_FLOAT_EQ(scales[0], 0.35f + g);  // the spawn frame grows already
    EXPECT_FLOAT_EQ(scales[1], 0.35f + 2 * g);
    EXPECT_FLOAT_EQ(scales[2], 0.35f + 3 * g);
    EXPECT_FLOAT_EQ(scales[3], 0.35f + 4 * g);
    EXPECT_EQ(scales[4], 1.0f);
    EXPECT_EQ(KoordKontrol::blokumuz->localScale, (engine::Vec3{1, 1, 0}));
    EXPECT_FALSE(board().yenibanimbaslat);
    EXPECT_EQ(scales[5], 1.0f);
}

// Promotion reuses the object: the same block moves from the preview place to the throwing place,
// restarts at 0.35 and grows one step within the landing frame. The queued results are ladder
// steps, so 0, 3 and 4 mean 2, 16 and 32.
TEST_F(QueueTest, OnLandingTheNextBlockIsPromotedAndANewNextIsDrawnTheSameFrame) {
    begin({0, 3, 4});  // current 2, next 16, then 32
    engine::ObjectRef next = KoordKontrol::sonrakiblokumuz;
    runUntilStill();
    aimAndRelease(2);
    while (board().firlatbool) frames(1);  // the landing frame has run
    EXPECT_EQ(KoordKontrol::blokumuz, next);
    EXPECT_EQ(next->localPosition, (engine::Vec3{0, -430, 0}));
    EXPECT_FLOAT_EQ(next->localScale.x, 0.35f + 9.3f * kDt);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(next->touchArea()->enabled);
    EXPECT_EQ(board().y_blokSayiindis, 3);
    EXPECT_EQ(board().y_blokColor.r, 31.0f / 255.0f);
    EXPECT_EQ(KoordKontrol::sonrakiblokumuz->tag, "obl_32");
    EXPECT_EQ(board().araBloklarList,
              (std::vector<engine::ObjectRef>{next, KoordKontrol::sonrakiblokumuz}));
    // The next throw takes the promoted value.
    runUntilStill();
    aimAndRelease(0);
    EXPECT_EQ(board().yeniBlok->tag, "obl_16");
}

TEST_F(QueueTest, TheNextBlockHidesUntilThePreviewIsUnlocked) {
    begin();
    EXPECT_FALSE(KoordKontrol::sonrakiblokumuz->activeSelf());
    EXPECT_TRUE(KoordKontrol::blokumuz->activeSelf());
    AS_Yonetim::shownextblock = 1;
    throwInto(2);
    EXPECT_TRUE(KoordKontrol::sonrakiblokumuz->activeSelf());
    AS_Yonetim::shownextblock = 0;
    // Switching the preview on took effect through the throw above. Here the rule is called
    // directly, so the block hides without another turn.
    board().VOnizlemeKurali();
    EXPECT_FALSE(KoordKontrol::sonrakiblokumuz->activeSelf());
}

// --- The crown at start: the first block of the highest value, in board-list order.

struct CrownCase {
    const char* name;
    float uebsayi;
    std::vector<std::string> tags;  // laid out in row 0 from column 0
    int crowned;                    // index of the crowned block, -1 for none
};

class CrownAtStart : public QueueTest, public ::testing::WithParamInterface<CrownCase> {};

TEST_P(CrownAtStart, GoesOnTheFirstBlockOfTheHighestValue) {
    const CrownCase& c = GetParam();
    std::vector<engine::Object*> placed;
    for (size_t i = 0; i < c.tags.size(); ++i)
        placed.push_back(place(c.tags[i], static_cast<int>(i), 0));
    // A crown left on from before goes when the highest block is crowned afresh.
    block_parts::setCrown(*placed.back(), true);
    AS_Yonetim::uebsayi = c.uebsayi;
    board().VCrownTak();
    for (size_t i = 0; i < placed.size(); ++i) {
        // In the 2048 case the last block has the same value and starts with the crown, yet the
        // crown must pass to index 1. With 4096 recorded but not on the board, the old crown goes
        // and no block gets one. Below 1024 VCrownTak leaves crowns alone, so the one set above
        // stays.
        bool expected = static_cast<int>(i) == c.crowned ||
                        (c.uebsayi < 1024 && i + 1 == placed.size());  // untouched below 1024
        EXPECT_EQ(block_parts::crown(*placed[i])->activeSelf(), expected) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Board, CrownAtStart,
    ::testing::Values(
        CrownCase{"first_of_two", 2048, {"obl_2", "obl_2048", "obl_4", "obl_2048"}, 1},
        CrownCase{"none_of_that_value_left", 4096, {"obl_2048", "obl_2", "obl_1024"}, -1},
        CrownCase{"below_1024_does_nothing", 512, {"obl_512", "obl_2"}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A dry pool: the step that needs a block does nothing and says so once.

TEST_F(QueueTest, ADryPoolNeitherThrowsNorDrawsAndIsLoggedOnce) {
    begin();
    // A copy of the list, put back near the end so that the same blocks can be drawn again.
    auto saved = OyunYonet::disardaBloklarList;
    OyunYonet::disardaBloklarList.clear();
    rt->log().drain();
    press(2);
    frames(3);
    release();
    frames(3);
    // The press found no block to throw. Neither flag may stay set and the board must go on taking
    // touches, or play would be stuck.
    EXPECT_FALSE(board().basilibool);
    EXPECT_FALSE(board().firlatbool);
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(OyunYonet::oyundaBloklarList.empty());
    // A draw finds nothing either.
    board().yenibolusturanim = true;
    frames(2);
    press(2);
    frames(1);
    // Three steps have asked for a block by now: the first press, the forced draw and the second
    // press. Together they may leave one line in the log.
    auto lines = rt->log().drain();
    int dry = 0;
    for (const auto& l : lines) dry += l.find("pool is empty") != std::string::npos;
    EXPECT_EQ(dry, 1);
    // Blocks back in the pool: play goes on.
    release();
    frames(1);
    // The second press is released and given a frame while the pool is still empty, so it cannot
    // become a throw of its own. The single block counted below then comes from throwInto.
    OyunYonet::disardaBloklarList = saved;
    throwInto(2);
    EXPECT_EQ(OyunYonet::oyundaBloklarList.size(), 1u);
}

}  // namespace
