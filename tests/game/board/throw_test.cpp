// Aiming and throwing: the column bands, the landing places, the preview's delay, the flight.
#include <gtest/gtest.h>

#include <cmath>

#include "board_fixture.h"

namespace {

using board_test::BoardFixture;
using board_test::columnX;
using board_test::rowY;

// Drives the board with simulated presses, moves and releases, steps it frame by frame at 60 a
// second, and reads back the fields, block lists and column colours. Two parameterised suites
// check arithmetic: which column a finger position selects, and where the next block of a column
// lands. The remaining cases follow one throw through its stages: the press aims a block that
// still belongs to the pool, the preview appears after a delay, and the release either starts the
// flight or parks the block again. Frame counts matter throughout, because the press frame and the
// release frame each do work of their own.
constexpr float kGrey = 28.0f / 255.0f;

class ThrowTest : public BoardFixture {};

// The components are compared exactly, with no tolerance, so a column counts as resting only when
// it has been repainted with this very grey at full opacity. A highlighted column fails the test
// because it takes the block's colour and a lower alpha, such as 70/255.
bool isGrey(const engine::ObjectRef& column) {
    const engine::Color& c = column->image()->color;
    return c.r == kGrey && c.g == kGrey && c.b == kGrey && c.a == 1.0f;
}

// --- Column bands: 6.944 % margins, 17.222 % a column, both band ends excluded.

struct BandCase {
    const char* name;
    float width;
    // A negative value picks an exact band edge: -1 is the left edge of band 0, and -5 is the left
    // edge of band 4, which is also the right edge of band 3.
    float fraction;  // of the width; negative: the left edge of band -fraction - 1
    int before;      // the column chosen before
    int expected;
};

class ColumnBands : public BoardFixture, public ::testing::WithParamInterface<BandCase> {};

TEST_P(ColumnBands, PickTheColumnUnderTheFingerOrKeepTheLastOne) {
    const BandCase& c = GetParam();
    // The width has to be set before the process starts, since the board is expected to work with
    // it; the last check compares it with scWidth.
    viewWidth = c.width;
    startProcess();
    KoordKontrol& k = board();
    // Column number and x position are seeded together, so that a finger in a margin or on an edge
    // has a consistent earlier choice to keep.
    k.sutunX = c.before;
    k.bakyerX = columnX(c.before);
    float w = c.width;
    // For width 720 and fraction -2 this gives about 50.0 + 124.0 = 174.0, the border between the
    // first two bands. The edge cases need the float result to fall exactly on the border, because
    // a tiny rounding difference would put the finger inside a band.
    float x = c.fraction >= 0 ? w * c.fraction
                              : w * 0.06944f + w * 0.17222f * static_cast<float>(-c.fraction - 1);
    // The look-up both returns the x position and stores it with the column number, so the return
    // value and the two fields must agree.
    EXPECT_EQ(k.VTikKoordX(x), columnX(c.expected));
    EXPECT_EQ(k.sutunX, c.expected);
    EXPECT_EQ(k.bakyerX, columnX(c.expected));
    EXPECT_EQ(k.scWidth, w);
}

// The near-edge cases sit less than half a unit inside at width 720: 0.0700 gives 50.4 against a
// margin of about 50.0, and 0.9300 gives 669.6 against an end of about 670.0. At 1080, 0.33 lies
// about 1.5 bands past the margin, hence column 1.
INSTANTIATE_TEST_SUITE_P(
    Board, ColumnBands,
    ::testing::Values(BandCase{"half_width_is_the_middle_column", 720, 0.5f, 0, 2},
                      BandCase{"left_margin_keeps_the_last", 720, 0.03f, 3, 3},
                      BandCase{"right_margin_keeps_the_last", 720, 0.97f, 1, 1},
                      BandCase{"just_inside_the_first", 720, 0.0700f, 4, 0},
                      BandCase{"just_inside_the_last", 720, 0.9300f, 0, 4},
                      BandCase{"edge_of_the_first_band_keeps_the_last", 720, -1, 3, 3},
                      BandCase{"edge_between_first_and_second_keeps_the_last", 720, -2, 4, 4},
                      BandCase{"edge_between_fourth_and_fifth_keeps_the_last", 720, -5, 1, 1},
                      BandCase{"other_width_half", 1080, 0.5f, 4, 2},
                      BandCase{"other_width_second_band", 1080, 0.33f, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Landing places.

struct LandingCase {
    const char* name;
    int filled;  // blocks already hanging in the aimed column
    float landingY;
    bool room;
};

class LandingPlaces : public BoardFixture, public ::testing::WithParamInterface<LandingCase> {};

// The landing y is 372 - 124 * filled: six blocks give -372, the last row, and seven give -496,
// one row below it. Even without room the aimed block is still shown there, half transparent; only
// koyulabilirbool tells the two apart.
TEST_P(LandingPlaces, OneRowUnderTheLowestBlockWithThePreviewShownThere) {
    const LandingCase& c = GetParam();
    begin();
    // Alternating values, so nothing placed here could merge.
    for (int r = 0; r < c.filled; ++r) place(r % 2 ? "obl_4" : "obl_2", 1, r);
    press(1);
    frames(12);  // past 0.16 s: the aimed block shows at the landing place
    KoordKontrol& k = board();
    EXPECT_EQ(k.bakyerY, c.landingY);
    EXPECT_EQ(k.koyulabilirbool, c.room);
    engine::Object* aimed = k.yeniBlok.get();
    ASSERT_NE(aimed, nullptr);
    EXPECT_TRUE(aimed->activeInHierarchy());
    EXPECT_EQ(aimed->parent(), &area());
    EXPECT_EQ(aimed->localPosition, (engine::Vec3{columnX(1), c.landingY, 0}));
    EXPECT_FLOAT_EQ(aimed->image()->color.a, 0.5f);
    EXPECT_FALSE(k.boardTouch());
}

INSTANTIATE_TEST_SUITE_P(Board, LandingPlaces,
                         ::testing::Values(LandingCase{"empty_column_top_row", 0, 372, true},
                                           LandingCase{"under_one_block", 1, 248, true},
                                           LandingCase{"last_row_is_allowed", 6, -372, true},
                                           LandingCase{"full_column_has_no_room", 7, -496, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThrowTest, AReleaseOverAFullColumnParksTheBlockAndGivesTheTouchBack) {
    begin();
    for (int r = 0; r < 7; ++r) place(r % 2 ? "obl_4" : "obl_2", 3, r);
    // The list is copied so that order and contents can be compared later. Aiming leaves the block
    // in the pool list and changes only its parent and position, so a refused release has no list
    // entry to restore.
    auto poolBefore = OyunYonet::disardaBloklarList;
    auto boardBefore = cells();
    engine::ObjectRef current = KoordKontrol::blokumuz;
    aimAndRelease(3);
    KoordKontrol& k = board();
    engine::Object* aimed = k.yeniBlok.get();
    EXPECT_FALSE(k.firlatbool);
    EXPECT_EQ(aimed->parent(), OyunYonet::disardaParent.get());
    EXPECT_EQ(aimed->localPosition, OyunYonet::disardaPos);
    // Still first in the pool, exactly once; nothing else changed.
    EXPECT_EQ(OyunYonet::disardaBloklarList, poolBefore);
    EXPECT_EQ(OyunYonet::disardaBloklarList.front(), k.yeniBlok);
    EXPECT_EQ(cells(), boardBefore);
    EXPECT_EQ(KoordKontrol::blokumuz, current);
    EXPECT_EQ(current->localPosition, (engine::Vec3{0, -430, 0}));
    EXPECT_TRUE(k.boardTouch());
    for (const auto& s : screen().sutunlarI) EXPECT_TRUE(isGrey(s));
    // And the next throw goes ahead normally (far from the full column, which could merge).
    std::string tag = current->tag;
    throwInto(0);
    // The thrown block stands in column 0, row 0, where row 0 is the top, and it comes last in the
    // list.
    EXPECT_EQ(cells().back(), tag + "@0,0");
}

TEST_F(ThrowTest, AReleaseOverAFullColumnLeavesTheTouchOffWhileAPanelOwnsTheScreen) {
    begin();
    for (int r = 0; r < 7; ++r) place(r % 2 ? "obl_4" : "obl_2", 3, r);
    press(3);
    frames(12);
    ASSERT_TRUE(screen().panelNewBlock);
    // The panel opens between press and release, so the touch is already off when the release is
    // refused. Giving it back here would let the player aim behind the panel.
    OyunYonet::show(screen().panelNewBlock, true);
    release();
    frames(1);
    EXPECT_FALSE(board().boardTouch());
}

TEST_F(ThrowTest, AQuickTapThrowsWithoutEverShowingThePreview) {
    begin();
    press(2);
    // The first of these frames handles the press, so only 8/60 s have passed after the ninth, and
    // 9/60 = 0.15 s on the release frame. Both are under the 0.16 s delay, so it is the release
    // that makes the block visible.
    for (int f = 0; f < 9; ++f) {  // 9 frames: 0.15 s
        frames(1);
        EXPECT_FALSE(board().yeniBlok->activeSelf()) << "frame " << f;
        for (const auto& s : screen().sutunlarI) EXPECT_TRUE(isGrey(s)) << "frame " << f;
    }
    release();
    frames(1);
    KoordKontrol& k = board();
    EXPECT_TRUE(k.yeniBlok->activeSelf());
    EXPECT_TRUE(k.firlatbool);
    // The highlight is on for the flight, fading with the block's height.
    const engine::Color& h = screen().sutunlarI[2]->image()->color;
    const engine::Color& b = k.yeniBlok->image()->color;
    EXPECT_EQ(h.r, b.r);
    EXPECT_EQ(h.g, b.g);
    EXPECT_EQ(h.b, b.b);
    EXPECT_FLOAT_EQ(h.a, 83.0f / 255.0f);  // at y -435
}

TEST_F(ThrowTest, AHeldPressShowsTheAimedBlockAndHighlightOnceSixteenHundredthsHavePassed) {
    begin();
    press(4);
    frames(10);  // the press frame and 9 more: 0.15 s since the press
    EXPECT_FALSE(board().yeniBlok->activeSelf());
    frames(1);  // 0.1667 s
    EXPECT_TRUE(board().yeniBlok->activeSelf());
    const engine::Color& h = screen().sutunlarI[4]->image()->color;
    EXPECT_FLOAT_EQ(h.a, 70.0f / 255.0f);
    EXPECT_EQ(h.r, board().yeniBlok->image()->color.r);
}

// The position follows the finger in the same frame, but the columns are painted before the finger
// is looked up, so the old column stays lit for one frame more. That is why the second move is
// given two frames before the colours are checked.
TEST_F(ThrowTest, DraggingAcrossColumnsMovesThePreviewAndTheHighlightFollowsAFrameLater) {
    begin();
    press(0);
    frames(12);
    move(3);
    frames(1);
    KoordKontrol& k = board();
    EXPECT_EQ(k.yeniBlok->localPosition, (engine::Vec3{columnX(3), 372, 0}));
    const auto& cols = screen().sutunlarI;
    EXPECT_FALSE(isGrey(cols[0]));  // painted before this frame's look-up
    frames(1);
    EXPECT_TRUE(isGrey(cols[0]));
    EXPECT_FALSE(isGrey(cols[3]));
    move(1);
    frames(2);
    EXPECT_EQ(k.yeniBlok->localPosition, (engine::Vec3{columnX(1), 372, 0}));
    EXPECT_TRUE(isGrey(cols[3]));
    EXPECT_FALSE(isGrey(cols[1]));
}

TEST_F(ThrowTest, AThrowIntoTheLastRowFliesMinus435ThenMinus370AndSnapsToMinus372) {
    begin();
    // Column 3 hangs down to row 5 (y -248): the landing place is the last row.
    for (int r = 0; r < 6; ++r) place(r % 2 ? "obl_4" : "obl_2", 3, r);
    // The lowest block in the column is an obl_4, so a 64 lands without merging and its resting
    // place can be checked.
    setCurrent("obl_64");
    aimAndRelease(3);
    KoordKontrol& k = board();
    engine::Object* t = k.yeniBlok.get();
    EXPECT_TRUE(k.firlatbool);
    EXPECT_FLOAT_EQ(t->localPosition.y, -435.0f);
    EXPECT_EQ(t->localPosition.x, columnX(3));
    frames(1);
    // One frame adds 65, which carries the block 2 past its landing place at -372. It still counts
    // as flying; the next frame ends the flight and pulls it back to the exact row.
    EXPECT_FLOAT_EQ(t->localPosition.y, -370.0f);
    EXPECT_TRUE(k.firlatbool);
    // Both counters are read before the landing frame, so the differences below show that the
    // sound and the burst happen once, on arrival.
    int taps = soundCount("tikses");
    int bursts = block_parts::particles(*t)->plays;
    frames(1);
    EXPECT_FALSE(k.firlatbool);
    EXPECT_EQ(t->localPosition, (engine::Vec3{columnX(3), -372, 0}));
    EXPECT_EQ(soundCount("tikses"), taps + 1);
    EXPECT_EQ(block_parts::particles(*t)->plays, bursts + 1);
    for (const auto& s : screen().sutunlarI) EXPECT_TRUE(isGrey(s));
}

TEST_F(ThrowTest, AThrowIntoAnEmptyColumnArrivesOnItsFourteenthFrame) {
    begin();
    aimAndRelease(0);
    KoordKontrol& k = board();
    int flying = 1;  // the release frame moved it already
    while (k.firlatbool) {
        frames(1);
        ++flying;
    }
    // At 65 a frame from -435, the thirteenth frame reaches 345, which is 27 short of 372. The
    // fourteenth settles the block on 372 instead of stepping on to 410.
    EXPECT_EQ(flying, 14);
    EXPECT_EQ(k.yeniBlok->localPosition, (engine::Vec3{columnX(0), 372, 0}));
}

TEST_F(ThrowTest, TheReleaseMovesTheBlockFromThePoolToTheBoardAndParksTheCurrentDisplay) {
    begin({2, 3});  // current 8, next 16
    engine::ObjectRef current = KoordKontrol::blokumuz;
    size_t pool = OyunYonet::disardaBloklarList.size();
    press(2);
    frames(3);
    // The aimed block is a different object from the current display, though it has the same tag.
    // The display goes to the back of the pool as the aimed block leaves the front, which keeps
    // the pool size constant.
    engine::ObjectRef aimed = board().yeniBlok;
    EXPECT_EQ(aimed->tag, "obl_8");
    EXPECT_EQ(block_parts::crown(*aimed)->activeSelf(), false);
    EXPECT_EQ(OyunYonet::disardaBloklarList.front(), aimed);
    release();
    frames(1);
    EXPECT_EQ(OyunYonet::oyundaBloklarList.back(), aimed);
    EXPECT_EQ(OyunYonet::disardaBloklarList.back(), current);
    EXPECT_EQ(OyunYonet::disardaBloklarList.size(), pool);  // one out, one back
    EXPECT_EQ(current->parent(), OyunYonet::disardaParent.get());
    EXPECT_FLOAT_EQ(aimed->image()->color.a, 1.0f);
    EXPECT_EQ(board().donusEBBlokSayi, 0.0f);
    EXPECT_FLOAT_EQ(board().tiksesnext, rt->time().time() + 0.13f);
}

// Without begin() no block has been drawn when the press arrives. The press must be dropped
// entirely, so that the later release cannot throw and the touch is not left off.
TEST_F(ThrowTest, APressBeforeTheFirstBlockIsDrawnDoesNothing) {
    press(2);
    frames(1);  // the press comes before the queue's first draw in this frame
    EXPECT_FALSE(board().basilibool);
    release();
    frames(3);
    EXPECT_TRUE(OyunYonet::oyundaBloklarList.empty());
    EXPECT_TRUE(board().boardTouch());
}

TEST_F(ThrowTest, ThePlayAreaTouchStaysOffFromThePressToTheEndOfTheTurn) {
    begin();
    press(2);
    frames(1);
    EXPECT_FALSE(board().boardTouch());
    release();
    frames(1);
    // On an empty board nothing can merge, so the turn ends in the frame that clears firlatbool,
    // and the touch is expected back with no extra frames.
    while (board().firlatbool) {
        EXPECT_FALSE(board().boardTouch());
        frames(1);
    }
    EXPECT_TRUE(board().boardTouch());
}

}  // namespace
