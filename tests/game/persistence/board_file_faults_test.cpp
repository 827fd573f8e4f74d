// The board file under faults, as the game meets it at start: a FIFO in its place, a good file
// that cannot be read, boards refused one after another, store values of the wrong type.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <limits>

#include "engine/nrbf_fixtures.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/save_unit.h"
#include "support/restarts.h"
#include "support/scoped_file_ops.h"

namespace fs = std::filesystem;
using test_support::readBytes;
using test_support::writeBytes;

namespace {

class BoardFileFaults : public ::testing::Test {
  protected:
    // A store that says a saved game exists, with its score, as a player would leave it.
    void storeSavedGame(float score) {
        auto rt = game_process::start(dir, "demo");
        ASSERT_TRUE(rt);
        rt->prefs().setInt(keys::ilkoyun.name, 1);
        rt->prefs().setInt(keys::kayitlioyun.name, 1);
        rt->prefs().setFloat(keys::kpuanrak.name, score);
        rt->prefs().setFloat(keys::kuebsayi.name, 32);
    }
    std::vector<std::string> logWith(engine::Runtime& rt, const std::string& part) {
        std::vector<std::string> out;
        for (const std::string& l : rt.log().pending())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    test_support::TempFolder temp{"upmerge-board-faults"};
    const fs::path dir = temp.path();
};

// Opens of the board file fail as for a file whose permissions shut us out.
class BoardShutOut : public engine::FileOps {
  public:
    int open(const char* path, int flags, mode_t mode) override {
        if (std::strstr(path, "player.bin") && !std::strstr(path, ".tmp")) {
            errno = EACCES;
            return -1;
        }
        return FileOps::open(path, flags, mode);
    }
};

}  // namespace

// Before, the open waited for a writer for ever and the game never started.
TEST_F(BoardFileFaults, AFifoInPlaceOfTheBoardNeverHoldsUpTheStart) {
    storeSavedGame(500);
    ASSERT_EQ(::mkfifo((dir / "player.bin").c_str(), 0644), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);  // a hang ends the child with SIGALRM
        auto rt = game_process::start(dir, "Oyun_Ekrani");
        rt->frame(game_process::kDt);
        ::_exit(rt && OyunYonet::oyundaBloklarList.empty() ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "stopped by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Before, the load gave up, and the save the game screen makes at once wrote an empty board over
// the player's good one.
TEST_F(BoardFileFaults, AGoodBoardThatCannotBeReadIsKeptAsideNotOverwritten) {
    storeSavedGame(500);
    const auto good = nrbf_fixtures::bytes("five");
    writeBytes(dir / "player.bin", good);
    BoardShutOut shut;
    {
        std::unique_ptr<engine::Runtime> rt;
        {
            test_support::ScopedFileOps shutOut(shut);
            rt = game_process::start(dir, "Oyun_Ekrani");
        }
        ASSERT_TRUE(rt);
        EXPECT_EQ(logWith(*rt, "Permission denied; kept as player.bin.bad").size(), 1u);
        rt->frame(game_process::kDt);
    }
    EXPECT_EQ(readBytes(dir / "player.bin.bad"), good);
}

// Before, each refused board replaced the one refused before it.
TEST_F(BoardFileFaults, EveryRefusedBoardIsKept) {
    engine::Log log;
    const engine::DataFolder folder(dir);
    for (const char* junk : {"first junk", "second junk", "third junk"}) {
        std::ofstream(dir / "player.bin") << junk;
        EXPECT_FALSE(SaveSystem::LoadPlayer(folder, log)) << junk;
    }
    EXPECT_EQ(test_support::readText(dir / "player.bin.bad"), "third junk");
    EXPECT_EQ(test_support::readText(dir / "player.bin.bad-1"), "second junk");
    EXPECT_EQ(test_support::readText(dir / "player.bin.bad-2"), "first junk");
    VeriKumesi::resetStatics();
}

// Before, a text "kayitlioyun" read as 0 and the saved game was dropped without a word; an
// infinite "kuebsayi" put the spawn range at the top of the ladder.
TEST_F(BoardFileFaults, StoreValuesOfTheWrongKindReadAsTheirFallbackAndSaySo) {
    {
        auto rt = game_process::start(dir, "demo");
        ASSERT_TRUE(rt);
        rt->prefs().setInt(keys::ilkoyun.name, 1);
        rt->prefs().setString(keys::kayitlioyun.name, "1");
    }
    {
        auto rt = game_process::start(dir, "Oyun_Ekrani");
        ASSERT_TRUE(rt);
        EXPECT_EQ(logWith(*rt, "\"kayitlioyun\" holds a string, not an int; read as 0").size(), 1u);
        rt->prefs().setInt(keys::kayitlioyun.name, 1);
        rt->prefs().setFloat(keys::kuebsayi.name, std::numeric_limits<float>::infinity());
        rt->prefs().setInt(keys::bloksayibas.name, 0);
    }
    auto rt = game_process::start(dir, "Oyun_Ekrani");
    ASSERT_TRUE(rt);
    EXPECT_EQ(AS_Yonetim::uebsayi, 32.0f);
    rt->frame(game_process::kDt);
    EXPECT_EQ(AS_Yonetim::bloksayiBas, 0);
    EXPECT_EQ(AS_Yonetim::bloksayiSon, 5);
    EXPECT_EQ(logWith(*rt, "\"kuebsayi\" holds a float that is not finite; read as 32").size(), 1u);
}
