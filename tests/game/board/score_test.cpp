// Score, combo and praise: what each merge adds, the "+" pop-up, the combo text and the praise.
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "board_fixture.h"
#include "engine/prefs.h"

namespace board_test {
namespace {

// Plays scripted throws and checks what the merges do to the score, the best score, their labels,
// the pop-up, the combo and the praise. Draws are taken in queue order, so a test supplies one
// number for the promotion on landing and, where the chain is long enough to earn praise, another
// for the word. A merge adds the value of the block it makes and raises comboSayi, which decides
// whether the combo text is shown; the praise follows once that text is gone. Some tests skip the
// throw and call the scoring step or the static number helpers directly.
class ScoreTest : public BoardFixture {
  protected:
    // The first frame draws two 2s; the current block is then dressed as `tag`. The next draw
    // (the promotion on landing) and any praise pick take `after`.
    void ready(const std::string& tag, const std::vector<int>& after = {}) {
        begin({0, 0});
        setCurrent(tag);
        queue(after);
    }
    engine::Object& popFrame() { return *board().alpuanAnimCer.get(); }
    engine::Object& popText() { return *board().alpuanAnimText.get(); }
};

// A 2 landing under a 4 has no equal neighbour, so the turn ends with no merge. The single queued
// 0 covers the promotion on landing; no praise pick is due.
TEST_F(ScoreTest, ATurnWithoutAMergeScoresNothingAndShowsNoPopUp) {
    column(0, {"obl_4"});
    ready("obl_2", {0});
    throwInto(0);
    EXPECT_EQ(AS_Yonetim::puanrak, 0.0f);
    EXPECT_EQ(board().comboSayi, 0.0f);
    EXPECT_FALSE(popFrame().activeSelf());
    EXPECT_FALSE(board().comboXAnimCer->activeSelf());
    EXPECT_EQ(text("puantext"), "0");
}

TEST_F(ScoreTest, TwoChainedMergesScoreTwelveWithThePopUpReplacedUnderTheThrownBlock) {
    // The thrown 2 merges up into 4 (row 1), which merges up into 8 (row 0).
    column(0, {"obl_4", "obl_2"});
    ready("obl_2", {0});
    aimAndRelease(0);
    std::vector<std::pair<std::string, float>> shown;  // label and frame y at each change
    // The state is sampled before each frame and stored only when the label or the height differs
    // from the last entry, so a pop-up that stays up for many frames counts once. Frames with the
    // pop-up hidden are skipped, and 600 only stops a turn that never settles.
    for (int i = 0; i < 600 && !still(); ++i) {
        std::string label = text("alpuanAnimText");
        float y = popFrame().localPosition.y;
        if (popFrame().activeSelf() &&
            (shown.empty() || shown.back().first != label || shown.back().second != y))
            shown.emplace_back(label, y);
        frames(1);
    }
    ASSERT_TRUE(still());
    // The merges make a 4 and then an 8, and 4 + 8 = 12. The best score started lower, so it
    // follows the score.
    EXPECT_EQ(AS_Yonetim::puanrak, 12.0f);
    EXPECT_EQ(AS_Yonetim::rekorrak, 12.0f);
    EXPECT_EQ(text("puantext"), "12");
    EXPECT_EQ(text("rekortext"), "12");
    // Under the thrown block where it was at each merge: row 2 (y 124), then row 1 (y 248).
    ASSERT_EQ(shown.size(), 2u);
    // The pop-up sits 100 below the block: 124 - 100 = 24 for the first merge and 248 - 100 = 148
    // for the second.
    EXPECT_EQ(shown[0], std::make_pair(std::string("+4"), 24.0f));
    EXPECT_EQ(shown[1], std::make_pair(std::string("+8"), 148.0f));
    // Two merges are counted, yet neither the combo text nor the praise appears; the shortest
    // chain that shows them in these tests is three.
    EXPECT_EQ(board().comboSayi, 2.0f);
    EXPECT_FALSE(board().comboXAnimCer->activeSelf());
    EXPECT_FALSE(board().congratsbool);
}

TEST_F(ScoreTest, ThePopUpHidesOnceItsTextHasDroppedBelowItsEnd) {
    column(0, {"obl_2"});
    ready("obl_2", {0});
    throwInto(0);
    ASSERT_TRUE(popFrame().activeSelf());
    EXPECT_EQ(popText().label()->color.a, 210.0f / 255.0f);
    int n = 0;
    // The throw is over before the pop-up is, so its animation needs frames of its own. The flag
    // alpuanaktifbool drops when the text has passed its end, and the checks below hold from that
    // moment.
    while (board().alpuanaktifbool && n < 120) {
        frames(1);
        ++n;
    }
    EXPECT_LT(n, 120);
    EXPECT_FALSE(popFrame().activeSelf());
    EXPECT_LT(popText().localPosition.y, -65.0f);
    EXPECT_EQ(board().alPuanSayi, 0.0f);
}

// A column of ascending values over a thrown 2 chains one merge per block.
struct ComboCase {
    // Listed from the top row down, so the last entry is the one the thrown 2 meets first. With 8,
    // 4, 2 the merges make 4, 8 and 16, which gives the score 28.
    std::vector<std::string> column;
    int word;  // the scripted praise pick
    const char* combo;
    const char* praise;
    float score;
};
std::ostream& operator<<(std::ostream& os, const ComboCase& c) {
    return os << c.combo;
}

class ComboTest : public ScoreTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboTest, ShowsTheComboThenAWordOfTheRightList) {
    const ComboCase& c = GetParam();
    column(0, c.column);
    // The order of the queue matters: the 0 is used up by the promotion on landing, and only then
    // does the praise pick take c.word. Swapping them would change both the next block and the
    // word.
    ready("obl_2", {0, c.word});
    throwInto(0);
    EXPECT_EQ(AS_Yonetim::puanrak, c.score);
    ASSERT_TRUE(board().comboXAnimCer->activeSelf());
    EXPECT_EQ(text("combo_TMP"), c.combo);
    EXPECT_EQ(text("congratsAnim"), c.praise);
    EXPECT_FALSE(board().congratsAnim->activeSelf()) << "the praise waits for the combo text";
    // The combo frame sits under the last merge's block, which rose into the top row.
    EXPECT_EQ(board().comboXAnimCer->localPosition.y, 372.0f - 124.0f - 100.0f);

