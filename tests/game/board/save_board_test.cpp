// Saving the board: the store keys, the board image in order, and a file holding exactly the
// board of the last save.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "board_fixture.h"
#include "engine/prefs.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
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

// The saved board as cells: every entry on a cell, no cell twice, every column filled from the top
// without gaps. Returns a description of the first fault, empty when the board is sound.
std::string savedBoardFault() {
    const auto& xs = VeriKumesi::kBlokXList;
    const auto& ys = VeriKumesi::kBlokYList;
    std::map<int, std::set<int>> rowsByColumn;
    for (size_t i = 0; i < xs.size(); ++i) {
        int c = -1, r = -1;
        for (int k = 0; k < 5; ++k)
            if (xs[i] == columnX(k)) c = k;
        for (int k = 0; k < 7; ++k)
            if (ys[i] == rowY(k)) r = k;
        if (c < 0 || r < 0)
            return "entry " + std::to_string(i) + " between cells at (" + std::to_string(xs[i]) +
                   ", " + std::to_string(ys[i]) + ")";
        if (!rowsByColumn[c].insert(r).second) return "two entries in one cell";
    }
    for (auto& [c, rows] : rowsByColumn)
        if (*rows.rbegin() != static_cast<int>(rows.size()) - 1)
            return "column " + std::to_string(c) + " has a gap";
    return {};
}

struct MidTurnCase {
    const char* name;
    std::vector<std::vector<std::string>> columns;
    const char* thrown;
    int into;
};

void PrintTo(const MidTurnCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveMidTurnTest : public BoardFixture, public ::testing::WithParamInterface<MidTurnCase> {};

// The app may be paused at any frame of a turn: whatever is flying, being pulled into a merge or
// rising is saved in the cell it is headed for.
TEST_P(SaveMidTurnTest, EverySaveDuringATurnHoldsASoundBoard) {
    const MidTurnCase& c = GetParam();
    begin();
    for (size_t col = 0; col < c.columns.size(); ++col)
        if (!c.columns[col].empty()) column(static_cast<int>(col), c.columns[col]);
    setCurrent(c.thrown);
    aimAndRelease(c.into);
    int frame = 0;
    bool merged = false;
    while (!still() && frame < 600) {
        board().VBlokYerKaydet();
        merged = merged || board().animyapbool;
        ASSERT_EQ(savedBoardFault(), "") << "frame " << frame;
        frames(1);
        ++frame;
    }
    EXPECT_TRUE(merged);
    board().VBlokYerKaydet();
    EXPECT_EQ(savedBoardFault(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Merges, SaveMidTurnTest,
    ::testing::Values(
        MidTurnCase{"ust", {{"obl_2"}, {}, {"obl_4", "obl_8"}}, "obl_8", 2},
        MidTurnCase{"chainLeft", {{}, {"obl_16", "obl_2"}, {"obl_8"}}, "obl_8", 2},
        MidTurnCase{
            "ustsolsag",
            {{}, {"obl_2", "obl_8", "obl_4"}, {"obl_8"}, {"obl_4", "obl_8", "obl_2", "obl_64"}},
            "obl_8",
            2},
        MidTurnCase{
            "ustsag", {{}, {}, {"obl_4"}, {"obl_2", "obl_4", "obl_16", "obl_32"}}, "obl_4", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveBoardTest, EverySaveDuringASmashHoldsASoundBoard) {
    begin();
    column(1, {"obl_2", "obl_64", "obl_4", "obl_16", "obl_32"});
    AS_Yonetim::elmasrak = 150;
    board().VPatlatBlockButton();
    board().VPatlatBlock(OyunYonet::oyundaBloklarList[1]);  // the 64, with three blocks below
    int frame = 0;
    while ((KoordKontrol::patlatbasla || board().patyukaricekbasla) && frame < 600) {
        board().VBlokYerKaydet();
        ASSERT_EQ(savedBoardFault(), "") << "frame " << frame;
        frames(1);
        ++frame;
    }
    EXPECT_GT(frame, 20);
    board().VBlokYerKaydet();
    EXPECT_EQ(savedBoardFault(), "");
    EXPECT_EQ(VeriKumesi::kBlokTagList.size(), 4u);
}

}  // namespace
