/*
 * Checks the ladder of 40 block values, held as parallel static lists of tag, number, text and
 * colour, which OyunYonet::buildLadder fills and the ladder functions search. A lookup goes from a
 * tag or number to a step, then reads another list at that step. The fixture builds the lists
 * before each test and resets them afterwards; the last test leaves them unbuilt on purpose.
 * Lookups that miss must answer a fixed unknown value and report to the log they are given, one
 * line for each kind of miss, so many tests count the log's lines as well.
 */
#include "game/values/ladder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/log.h"
#include "game/gamescreen/OyunYonet.h"

namespace {

class LadderTest : public ::testing::Test {
  protected:
    void SetUp() override { OyunYonet::buildLadder(); }
    void TearDown() override { OyunYonet::resetStatics(); }
    // GoogleTest makes a new fixture for each test, so the log starts empty and exact line counts
    // hold.
    engine::Log log;
};

// Compares without tolerance, alpha included.
bool sameColor(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(LadderTest, BuildsFortyParallelStepsInOrder) {
    // These sizes are asserted, not just expected, because front, back and the indexing below
    // would read outside a shorter list.
    ASSERT_EQ(OyunYonet::blokTagList.size(), 40u);
    ASSERT_EQ(OyunYonet::blokSayiList.size(), 40u);
    ASSERT_EQ(OyunYonet::blokTextList.size(), 40u);
    ASSERT_EQ(OyunYonet::blokRenkList.size(), 40u);
    EXPECT_EQ(OyunYonet::blokTagList.front(), "obl_2");
    EXPECT_EQ(OyunYonet::blokTagList.back(), "obl_inf");
    EXPECT_EQ(OyunYonet::blokTextList.back(), "inf");
    for (int i = 0; i < ladder::kStepCount; ++i) {
        EXPECT_EQ(OyunYonet::blokTagList[i], std::string("obl_") + OyunYonet::blokTextList[i])
            << "step " << i;
        EXPECT_EQ(OyunYonet::blokRenkList[i].a, 1.0f) << "step " << i;
    }
}

TEST_F(LadderTest, NumbersDoubleExceptAtTheFourDecimalJumps) {
    const auto& n = OyunYonet::blokSayiList;
    for (int i = 1; i < ladder::kStepCount; ++i) {
        // Here the ladder swaps the binary double for a round decimal: step 12 is 8192 and step 13
        // is 16000, not 16384; step 18 is 512000 and step 19 is 1000000, not 1024000.
        bool jump = i == 13 || i == 19 || i == 29 || i == 39;
        if (!jump) {
            EXPECT_EQ(n[i], 2 * n[i - 1]) << "step " << i;
        }
    }
    EXPECT_EQ(n[13], 16000.0f);
    EXPECT_EQ(n[19], 1000000.0f);
    EXPECT_EQ(n[29], 1000000000.0f);
    // The float nearest 10^12 is 999,999,995,904.
    EXPECT_EQ(static_cast<double>(n[39]), 999999995904.0);
}

// A build must replace, not append or patch: with 41 tags and a first number of 3, it has to come
// back to 40 tags and 2.
TEST_F(LadderTest, BuildReplacesListsOfAnEarlierScreen) {
    OyunYonet::blokTagList.push_back("stale");
    OyunYonet::blokSayiList[0] = 3.0f;
    OyunYonet::buildLadder();
    EXPECT_EQ(OyunYonet::blokTagList.size(), 40u);
    EXPECT_EQ(OyunYonet::blokSayiList[0], 2.0f);
}

// A tag with its own number and the numbers one and two steps higher.
struct TagCase {
    const char* tag;
    float number, up1, up2;
};

class TagLookup : public LadderTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TagLookup, NumberOneUpAndTwoUp) {
    const TagCase& c = GetParam();
    EXPECT_EQ(ladder::tagNumber(c.tag, &log), c.number);
    EXPECT_EQ(ladder::tagNumberUp1(c.tag, &log), c.up1);
    EXPECT_EQ(ladder::tagNumberUp2(c.tag, &log), c.up2);
}

// The number of the top step, whose text is "inf". It is an ordinary finite float, not
// floating-point infinity, which is off the ladder.
constexpr float kInf = 999999995904.0f;

INSTANTIATE_TEST_SUITE_P(
    Steps, TagLookup,
    ::testing::Values(TagCase{"obl_2", 2, 4, 8},
                      // 16k is 16000, so both routes into it land on 16000, not 16384.
                      TagCase{"obl_8192", 8192, 16000, 32000},
                      TagCase{"obl_4096", 4096, 8192, 16000},
                      TagCase{"obl_512k", 512000, 1000000, 2000000},
                      TagCase{"obl_256b", 256000000000.0f, 512000000000.0f, kInf},
                      // Past the top a merge stays on the top step: it makes "inf".
                      TagCase{"obl_512b", 512000000000.0f, kInf, kInf},
                      TagCase{"obl_inf", kInf, kInf, kInf}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(LadderTest, NumberLookupsUseExactFloatEquality) {
    EXPECT_EQ(ladder::numberTag(kInf, &log), "obl_inf");
    EXPECT_EQ(ladder::numberText(ladder::tagNumberUp1("obl_512b", &log), &log), "inf");
    EXPECT_EQ(ladder::numberText(16000.0f, &log), "16k");
    EXPECT_EQ(ladder::stepOfNumber(16000.0f, &log), 13);
    EXPECT_EQ(ladder::stepOfTag("obl_16k", &log), 13);
    // Hits leave no line, and neither does the move from 512b to inf, which reaches the top step
    // without passing it.
    EXPECT_TRUE(log.pending().empty());

    // 10^12 in double is not the ladder's number until it is rounded to a float.
    const double trillion = 1e12;
    EXPECT_NE(static_cast<double>(OyunYonet::blokSayiList[39]), trillion);
    EXPECT_EQ(ladder::stepOfNumber(static_cast<float>(trillion)), 39);
}

struct MissCase {
    const char* name;
    float number;
};

class NumberMiss : public LadderTest, public ::testing::WithParamInterface<MissCase> {};

// Each case asks by number in four ways, and every answer must be the unknown one, not that of the
// nearest step.
TEST_P(NumberMiss, FindsNoStepAndAnswersTheUnknownEntry) {
    float n = GetParam().number;
    EXPECT_EQ(ladder::stepOfNumber(n, &log), ladder::kNoStep);
    EXPECT_EQ(ladder::numberTag(n, &log), "");
    EXPECT_EQ(ladder::numberText(n, &log), "");
    EXPECT_TRUE(sameColor(ladder::numberColor(n, &log), ladder::kUnknownColor));
    // Four misses of one kind, one line.
    EXPECT_EQ(log.pending().size(), 1u);
}

// The near misses show that nothing is rounded: floats near 10^12 lie 65,536 apart, so the one
// after inf is 1,000,000,061,440 and must not match. NaN equals nothing, itself included. The
// 2e12f only tells nextafter which way to go.
INSTANTIATE_TEST_SUITE_P(
    OffLadder, NumberMiss,
    ::testing::Values(MissCase{"BinarySixteenK", 16384.0f}, MissCase{"Zero", 0.0f},
                      MissCase{"OneBelowTwo", 1.0f},
                      MissCase{"NextFloatAboveInf", std::nextafter(kInf, 2e12f)},
                      MissCase{"NaN", std::numeric_limits<float>::quiet_NaN()},
                      MissCase{"Infinity", std::numeric_limits<float>::infinity()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LadderTest, UnknownTagsAreCaseSensitiveAndSafe) {
    for (const char* tag : {"OBL_2", "obl_16384", "", "obl_2 ", "Untagged"}) {
        EXPECT_EQ(ladder::stepOfTag(tag, &log), ladder::kNoStep) << tag;
        EXPECT_EQ(ladder::tagNumber(tag, &log), ladder::kUnknownNumber) << tag;
        // Going up from an unknown tag must stay unknown; the no-step answer may not be used as an
        // index to count on from.
        EXPECT_EQ(ladder::tagNumberUp1(tag, &log), ladder::kUnknownNumber) << tag;
        EXPECT_EQ(ladder::tagNumberUp2(tag, &log), ladder::kUnknownNumber) << tag;
    }
    // Five tags with four lookups each make twenty misses but one line, which names the first tag
    // tried.
    ASSERT_EQ(log.pending().size(), 1u);
    EXPECT_NE(log.pending()[0].find("OBL_2"), std::string::npos);
}

TEST_F(LadderTest, PastTheTopIsLoggedOnce) {
    // 512b is step 38, so two up would be 40, past the last step, 39. The next two calls would
    // reach 40 and 41; all three share one line.
    ladder::tagNumberUp2("obl_512b", &log);
    ladder::tagNumberUp1("obl_inf", &log);
    ladder::tagNumberUp2("obl_inf", &log);
    EXPECT_EQ(log.pending().size(), 1u);
}

TEST_F(LadderTest, DirectStepAccessOutsideTheListsIsSafe) {
    EXPECT_EQ(ladder::tagAt(39), "obl_inf");
    EXPECT_EQ(ladder::textAt(13), "16k");
    // Valid steps are 0 to 39. -1 and 40 lie just outside each end, the other two well outside.
    for (int step : {-8, -1, 40, 1000}) {
        EXPECT_EQ(ladder::tagAt(step, &log), "") << step;
        EXPECT_EQ(ladder::numberAt(step, &log), ladder::kUnknownNumber) << step;
        EXPECT_EQ(ladder::textAt(step, &log), "") << step;
        EXPECT_TRUE(sameColor(ladder::colorAt(step, &log), ladder::kUnknownColor)) << step;
    }
    EXPECT_EQ(log.pending().size(), 1u);
}

TEST_F(LadderTest, StoredAndPaintedColours) {
    EXPECT_TRUE(sameColor(ladder::numberColor(2.0f), engine::Color{250, 66, 255, 1}));
    // Two steps may share a colour, so a colour cannot tell which step a block is on.
    EXPECT_TRUE(sameColor(ladder::numberColor(4096.0f), ladder::numberColor(32000000.0f)));
    EXPECT_TRUE(sameColor(ladder::numberColor(4096.0f), engine::Color{0, 120, 140, 1}));
    EXPECT_TRUE(sameColor(ladder::numberPaintColor(kInf), engine::Color{0, 0, 0, 1}));
    // Stored red, green and blue run from 0 to 255 while alpha is already 1; painting divides the
    // three by 255, so 128 becomes about 0.5.
    EXPECT_TRUE(sameColor(ladder::numberPaintColor(128.0f),
                          engine::Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
    // Whatever alpha a colour carries, it paints opaque.
    EXPECT_EQ(ladder::paintColor(engine::Color{10, 20, 30, 0.25f}).a, 1.0f);
    EXPECT_EQ(ladder::paintColor(engine::Color{10, 20, 30, 255}).a, 1.0f);
    for (int i = 0; i < ladder::kStepCount; ++i) {
        engine::Color c = ladder::paintColor(ladder::colorAt(i));
        EXPECT_EQ(c.a, 1.0f) << i;
        // Holds only while every stored component lies between 0 and 255, so a mistyped colour in
        // the lists fails here.
        EXPECT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1) << i;
    }
}

// Uses plain TEST because the fixture would build the lists. The reset comes first in case another
// test in the same process has left them filled.
TEST(LadderUnbuilt, EveryLookupIsSafeBeforeTheGameScreenBuildsTheLists) {
    OyunYonet::resetStatics();
    engine::Log log;
    EXPECT_EQ(ladder::stepOfTag("obl_2", &log), ladder::kNoStep);
    EXPECT_EQ(ladder::stepOfNumber(2.0f, &log), ladder::kNoStep);
    EXPECT_EQ(ladder::tagNumberUp1("obl_2", &log), ladder::kUnknownNumber);
    EXPECT_EQ(ladder::tagNumberUp2("obl_inf", &log), ladder::kUnknownNumber);
    EXPECT_EQ(ladder::numberText(2.0f, &log), "");
    // Step 0 is valid on a built ladder; here the list is empty, so even the first step is a miss.
    EXPECT_EQ(ladder::tagAt(0, &log), "");
    EXPECT_TRUE(sameColor(ladder::numberColor(2.0f, &log), ladder::kUnknownColor));
    ASSERT_EQ(log.pending().size(), 2u);  // "not built", then the one step miss of tagAt(0)
    EXPECT_NE(log.pending()[0].find("built"), std::string::npos);
}

}  // namespace