    // One counter runs through both loops, so the second limit of 400 includes the frames already
    // spent waiting for the combo text to go.
    int n = 0;
    while (!board().congratsbool && n < 180) {
        frames(1);
        ++n;
    }
    ASSERT_LT(n, 180);
    EXPECT_FALSE(board().comboXAnimCer->activeSelf());
    EXPECT_TRUE(board().congratsAnim->activeSelf());
    while (board().congratsbool && n < 400) {
        frames(1);
        ++n;
    }
    EXPECT_LT(n, 400);
    EXPECT_FALSE(board().congratsAnim->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Chains, ComboTest,
    ::testing::Values(
        ComboCase{{"obl_8", "obl_4", "obl_2"}, 2, "Combo x3", "Neat!", 28},
        ComboCase{{"obl_16", "obl_8", "obl_4", "obl_2"}, 7, "Combo x4", "Superb!", 60},
        ComboCase{{"obl_32", "obl_16", "obl_8", "obl_4", "obl_2"}, 1, "Combo x5", "Awesome!", 124}),
    [](const auto& info) {
        std::string name = info.param.combo;  // "Combo x3" -> "Combo_x3"
        // GoogleTest accepts only letters, digits and underscores in the name of a parameterised
        // case, so the space has to go.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

class PraiseSoundTest : public ScoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(PraiseSoundTest, PlaysOnlyWithSoundOnWhileTheParticlesPlayEitherWay) {
    AS_Yonetim::soundOnOff = GetParam();
    column(0, {"obl_8", "obl_4", "obl_2"});
    ready("obl_2", {0, 0});
    throwInto(0);
    engine::Object* parts = find("congratParts");
    ASSERT_NE(parts, nullptr);
    // Read after the throw but before the praise starts, so the comparison below sees just the
    // burst that belongs to the praise.
    int before = parts->particles()->plays;
    for (int n = 0; n < 180 && !board().congratsbool; ++n) frames(1);
    ASSERT_TRUE(board().congratsbool);
    EXPECT_EQ(parts->particles()->plays, before + 1);
    // Counts the praise clip alone, since the throw and its merges may have left other clips in
    // the list. With the switch off the count has to be zero even though the particles played.
    int played = 0;
    for (const auto& s : rt->audio().played())
        if (s.clip == "congratsSes") {
            ++played;
            EXPECT_EQ(s.volume, 0.3f);
        }
    EXPECT_EQ(played, GetParam() == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(SoundSwitch, PraiseSoundTest, ::testing::Values(0, 1),
                         [](const auto& info) {
                             return std::string(info.param == 1 ? "SoundOn" : "SoundOff");
                         });

TEST_F(ScoreTest, TheNextThrowCountsItsCombosFromZero) {
    column(0, {"obl_8", "obl_4", "obl_2"});
    column(2, {"obl_4"});
    // Three draws are needed: the promotion of the first landing, the praise pick of its
    // three-merge chain, and the promotion of the second landing.
    ready("obl_2", {0, 0, 0});
    throwInto(0);
    EXPECT_EQ(board().comboSayi, 3.0f);
    setCurrent("obl_2");
    throwInto(2);
    EXPECT_EQ(board().comboSayi, 0.0f);
}

// The scoring step on its own: the score, the best score and both labels.
struct AddCase {
    // score and best are the totals before the step; value is the number of the merged block,
    // handed over through donusBlokSayi.
    float score, best, value;
    float wantScore;
    const char* scoreLabel;
    const char* bestLabel;
};
std::ostream& operator<<(std::ostream& os, const AddCase& c) {
    return os << c.score << " + " << c.value;
}

class ScoringStepTest : public ScoreTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(ScoringStepTest, AddsTheWholeValueSaturatedAndShowsBothLabels) {
    const AddCase& c = GetParam();
    // VPuanEkle is called without a throw, so what a merge would have left behind is set by hand:
    // a block to pass in, both totals and donusBlokSayi. They are set after begin so that starting
    // the run cannot overwrite them.
    begin({0, 0});
    engine::Object* m = place("obl_4", 0, 0);
    AS_Yonetim::puanrak = c.score;
    AS_Yonetim::rekorrak = c.best;
    board().donusBlokSayi = c.value;
    board().VPuanEkle(m);
    EXPECT_EQ(AS_Yonetim::puanrak, c.wantScore);
    EXPECT_EQ(text("puantext"), c.scoreLabel);
    EXPECT_EQ(text("rekortext"), c.bestLabel);
}

// 1234563 + 4 = 1234567 passes a best of 0, so both labels change, with dots between the
// thousands. A score of 8 stays below 5000 and leaves the best label alone. Two billion still fits
// in 32 bits and is added whole.
INSTANTIATE_TEST_SUITE_P(
    Values, ScoringStepTest,
    ::testing::Values(AddCase{1234563, 0, 4, 1234567, "1.234.567", "1.234.567"},
                      AddCase{0, 5000, 8, 8, "8", "5.000"},
                      AddCase{0, 0, 2000000000.0f, 2000000000.0f, "2.000.000.000", "2.000.000.000"},
                      // From "4b" on the value is past 32 bits: 2^31 − 1, which the float rounds
                      // to 2^31.
                      AddCase{0, 0, 4000000000.0f, 2147483648.0f, "2.147.483.648", "2.147.483.648"},
                      AddCase{0, 0, 999999995904.0f, 2147483648.0f, "2.147.483.648",
                              "2.147.483.648"}),
    [](const auto& info) {
        // Every score and value here is a whole number, so this reads as the sum: 0_plus_8.
        const AddCase& c = info.param;
        // The cast drops the decimal point that to_string would write for a float, which a case
        // name may not contain. It must be 64 bits wide because the largest value, 999999995904,
        // does not fit in 32.
        return std::to_string(static_cast<long long>(c.score)) + "_plus_" +
               std::to_string(static_cast<long long>(c.value));
    });

// Only the score is limited: the pop-up shows the full value of the new block, while the total
// rises by no more than the 32-bit maximum.
TEST_F(ScoreTest, MergingIntoFourBillionAddsTwoToTheThirtyFirst) {
    column(0, {"obl_2b"});
    ready("obl_2b", {0});
    throwInto(0);
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_4b@0,0"}));
    EXPECT_EQ(AS_Yonetim::puanrak, 2147483648.0f);
    EXPECT_EQ(text("alpuanAnimText"), "+4000000000");
}

// Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values outside the 32-bit range
// stop at its nearer end and NaN becomes 0, since a plain cast of either to int is undefined in
// C++.
TEST(WholeScore, RoundsToEvenAndSaturates) {
    struct {
        float in;
        int32_t out;
    } cases[] = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {1024, 1024},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, std::numeric_limits<int32_t>::max()},
        {4000000000.0f, std::numeric_limits<int32_t>::max()},
        {-4000000000.0f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(KoordKontrol::wholeScore(c.in), c.out) << c.in;
}

// 9999999 and 16000000 have more than six digits, where default stream output of a float would
// round or turn to an exponent. A fraction is kept, as 0.5 shows.
TEST(PlainText, WholeValuesArePlainDigits) {
    EXPECT_EQ(KoordKontrol::plainText(8), "8");
    EXPECT_EQ(KoordKontrol::plainText(9999999), "9999999");
    EXPECT_EQ(KoordKontrol::plainText(16000000), "16000000");
    EXPECT_EQ(KoordKontrol::plainText(0), "0");
    EXPECT_EQ(KoordKontrol::plainText(0.5f), "0.5");
}

}  // namespace
}  // namespace board_test
