// A power cut at any moment of a save, on a disk that keeps only what was flushed: the board file
// and its keys come back both from the old save or both from the new one, and once the save has
// returned, from the new one.
#include <gtest/gtest.h>

#include "game/persistence/save_unit.h"
#include "support/page_cache.h"
#include "support/restarts.h"
#include "support/scoped_file_ops.h"

namespace fs = std::filesystem;
using game_process::SavedPair;

namespace {

bool isOld(const SavedPair& p) {
    return p.tags == std::vector<std::string>{"obl_2"} && p.kpuanrak == 100;
}
bool isNew(const SavedPair& p) {
    return p.tags == std::vector<std::string>{"obl_2", "obl_4"} && p.kpuanrak == 200;
}
std::string shown(const SavedPair& p) {
    return std::to_string(p.tags.size()) + " blocks with score " + std::to_string(p.kpuanrak) +
           (p.digestMatches ? "" : ", board and keys from different saves");
}

class PowerCut : public ::testing::Test {
  protected:
    test_support::TempFolder temp{"upmerge-power-cut"};
};

}  // namespace

TEST_F(PowerCut, AtEveryMomentOfASaveLeavesOneWholeSaveAndTheNewOneOnceItReturned) {
    const fs::path dir = temp / "data";
    {
        // The session before, closed normally: its save is on the disk.
        ASSERT_TRUE(game_process::startWithASave(dir));
    }
    std::vector<fs::path> cuts;
    {
        page_cache::Disk disk(dir, temp / "disk");
        page_cache::PageCacheVfs vfs(disk);
        page_cache::CutFileOps ops(disk);
        auto rt = game_process::start(dir, "Oyun_Ekrani");  // resumes the old save
        ASSERT_TRUE(rt);
        rt->frame(game_process::kDt);
        rt->frame(game_process::kDt);
        game_process::place("obl_4", 124, 372);
        AS_Yonetim::puanrak = 200;
        disk.startCuts(temp.path());
        {
            test_support::ScopedFileOps cutting(ops);
            KoordKontrol::instance->VBlokYerKaydet();
        }
        cuts = disk.stopCuts();
        ASSERT_GE(cuts.size(), 5u) << "a save makes a few file calls";
        // Right after the save returned, before anything else runs.
        cuts.push_back(temp / "cut-returned");
        disk.cut(cuts.back());
    }
    int torn = 0, old = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const SavedPair p = game_process::reopen(cuts[i]);
        const bool last = i + 1 == cuts.size();
        SCOPED_TRACE(last ? std::string("cut after the save returned")
                          : "cut at moment " + std::to_string(i + 1) + " of the save");
        torn += !p.digestMatches;
        old += isOld(p);
        EXPECT_TRUE(p.digestMatches && (isOld(p) || isNew(p))) << shown(p);
        if (last) {
            EXPECT_TRUE(isNew(p)) << shown(p);
        }
    }
    std::cout << "power cuts: " << cuts.size() << " tried, " << torn << " torn, " << old
              << " back at the old save\n";
}
