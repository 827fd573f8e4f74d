// The safe-point watch catches what it is there for: a spend the board file never saw, a board
// at rest with equal neighbours, a game-over count that rises with no game over, a screen with
// no way forward.
#include "sim/safe_point_watch.h"

#include "game/gamescreen/panel_fixture.h"

namespace panel_test {
namespace {

class Watch : public PanelFixture {
  protected:
    // The watch's first look, then `change`, then one frame: the fault it reports.
    std::string after(const std::function<void()>& change) {
        sim::SafePointWatch watch(*rt);
        frames(1);
        EXPECT_EQ(watch.afterFrame(), "");
        change();
        frames(1);
        return watch.afterFrame();
    }
};

TEST_F(Watch, SeesASpendThatNothingSaved) {
    startPlay();
    AS_Yonetim::elmasrak = 500;
    // The board has changed since its last save, and the spend did not save it.
    EXPECT_NE(after([&] {
                  place("obl_2", 0, 0);
                  AS_Yonetim::spendDiamonds(*rt, 150);
              }).find("spent"),
              std::string::npos);
}

TEST_F(Watch, TakesASpendSavedWithItsBoard) {
    startPlay();
    AS_Yonetim::elmasrak = 500;
    EXPECT_EQ(after([&] {
                  AS_Yonetim::spendDiamonds(*rt, 150);
                  place("obl_2", 0, 0);
                  board().VBlokYerKaydet();
              }),
              "");
}

TEST_F(Watch, SeesEqualNeighboursOnABoardAtRest) {
    startPlay();
    EXPECT_NE(after([&] {
                  place("obl_8", 1, 0);
                  place("obl_8", 2, 0);
              }).find("side by side"),
              std::string::npos);
}

TEST_F(Watch, SeesAGameOverCountedWithoutAGameOver) {
    startPlay();
    EXPECT_NE(after([&] { AS_Yonetim::goversayi += 1; }).find("without a new game over"),
              std::string::npos);
}

TEST_F(Watch, SeesAScreenWithNoWayForward) {
    startPlay();
    stuckAllowed = "it leaves the game stuck on purpose";
    sim::SafePointWatch watch(*rt);
    board().setBoardTouch(false);
    board().VButonlarPasif();
    std::string fault;
    const int limit = static_cast<int>(sim::SafePointWatch::kStuckSeconds * 60) + 2;
    for (int i = 0; i < limit && fault.empty(); ++i) {
        frames(1);
        fault = watch.afterFrame();
    }
    EXPECT_NE(fault.find("stuck"), std::string::npos) << fault;
}

}  // namespace
}  // namespace panel_test
