// Saving the board: the store keys, the board image in order, and a file holding exactly the
// board of the last save.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "engine/prefs.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/keys.h"

namespace {

using board_test::BoardFixture;
using board_test::columnX;
using board_test::rowY;

class SaveBoardTest : public BoardFixture {};

TEST_F(SaveBoardTest, StoresTheRunsNumbersAndTheBoardInListOrder) {
    begin();
    place("obl_64", 3, 0);
    engine::Object* middle = place("obl_2", 0, 0);
    place("obl_1024", 3, 1);
    AS_Yonetim::puanrak = 1234;
    AS_Yonetim::elmasrak = 321;
    AS_Yonetim::uebsayi = 1024;
    AS_Yonetim::bloksayiBas = 0;
    AS_Yonetim::bloksayiSon = 6;
    engine::KeyValueStore& store = rt->prefs();
    store.setInt(keys::kayitlioyun.name, 0);
    board().VBlokYerKaydet();
    EXPECT_EQ(store.getFloat(keys::kpuanrak.name), 1234.0f);
    EXPECT_EQ(store.getFloat(keys::elmasrak.name), 321.0f);
    EXPECT_EQ(store.getFloat(keys::kuebsayi.name), 1024.0f);
    EXPECT_EQ(store.getInt(keys::bloksayibas.name, -1), 0);
    EXPECT_EQ(store.getInt(keys::bloksayison.name), 6);
    EXPECT_EQ(store.getInt(keys::kayitlioyun.name), 1);
    EXPECT_EQ(VeriKumesi::kBlokTagList, (std::vector<std::string>{"obl_64", "obl_2", "obl_1024"}));
    EXPECT_EQ(VeriKumesi::kBlokXList, (std::vector<float>{columnX(3), columnX(0), columnX(3)}));
    EXPECT_EQ(VeriKumesi::kBlokYList, (std::vector<float>{rowY(0), rowY(0), rowY(1)}));

    // A second save holds only the board of that moment, in the file as in memory.
    board().VDisariAl(middle);
    board().VBlokYerKaydet();
    VeriKumesi::resetStatics();
    ASSERT_TRUE(SaveSystem::LoadPlayer(rt->data(), rt->log()));
    EXPECT_EQ(VeriKumesi::kBlokTagList, (std::vector<std::string>{"obl_64", "obl_1024"}));
    EXPECT_EQ(VeriKumesi::kBlokYList, (std::vector<float>{rowY(0), rowY(1)}));
}

TEST_F(SaveBoardTest, AnEmptyBoardSavesThreeEmptyLists) {
    VeriKumesi::kBlokTagList = {"obl_2"};
    VeriKumesi::kBlokXList = {0};
    VeriKumesi::kBlokYList = {372};
    board().VBlokYerKaydet();
    VeriKumesi::kBlokTagList = {"stale"};
    ASSERT_TRUE(SaveSystem::LoadPlayer(rt->data(), rt->log()));
    EXPECT_TRUE(VeriKumesi::kBlokTagList.empty());
    EXPECT_TRUE(VeriKumesi::kBlokXList.empty());
    EXPECT_TRUE(VeriKumesi::kBlokYList.empty());
}

}  // namespace
