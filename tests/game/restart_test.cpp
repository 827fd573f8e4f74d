// A process started again in place (the driver's "restart", a test's restart) must be exactly a
// fresh process: every class's statics and the driver's summary equal those of a new process on
// the same data folder. A class whose statics the screen table forgets to reset shows up here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/game.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/gamescreen/PanelGameOver.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/save_unit.h"
#include "game/summary/summary.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

json ref(const engine::ObjectRef& r) {
    return r ? json(r->name()) : json(nullptr);
}

json refs(const std::vector<engine::ObjectRef>& list) {
    json out = json::array();
    for (const auto& r : list) out.push_back(ref(r));
    return out;
}

json vec(const engine::Vec3& v) {
    return {v.x, v.y, v.z};
}

// Every process-wide static of the game, as values a comparison can read.
json statics() {
    json s;
    s["AS_Yonetim"] = game::progressSummary();
    s["SaveUnit"] = {{"fileOps", SaveUnit::fileOps == &engine::FileOps::posix()}};
    s["OyunYonet"] = {{"instance", OyunYonet::instance != nullptr},
                      {"disardaBloklarList", refs(OyunYonet::disardaBloklarList)},
                      {"oyundaBloklarList", refs(OyunYonet::oyundaBloklarList)},
                      {"disardaParent", ref(OyunYonet::disardaParent)},
                      {"disardaPos", vec(OyunYonet::disardaPos)},
                      {"disardaScale", vec(OyunYonet::disardaScale)},
                      {"blokTagList", OyunYonet::blokTagList},
                      {"blokSayiList", OyunYonet::blokSayiList},
                      {"blokTextList", OyunYonet::blokTextList},
                      {"blokRenkList", OyunYonet::blokRenkList.size()},
                      {"claimanimoynatbool", OyunYonet::claimanimoynatbool},
                      {"claimAnimPos", vec(OyunYonet::claimAnimPos)},
                      {"claimAnimScale", vec(OyunYonet::claimAnimScale)},
                      {"claimrak", OyunYonet::claimrak},
                      {"odulturu", OyunYonet::odulturu},
                      {"sonAcikPanel", ref(OyunYonet::sonAcikPanel)},
                      {"sonAcikPanelAcik", OyunYonet::sonAcikPanelAcik},
                      {"odul100animoynat", OyunYonet::odul100animoynat},
                      {"goverAnaAgain", OyunYonet::goverAnaAgain}};
    s["KoordKontrol"] = {{"instance", KoordKontrol::instance != nullptr},
                         {"blokumuz", ref(KoordKontrol::blokumuz)},
                         {"sonrakiblokumuz", ref(KoordKontrol::sonrakiblokumuz)},
                         {"gameoverbool", KoordKontrol::gameoverbool},
                         {"patlatilabilirbool", KoordKontrol::patlatilabilirbool},
                         {"patlatilacakBlok", ref(KoordKontrol::patlatilacakBlok)},
                         {"patlatbasla", KoordKontrol::patlatbasla},
                         {"yokedileceksayi", KoordKontrol::yokedileceksayi}};
    s["VeriKumesi"] = {{"kBlokTagList", VeriKumesi::kBlokTagList},
                       {"kBlokXList", VeriKumesi::kBlokXList},
                       {"kBlokYList", VeriKumesi::kBlokYList}};
    s["PanelGameOver"] = {{"instance", PanelGameOver::instance != nullptr},
                          {"revElmasSayi", PanelGameOver::revElmasSayi}};
    return s;
}

constexpr float kDt = 1.0f / 60.0f;

std::unique_ptr<engine::Runtime> newProcess(const std::filesystem::path& folder) {
    engine::Runtime::Options options{.data = engine::DataFolder(folder)};
    auto rt = std::make_unique<engine::Runtime>(options);
    game::registerGame(*rt);
    std::string error;
    if (!rt->start(game::firstScene(), error)) return nullptr;
    return rt;
}

json snapshot(engine::Runtime& rt) {
    return {{"statics", statics()}, {"state", game::stateSummary(rt)}};
}

// Seven throws into the middle column, the draws alternating 2 and 4: nothing merges and the
// seventh stays in the lowest row, so the game ends.
void playToGameOver(engine::Runtime& rt) {
    for (int d : {0, 1, 0, 1, 0, 1, 0, 1, 0}) rt.random().queue(d);
    for (int i = 0; i < 2; ++i) rt.frame(kDt);
    for (int t = 0; t < 7; ++t) {
        rt.input().press({360, 600});
        for (int i = 0; i < 12; ++i) rt.frame(kDt);
        rt.input().release();
        for (int i = 0; i < 40; ++i) rt.frame(kDt);
    }
}

}  // namespace

// The other half of the test below, run in a new process of the test binary (see test_main.cpp):
// statics there have never been touched, which no test inside one process can promise.
int writeFreshProcessSnapshot(const char* folder, const char* out) {
    auto rt = newProcess(folder);
    if (!rt) return 1;
    std::ofstream(out) << snapshot(*rt).dump();
    return 0;
}

namespace {

TEST(Restart, APlayedProcessStartedAgainEqualsAFreshOne) {
    test_support::TempFolder temp{"upmerge-restart"};
    const auto data = temp / "data";
    std::filesystem::create_directories(data);
    auto rt = newProcess(data);
    ASSERT_TRUE(rt);
    playToGameOver(*rt);
    ASSERT_TRUE(KoordKontrol::gameoverbool);
    ASSERT_NE(PanelGameOver::revElmasSayi, 0.0f);
    rt->prefs().setFloat("elmasrak", 321);  // progress a fresh process must read back

    std::string error;
    rt->stop();
    ASSERT_TRUE(rt->start(game::firstScene(), error)) << error;
    const json restarted = snapshot(*rt);
    rt.reset();
    EXPECT_EQ(AS_Yonetim::elmasrak, 321.0f);

    const auto out = temp / "fresh.json";
    const std::string command = "UPMERGE_FRESH_SNAPSHOT_DIR='" + data.string() +
                                "' UPMERGE_FRESH_SNAPSHOT_OUT='" + out.string() + "' '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const json fresh = json::parse(test_support::readText(out), nullptr, false);
    ASSERT_FALSE(fresh.is_discarded());
    EXPECT_EQ(restarted["statics"], fresh["statics"]);
    EXPECT_EQ(restarted["state"], fresh["state"]);
}

}  // namespace
