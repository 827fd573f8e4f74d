// Landing and merge resolution: the merge kinds and their values, the target and affected lists,
// the chain order, the animation's speeds and the merge sound's quiet start.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "board_fixture.h"
#include "engine/prefs.h"

namespace {

using board_test::BoardFixture;
using board_test::columnX;
using board_test::rowY;

using Columns = std::vector<std::pair<int, std::vector<std::string>>>;

// One merge as it starts: its kind, where its centre sits and the value it makes.
struct MergeSeen {
    std::string kind;
    int column, row;
    float value;
    bool operator==(const MergeSeen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const MergeSeen& m) {
    return os << m.kind << "@" << m.column << "," << m.row << "=" << m.value;
}

// Begins a game before each test. lay fills columns directly, and play makes one throw and follows
// it to rest. Tests that look at single frames wait on the board's flags instead: animyapbool
// while a merge runs, cekbool while its partners are pulled in, yerlesbool while blocks rise.
class MergeTest : public BoardFixture {
  protected:
    void lay(const Columns& columns) {
        for (const auto& [c, tags] : columns) column(c, tags);
    }
    // Throws `tag` into a column and plays the turn out, noting every merge as it starts.
    std::vector<MergeSeen> play(const std::string& tag, int c) {
        setCurrent(tag);
        aimAndRelease(c);
        std::vector<MergeSeen> seen;
        engine::Object* last = nullptr;
        float lastValue = -1;
        std::string lastKind;
        auto note = [&] {
            KoordKontrol& k = board();
            // Both flags hold during the pull, when the centre still sits in the cell where the
            // merge found it. Later it may be rising, and its position would give a different row.
            if (!k.animyapbool || !k.cekbool) return;
            engine::Object* a = k.animBlok.get();
            // A merge spans many frames but is noted once. The object alone would not tell merges
            // apart, since one block can be the centre twice in a chain, as in sol making 16 and
            // then ust making 32 at (4, 2).
            if (a == last && k.donusBlokSayi == lastValue && k.mergeturu == lastKind) return;
            last = a;
            lastValue = k.donusBlokSayi;
            lastKind = k.mergeturu;
            // Turns the position back into a cell. Columns lie 124 apart from x = -248 and rows
            // 124 apart downwards from y = 372, so x = 124, y = 248 gives column 3, row 1.
            seen.push_back({k.mergeturu, static_cast<int>((a->localPosition.x + 248) / 124),
                            static_cast<int>((372 - a->localPosition.y) / 124), k.donusBlokSayi});
        };
        note();
        // The cap of 2000 frames makes a turn that never settles fail the expectation below
        // instead of looping for ever.
        for (int i = 0; i < 2000 && !still(); ++i) {
            frames(1);
            note();
        }
        EXPECT_TRUE(still());
        return seen;
    }
    void SetUp() override {
        BoardFixture::SetUp();
        begin();
    }
};

// --- Every kind, with the value it makes.

struct KindCase {
    const char* name;
    Columns columns;
    std::string thrown;
    int column;
    // Empty when no merge is expected; value is then not looked at.
    std::string kind;
    float value;
    std::vector<std::string> after;  // the board at rest, in board-list order
};

class MergeKinds : public MergeTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(MergeKinds, MakeTheirValueInTheRightCell) {
    const KindCase& c = GetParam();
    lay(c.columns);
    auto seen = play(c.thrown, c.column);
    if (c.kind.empty()) {
        EXPECT_TRUE(seen.empty());
    } else {
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().kind, c.kind);
        EXPECT_EQ(seen.front().value, c.value);
    }
    // Order counts too: the ustsag case lays column 3 before column 2 and so expects 3,0 first,
    // with the thrown block last.
    EXPECT_EQ(cells(), c.after);
    // A merge enlarges its centre to 1.1 and lights it, so both marks must be gone once the board
    // rests.
    for (const auto& b : boardView()) {
        EXPECT_EQ(b.scale, 1.0f) << b.tag;
        EXPECT_FALSE(b.light) << b.tag;
    }
}

// One partner moves the value up one ladder step, two or three partners move it up two: 8 becomes
// 16 or 32. The ladder is not plain doubling throughout, so 8192 leads to 16000. Two steps from
// 512b would overshoot, and the value stops at 999999995904, which is 1e12 as a float holds it.
INSTANTIATE_TEST_SUITE_P(
    Board, MergeKinds,
    ::testing::Values(
        KindCase{"ust_8_under_8_makes_16_in_the_upper_cell",
                 {{2, {"obl_8"}}},
                 "obl_8",
                 2,
                 "ust",
                 16,
                 {"obl_16@2,0"}},
        KindCase{"sol", {{1, {"obl_8"}}}, "obl_8", 2, "sol", 16, {"obl_16@2,0"}},
        KindCase{"sag", {{3, {"obl_8"}}}, "obl_8", 2, "sag", 16, {"obl_16@2,0"}},
        KindCase{"ustsol_makes_32_not_16_or_24",
                 {{1, {"obl_2", "obl_8"}}, {2, {"obl_8"}}},
                 "obl_8",
                 2,
                 "ustsol",
                 32,
                 {"obl_2@1,0", "obl_32@2,0"}},
        KindCase{"ustsag",
                 {{3, {"obl_2", "obl_8"}}, {2, {"obl_8"}}},
                 "obl_8",
                 2,
                 "ustsag",
                 32,
                 {"obl_2@3,0", "obl_32@2,0"}},
        KindCase{
            "solsag", {{1, {"obl_8"}}, {3, {"obl_8"}}}, "obl_8", 2, "solsag", 32, {"obl_32@2,0"}},
        KindCase{"four_equal_make_two_steps",
                 {{1, {"obl_2", "obl_8"}}, {2, {"obl_8"}}, {3, {"obl_4", "obl_8"}}},
                 "obl_8",
                 2,
                 "ustsolsag",
                 32,
                 {"obl_2@1,0", "obl_4@3,0", "obl_32@2,0"}},
        KindCase{"8192_one_up_is_16k",
                 {{2, {"obl_8192"}}},
                 "obl_8192",
                 2,
                 "ust",
                 16000,
                 {"obl_16k@2,0"}},
        KindCase{"4096_two_up_is_16k",
                 {{1, {"obl_4096"}}, {3, {"obl_4096"}}},
                 "obl_4096",
                 2,
                 "solsag",
                 16000,
                 {"obl_16k@2,0"}},
        KindCase{"512b_two_up_stops_at_inf",
                 {{1, {"obl_512b"}}, {3, {"obl_512b"}}},
                 "obl_512b",
                 2,
                 "solsag",
                 999999995904.0f,
                 {"obl_inf@2,0"}},
        KindCase{"inf_one_up_stays_inf",
                 {{2, {"obl_inf"}}},
                 "obl_inf",
                 2,
                 "ust",
                 999999995904.0f,
                 {"obl_inf@2,0"}},
        KindCase{"a_diagonal_equal_does_not_merge",
                 {{1, {"obl_8"}}, {2, {"obl_2"}}},
                 "obl_8",
                 2,
                 "",
                 0,
                 {"obl_8@1,0", "obl_2@2,0", "obl_8@2,1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MergeTest, AMergePastTheLastStepIsLoggedOnce) {
    lay({{1, {"obl_512b"}}, {3, {"obl_512b"}}});
    // Empties the log of whatever the set-up wrote, so the line looked for below has to come from
    // this throw.
    rt->log().drain();
    play("obl_512b", 2);
    EXPECT_TRUE(logged("would pass the top step"));
}

// Calls VMergeBelirle directly on placed blocks, so the search for neighbours is tested without a
// throw. A vertical pair is found from its lower block, which becomes the centre.
TEST_F(MergeTest, AnEqualBlockHangingBelowIsNoNeighbour) {
    engine::Object* upper = place("obl_8", 2, 0);
    engine::Object* lower = place("obl_8", 2, 1);
    board().VMergeBelirle(upper);
    EXPECT_FALSE(board().mergeVar);
    EXPECT_EQ(board().mergeturu, "");
    board().VMergeBelirle(lower);  // but the lower one sees the upper as its neighbour above
    EXPECT_EQ(board().mergeturu, "ust");
}

// The centre at (2, 1) merges with the 8 at (1, 1). That frees a cell in column 1, so the 2 and
// the 4 below it move from rows 2 and 3 to rows 1 and 2. The centre keeps its row, so the 32 under
// it is affected but gets no target.
TEST_F(MergeTest, TargetsRiseUnderAMergedSideAndAffectedReachTwoColumnsOut) {
    engine::Object* left = place("obl_8", 1, 1);
    engine::Object* l2 = place("obl_2", 1, 2);
    engine::Object* l3 = place("obl_4", 1, 3);
    engine::Object* farLeft = place("obl_16", 0, 2);
    engine::Object* under = place("obl_32", 2, 2);
    engine::Object* right = place("obl_64", 3, 2);
    place("obl_128", 4, 2);  // two out on the side that did not merge: untouched
    place("obl_256", 1, 0);  // above the centre's row: untouched
    engine::Object* centre = place("obl_8", 2, 1);
    KoordKontrol& k = board();
    k.VMergeBelirle(centre);
    ASSERT_EQ(k.mergeturu, "sol");
    EXPECT_EQ(k.solBlok, left);
    EXPECT_EQ(k.hedeflerGoList, (std::vector<engine::ObjectRef>{l2, l3}));
    EXPECT_EQ(k.hedeflerYList, (std::vector<float>{rowY(1), rowY(2)}));
    // The order is part of the check: the merged column, the column beyond it, the one under the
    // centre, then the other side. Column 0 is reached because column 1 merged.
    EXPECT_EQ(k.etkilenenlerList, (std::vector<engine::ObjectRef>{l2, l3, farLeft, under, right}));
    EXPECT_EQ(k.hedefEnYuksekGo, l2);
    EXPECT_EQ(k.hedefenuksekY, rowY(1));
}

// With the block above as partner the centre itself gets a target, the partner's cell, and heads
// both lists. The 2 under it follows from row 2 to row 1, so the column keeps no gap.
TEST_F(MergeTest, WithTheBlockAboveTheCentreRisesAndItsColumnRisesWithIt) {
    engine::Object* above = place("obl_8", 2, 0);
    engine::Object* centre = place("obl_8", 2, 1);
    engine::Object* hanging = place("obl_2", 2, 2);
    KoordKontrol& k = board();
    k.VMergeBelirle(centre);
    ASSERT_EQ(k.mergeturu, "ust");
    EXPECT_EQ(k.hedefyyy, above->localPosition.y);
    EXPECT_EQ(k.hedeflerGoList, (std::vector<engine::ObjectRef>{centre, hanging}));
    EXPECT_EQ(k.hedeflerYList, (std::vector<float>{rowY(0), rowY(1)}));
    EXPECT_EQ(k.etkilenenlerList, (std::vector<engine::ObjectRef>{centre, hanging}));
}

TEST_F(MergeTest, TheUpperBlockSlidesDownAt620ThenTheCentreRisesIntoItsCell) {
    lay({{2, {"obl_8"}}});
    // The board list holds this one block after lay, so back() is the upper 8. The plain pointer
    // stays usable after the merge because the block is parked under disardaParent, not destroyed.
    engine::Object* upper = OyunYonet::oyundaBloklarList.back().get();
    setCurrent("obl_8");
    aimAndRelease(2);
    while (!board().animyapbool) frames(1);
    engine::Object* centre = board().yeniBlok.get();
    // The merge frame: the centre shows its new value at once, glowing and enlarged.
    EXPECT_EQ(centre->tag, "obl_16");
    EXPECT_EQ(centre->label()->text, "16");
    EXPECT_EQ(centre->image()->color.r, 31.0f / 255.0f);
    EXPECT_EQ(centre->localScale.x, 1.1f);
    EXPECT_TRUE(block_parts::light(*centre)->enabled);
    std::vector<float> drops;
    float y = upper->localPosition.y;
    // The block is already parked when the pull has ended, and that jump would spoil the measured
    // drops. The second look at cekbool leaves the last frame out.
    while (board().cekbool) {
        frames(1);
        if (board().cekbool) {
            drops.push_back(y - upper->localPosition.y);
            y = upper->localPosition.y;
            EXPECT_TRUE(block_parts::light(*upper)->enabled);
        }
    }
    ASSERT_FALSE(drops.empty());
    for (float d : drops) EXPECT_NEAR(d, 620.0f / 60.0f, 1e-3);
    EXPECT_EQ(upper->parent(), OyunYonet::disardaParent.get());
    EXPECT_EQ(upper->localScale.x, 1.0f);
    runUntilStill();
    EXPECT_EQ(centre->localPosition, (engine::Vec3{columnX(2), rowY(0), 0}));
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_16@2,0"}));
}

// The throw lands at (2, 1) under the 8, makes 16 and rises to (2, 0). There it meets the 16 at
// (1, 0) and becomes 32, which frees the top of column 1 for the 2 and the 4.
TEST_F(MergeTest, AChainContinuesLeftAndTheLeftColumnRises) {
    lay({{1, {"obl_16", "obl_2", "obl_4"}}, {2, {"obl_8"}}});
    engine::Object* left16 = OyunYonet::oyundaBloklarList[0].get();
    setCurrent("obl_8");
    aimAndRelease(2);
    // Wait for the second merge's pull and watch the left 16 slide in.
    while (!(board().animyapbool && board().mergeturu == "sol")) frames(1);
    std::vector<float> steps;
    float x = left16->localPosition.x;
    while (board().cekbool) {
        frames(1);
        if (board().cekbool) {
            steps.push_back(left16->localPosition.x - x);
            x = left16->localPosition.x;
        }
    }
    ASSERT_FALSE(steps.empty());
    // The sideways pull covers 8 units a frame, less than the 620 / 60, about 10.33, of the
    // vertical slide.
    for (float s : steps) EXPECT_NEAR(s, 8.0f, 1e-3);
    runUntilStill();
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_2@1,0", "obl_4@1,1", "obl_32@2,0"}));
}

TEST_F(MergeTest, AfterAMergeWithAffectedBlocksAThreeWayMergeAnywhereComesFirst) {
    // The thrown 8 makes 16 beside a 16 (a single merge at the block that just merged), while a
    // three-way merge of 4s waits around (3, 1).
    lay({{0, {"obl_8"}},
         {1, {"obl_16"}},
         {2, {"obl_2", "obl_4"}},
         {3, {"obl_4", "obl_4"}},
         {4, {"obl_2", "obl_4"}}});
    auto seen = play("obl_8", 0);
    // The first 16 is noted at (0, 1), before it rises to (0, 0). After the three-way merge the
    // pair in row 0 is taken from its other block: the 16 laid at (1, 0) is the centre, so the
    // kind is sol and the 32 stays in column 1.
    EXPECT_EQ(seen, (std::vector<MergeSeen>{
                        {"ust", 0, 1, 16}, {"ustsolsag", 3, 1, 16}, {"sol", 1, 0, 32}}));
    EXPECT_EQ(cells(),
              (std::vector<std::string>{"obl_32@1,0", "obl_2@2,0", "obl_16@3,0", "obl_2@4,0"}));
}

// One block differs from the board above: a 2 instead of a 4 at (3, 1), which breaks up the
// three-way merge. The block that just merged is now the centre, so the same pair of 16s gives sag
// and the 32 sits in column 0.
TEST_F(MergeTest, WithoutAThreeWayMergeTheBlockThatJustMergedIsExaminedFirst) {
    lay({{0, {"obl_8"}},
         {1, {"obl_16"}},
         {2, {"obl_2", "obl_4"}},
         {3, {"obl_4", "obl_2"}},
         {4, {"obl_2", "obl_4"}}});
    auto seen = play("obl_8", 0);
    EXPECT_EQ(seen, (std::vector<MergeSeen>{{"ust", 0, 1, 16}, {"sag", 0, 0, 32}}));
}

TEST_F(MergeTest, AMergeWithoutAffectedBlocksExaminesItsCentreBeforeAThreeWayElsewhere) {
    // The thrown 8 lands at (4, 2) and takes the 8 on its left; nothing hangs under that row.
    // Its centre, now 16, meets the 16 above before the three-way merge of 64s is looked at.
    lay({{0, {"obl_2", "obl_64"}},
         {1, {"obl_64", "obl_64"}},
         {2, {"obl_4", "obl_64"}},
         {3, {"obl_16", "obl_128", "obl_8"}},
         {4, {"obl_2", "obl_16"}}});
    auto seen = play("obl_8", 4);
    // The second merge lifts the 32 to (4, 1), where neither the 128 on its left nor the 2 above
    // matches. The chain ends there and the four 64s follow, going up two steps to 256.
    EXPECT_EQ(seen, (std::vector<MergeSeen>{
                        {"sol", 4, 2, 16}, {"ust", 4, 2, 32}, {"ustsolsag", 1, 1, 256}}));
    EXPECT_EQ(cells(),
              (std::vector<std::string>{"obl_2@0,0", "obl_256@1,0", "obl_4@2,0", "obl_16@3,0",
                                        "obl_128@3,1", "obl_2@4,0", "obl_32@4,1"}));
}

// The centre has 124 units to rise, about six frames at 1240 a second. The 4 has the same distance
// at half the speed, so it is about halfway when the centre arrives.
TEST_F(MergeTest, WithTheRightNeighbourTheCentreRisesTwiceAsFastAsTheBlocksUnderIt) {
    lay({{2, {"obl_8"}}, {3, {"obl_2", "obl_8", "obl_4"}}});
    engine::Object* hanging = OyunYonet::oyundaBloklarList.back().get();  // the 4 at (3, 2)
    setCurrent("obl_8");
    aimAndRelease(2);
    while (!board().yerlesbool) frames(1);
    ASSERT_EQ(board().mergeturu, "ustsag");
    engine::Object* centre = board().yeniBlok.get();
    float cy = centre->localPosition.y, hy = hanging->localPosition.y;
    int rising = 0;
    while (board().yerlesbool) {
        frames(1);
        // The finishing frame sets positions outright, so its movement is not a normal step and is
        // not measured.
        if (!board().yerlesbool) break;
        EXPECT_NEAR(centre->localPosition.y - cy, 1240.0f / 60.0f, 1e-3);
        EXPECT_NEAR(hanging->localPosition.y - hy, 620.0f / 60.0f, 1e-3);
        cy = centre->localPosition.y;
        hy = hanging->localPosition.y;
        ++rising;
    }
    EXPECT_GT(rising, 3);
    // At the finish every target is set to its exact cell, the slower ones included.
    EXPECT_EQ(centre->localPosition, (engine::Vec3{columnX(2), rowY(0), 0}));
    EXPECT_EQ(hanging->localPosition, (engine::Vec3{columnX(3), rowY(1), 0}));
    runUntilStill();
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_2@3,0", "obl_4@3,1", "obl_32@2,0"}));
}

// The 8 in column 1 has nothing below it and the centre stays in row 0, so the target list is
// empty. The rise has to end with the pull, or the turn would wait for a block that never arrives.
TEST_F(MergeTest, ASideMergeWithNothingHangingUnderFinishesWhenThePullEnds) {
    lay({{1, {"obl_8"}}});
    setCurrent("obl_8");
    aimAndRelease(2);
    while (!board().cekbool) frames(1);
    while (board().cekbool) frames(1);
    // The pull ended this frame, and so did the rise: no target to wait for.
    EXPECT_FALSE(board().yerlesbool);
    EXPECT_FALSE(board().animyapbool);
}

// --- The merge sound stays quiet within 0.13 s of the release.

struct SoundCase {
    const char* name;
    Columns columns;
    int column;
    int soundSwitch;
    int taps, mergeSounds;
};

class MergeSounds : public MergeTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(MergeSounds, FollowTheSwitchAndTheQuietStart) {
    const SoundCase& c = GetParam();
    AS_Yonetim::soundOnOff = c.soundSwitch;
    lay(c.columns);
    sounds();
    play("obl_8", c.column);
    EXPECT_EQ(soundCount("tikses"), c.taps);
    EXPECT_EQ(soundCount("mergeSes"), c.mergeSounds);
    for (const auto& s : rt->audio().played()) {
        if (s.clip == "tikses") {
            EXPECT_FLOAT_EQ(s.volume, 0.6f);
        }
        if (s.clip == "mergeSes") {
            EXPECT_FLOAT_EQ(s.volume, 0.3f);
        }
    }
}

// Into the last row: the first merge comes 0.03 s after the release and stays quiet; the chained
// one that follows plays.
const Columns kDeep = {{1, {"obl_4", "obl_2", "obl_4", "obl_2", "obl_4", "obl_16"}},
                       {2, {"obl_2", "obl_4", "obl_2", "obl_4", "obl_2", "obl_8"}}};

// In kDeep the throw lands in row 6 under the 8, makes 16 and rises beside the 16 in row 5 to make
// 32: two merges, one expected merge sound. The alternating 2s and 4s above keep the other blocks
// from merging.
INSTANTIATE_TEST_SUITE_P(
    Board, MergeSounds,
    ::testing::Values(SoundCase{"top_row_merge_plays", {{1, {"obl_8"}}}, 2, 1, 1, 1},
                      SoundCase{"last_row_first_merge_is_quiet", kDeep, 2, 1, 1, 1},
                      SoundCase{"switch_off_plays_nothing", kDeep, 2, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// VDisariAl has to clear the crown, the light and the scale itself: a parked block is drawn again
// later and would carry them into its next use. A double entry in the pool would let one block be
// drawn twice.
TEST_F(MergeTest, TheReturnStepParksABlockCrownlessAndUnlit) {
    engine::Object* b = place("obl_1024", 2, 0);
    block_parts::setCrown(*b, true);
    block_parts::setLight(*b, true);
    b->localScale = {1.1f, 1.1f, 1.1f};
    size_t pool = OyunYonet::disardaBloklarList.size();
    board().VDisariAl(b);
    board().VDisariAl(b);  // twice: still one pool entry
    EXPECT_EQ(b->parent(), OyunYonet::disardaParent.get());
    EXPECT_EQ(b->localPosition, OyunYonet::disardaPos);
    EXPECT_EQ(b->localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_FALSE(block_parts::crown(*b)->activeSelf());
    EXPECT_FALSE(block_parts::light(*b)->enabled);
    EXPECT_EQ(OyunYonet::disardaBloklarList.size(), pool + 1);
    EXPECT_EQ(OyunYonet::disardaBloklarList.back(), b);
    EXPECT_TRUE(OyunYonet::oyundaBloklarList.empty());
}

}  // namespace
