// A bot plays thousands of throws into random columns and checks after every one that the board
// is whole and the touch comes back. UPMERGE_SOAK_THROWS sets the count (scripts/torture runs
// 50,000 under the sanitizers); the seed is fixed, so a failure replays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>

#include "board_fixture.h"
#include "game/persistence/VeriKumesi.h"
#include "game/values/ladder_lists.h"

namespace board_test {
namespace {

int throwsToPlay() {
    const char* n = std::getenv("UPMERGE_SOAK_THROWS");
    return n ? std::max(1, std::atoi(n)) : 1500;
}

class SoakTest : public BoardFixture {
  protected:
    // Every block on a cell of its own, every column filled from the top without gaps, every
    // tag on the ladder, no block both on the board and in the pool. Empty when all hold.
    std::string brokenInvariant() {
        std::set<std::pair<int, int>> taken;
        std::set<engine::Object*> onBoard;
        for (const engine::ObjectRef& r : OyunYonet::oyundaBloklarList) {
            engine::Object* b = r.get();
            if (!b) return "a destroyed block on the board";
            if (!onBoard.insert(b).second) return "a block twice on the board";
            if (ladder::stepOfTag(b->tag) == ladder::kNoStep) return "tag " + b->tag;
            const float c = (b->localPosition.x + 248.0f) / 124.0f;
            const float row = (372.0f - b->localPosition.y) / 124.0f;
            if (c != std::floor(c) || c < 0 || c > 4 || row != std::floor(row) || row < 0 ||
                row > 6)
                return "a block off the cells at " + std::to_string(b->localPosition.x) + "," +
                       std::to_string(b->localPosition.y);
            if (!taken.insert({static_cast<int>(c), static_cast<int>(row)}).second)
                return "two blocks in one cell";
        }
        for (auto [c, row] : taken)
            if (row > 0 && !taken.count({c, row - 1}))
                return "a gap in column " + std::to_string(c);
        for (const engine::ObjectRef& r : OyunYonet::disardaBloklarList)
            if (onBoard.count(r.get())) return "a block both on the board and in the pool";
        return {};
    }
    bool panelOwnsTheScreen() {
        OyunYonet& s = screen();
        for (const engine::ObjectRef* p :
             {&s.panelGameOver, &s.panelNewBlock, &s.panelBlockAdded, &s.panelBlockEliminated,
              &s.panelBlockAdEl, &s.panelPause, &s.panelNoDiamond, &s.panelTapToContinue})
            if (OyunYonet::shown(*p)) return true;
        return false;
    }
    // As the play-again confirmation does: the saved game cleared, the screen loaded afresh.
    void newGame() {
        AS_Yonetim::clearSavedGameKeys(rt->prefs());
        VeriKumesi::resetStatics();
        rt->loadScene("Oyun_Ekrani");
        frames(2);
    }
};

TEST_F(SoakTest, ThousandsOfThrowsKeepTheBoardWholeAndTheTouchComingBack) {
    std::mt19937 pick(20240611);
    const int total = throwsToPlay();
    int games = 1, overs = 0;
    begin();
    for (int t = 0; t < total; ++t) {
        SCOPED_TRACE("throw " + std::to_string(t) + " of game " + std::to_string(games));
        aimAndRelease(static_cast<int>(pick() % 5), 1 + static_cast<int>(pick() % 12));
        runUntilStill();
        // The end of the turn gives the touch back, unless a panel owns the screen.
        int wait = 0;
        while (!board().boardTouch() && !panelOwnsTheScreen() && wait < 600) {
            frames(1);
            ++wait;
        }
        ASSERT_LT(wait, 600) << "the touch never came back";
        const std::string broken = brokenInvariant();
        ASSERT_TRUE(broken.empty()) << broken;
        if (panelOwnsTheScreen()) {
            overs += OyunYonet::shown(screen().panelGameOver);
            newGame();
            ++games;
        }
    }
    RecordProperty("games", games);
    RecordProperty("game_overs", overs);
    EXPECT_GT(games, 1) << "the bot should lose now and then";
}

}  // namespace
}  // namespace board_test
