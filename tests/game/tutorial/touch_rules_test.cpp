// The column presses: the four touch rules in their order, on the pressed column's name.
#include <gtest/gtest.h>

#include <string>

#include "game/tutorial/htpYonetim.h"
#include "game/tutorial/sutunadokun.h"

namespace {

// One press: how far the tutorial has come, the column pressed and the throw expected. The cases
// fill the fields by position, so their order matters.
struct Case {
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    int stepsDone;  // yapildi1bool … yapildiNbool set
    const char* column;
    int asks;  // the throw it asks for, 0 for none
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class TouchRules : public ::testing::TestWithParam<Case> {
  protected:
    // The flags are static, so they are cleared on both sides: no case inherits another's steps,
    // and later suites start clean.
    void SetUp() override { htpYonetim::resetStatics(); }
    void TearDown() override { htpYonetim::resetStatics(); }
};

TEST_P(TouchRules, APressAsksForTheThrowItsRuleGivesAndNothingElse) {
    const Case& c = GetParam();
    bool* done[] = {&htpYonetim::yapildi1bool, &htpYonetim::yapildi2bool, &htpYonetim::yapildi3bool,
                    &htpYonetim::yapildi4bool};
    // Steps finish in order, so the flags fill from the first: 2 sets yapildi1bool and
    // yapildi2bool and leaves the other two false.
    for (int i = 0; i < c.stepsDone; ++i) *done[i] = true;

    sutunadokun::VDokunmaKurali(c.column);

    const bool throws[] = {htpYonetim::firlat1bool, htpYonetim::firlat2bool,
                           htpYonetim::firlat3bool, htpYonetim::firlat4bool};
    // With asks at 0 no n matches, so all four must be false. With 3, firlat3bool alone may be
    // true, which also catches rule 2 firing along with rule 3.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(throws[n - 1], n == c.asks) << "firlat" << n << "bool";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(*done[i], i < c.stepsDone) << "a press changes no step";
}

// The column that answers goes 3, 2, 2, 3 as steps finish, and after the fourth none does. The
// last case drops the "_I" to show that the whole name must match.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, TouchRules,
    ::testing::Values(Case{"Start_Column3_Throw1", 0, "sutun3_I", 1},
                      Case{"Start_Column2_Nothing", 0, "sutun2_I", 0},
                      Case{"Start_Column1_Nothing", 0, "sutun1_I", 0},
                      Case{"Start_Column4_Nothing", 0, "sutun4_I", 0},
                      Case{"Start_Column5_Nothing", 0, "sutun5_I", 0},
                      Case{"After1_Column2_Throw2", 1, "sutun2_I", 2},
                      Case{"After1_Column3_Nothing", 1, "sutun3_I", 0},
                      // Rules 2 and 3 share the column: after step 2 only the third applies.
                      Case{"After2_Column2_Throw3", 2, "sutun2_I", 3},
                      Case{"After2_Column3_Nothing", 2, "sutun3_I", 0},
                      Case{"After3_Column3_Throw4", 3, "sutun3_I", 4},
                      Case{"After3_Column2_Nothing", 3, "sutun2_I", 0},
                      Case{"After4_Column3_Nothing", 4, "sutun3_I", 0},
                      Case{"After4_Column2_Nothing", 4, "sutun2_I", 0},
                      Case{"UnknownName_Nothing", 0, "sutun3", 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
