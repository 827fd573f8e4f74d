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
#include "game/mainscreen/AS_Buttons.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/mainscreen/bgMusic.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/save_unit.h"
#include "game/rewards/GPlayGames.h"
#include "game/summary/summary.h"
#include "game/tutorial/htpYonetim.h"
#include "support/game_process.h"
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
    s["AS_Yonetim"]["instance"] = AS_Yonetim::instance != nullptr;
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
    s["GPlayGames"] = {{"instance", GPlayGames::instance != nullptr}};
    s["PanelGameOver"] = {{"instance", PanelGameOver::instance != nullptr},
                          {"revElmasSayi", PanelGameOver::revElmasSayi}};
    s["htpYonetim"] = {
        {"instance", htpYonetim::instance != nullptr}, {"firlat1bool", htpYonetim::firlat1bool},
        {"firlat2bool", htpYonetim::firlat2bool},      {"firlat3bool", htpYonetim::firlat3bool},
        {"firlat4bool", htpYonetim::firlat4bool},      {"yapildi1bool", htpYonetim::yapildi1bool},
        {"yapildi2bool", htpYonetim::yapildi2bool},    {"yapildi3bool", htpYonetim::yapildi3bool},
        {"yapildi4bool", htpYonetim::yapildi4bool}};
    s["AS_Buttons"] = {{"instance", AS_Buttons::instance != nullptr}};
    s["bgMusic"] = {{"musicpaused", bgMusic::musicpaused}};
    return s;
}

constexpr float kDt = 1.0f / 60.0f;

std::unique_ptr<engine::Runtime> newProcess(const std::filesystem::path& folder,
                                            const std::string& scene = game::firstScene()) {
    test_support::GameProcess process;
    process.options.runtime.data = engine::DataFolder(folder);
    std::string error;
    return process.start(scene, error) ? std::move(process.rt) : nullptr;
}

json snapshot(engine::Runtime& rt) {
    return {{"statics", statics()}, {"state", game::stateSummary(rt)}};
}

// The game screen opened from the main screen, then seven throws into the middle column, the draws
// alternating 2 and 4: nothing merges and the seventh stays in the lowest row, so the game ends.
void playToGameOver(engine::Runtime& rt) {
    rt.loadScene("Oyun_Ekrani");
    rt.frame(kDt);
    for (int d : {0, 1, 0, 1, 0, 1, 0, 1, 0}) rt.random().queue(d);
    for (int i = 0; i < 2; ++i) rt.frame(kDt);
    for (int t = 0; t < 7; ++t) {
        rt.input().press({360, 600});
        for (int i = 0; i < 12; ++i) rt.frame(kDt);
        rt.input().release();
        for (int i = 0; i < 40; ++i) rt.frame(kDt);
    }
}

// Into the tutorial, through its first step and into the second throw, so its statics are set
// when the process ends.
void playIntoTutorial(engine::Runtime& rt) {
    rt.loadScene("howtoplay");
    rt.frame(kDt);
    rt.input().press({360, 900});  // column 3, low on the board
    rt.input().release();
    for (int i = 0; i < 600 && !htpYonetim::yapildi1bool; ++i) rt.frame(kDt);
    rt.input().press({236, 900});  // column 2
    rt.input().release();
    for (int i = 0; i < 3; ++i) rt.frame(kDt);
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
    // The music held by the game over: the hold's mark and the player's pause must not outlive
    // the process.
    ASSERT_TRUE(AS_Yonetim::muzikdurdubool);
    ASSERT_TRUE(bgMusic::musicpaused);
    ASSERT_NE(PanelGameOver::revElmasSayi, 0.0f);
    playIntoTutorial(*rt);
    ASSERT_TRUE(htpYonetim::yapildi1bool && htpYonetim::firlat2bool);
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

// Whichever screen a process opens on reads the player's progress, also without the main screen
// before it (a tool or test that starts on the game screen).
TEST(Restart, AProcessOpenedOnTheGameScreenShowsThePlayersProgress) {
    test_support::TempFolder temp{"upmerge-restart"};
    {
        auto first = newProcess(temp / "data", "Oyun_Ekrani");
        ASSERT_TRUE(first);
        first->prefs().setFloat("elmasrak", 2500);
        first->prefs().setFloat("rekorrak", 9000);
    }
    auto rt = newProcess(temp / "data", "Oyun_Ekrani");
    ASSERT_TRUE(rt);
    rt->frame(kDt);
    const json labels = game::stateSummary(*rt)["labels"];
    EXPECT_EQ(labels["elmastext"], "2.500");
    EXPECT_EQ(labels["rekortext"], "9.000");
}

}  // namespace
