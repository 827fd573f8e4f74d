// A process started again in place (the driver's "restart", a test's restart) must be exactly a
// fresh process: every class's statics and the driver's summary equal those of a new process on
// the same data folder. A class whose statics the screen table forgets to reset shows up here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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
#include "game/tutorial/htpYonetim.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

// A static as a value a comparison can read: objects by name, pointers by whether they are set.
json value(const engine::ObjectRef& r) {
    return r ? json(r->name()) : json(nullptr);
}

json value(const std::vector<engine::ObjectRef>& list) {
    json out = json::array();
    for (const auto& r : list) out.push_back(value(r));
    return out;
}

json value(const engine::Vec3& v) {
    return {v.x, v.y, v.z};
}

template <class T>
json value(T* const& pointer) {
    return pointer != nullptr;
}

template <class T>
json value(const T& plain) {
    return plain;
}

// One class's statics, walked by the same list its reset walks.
template <class Owner>
json walked() {
    json out = json::object();
    Owner::forEachStatic([&](const char* name, const auto& member) { out[name] = value(member); });
    return out;
}

// Every process-wide static of the game, as values a comparison can read.
json statics() {
    json s;
    s["AS_Yonetim"] = walked<AS_Yonetim>();
    s["SaveUnit"] = {{"fileOps", SaveUnit::fileOps == &engine::FileOps::posix()}};
    s["OyunYonet"] = walked<OyunYonet>();
    s["ladder"] = {{"blokTagList", OyunYonet::blokTagList},
                   {"blokSayiList", OyunYonet::blokSayiList},
                   {"blokTextList", OyunYonet::blokTextList},
                   {"blokRenkList", OyunYonet::blokRenkList.size()}};
    s["KoordKontrol"] = walked<KoordKontrol>();
    s["VeriKumesi"] = walked<VeriKumesi>();
    s["GPlayGames"] = walked<GPlayGames>();
    s["PanelGameOver"] = walked<PanelGameOver>();
    s["htpYonetim"] = walked<htpYonetim>();
    s["AS_Buttons"] = walked<AS_Buttons>();
    s["bgMusic"] = walked<bgMusic>();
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

// The comparison above sees only the statics the classes' walks name, and the reset restores only
// those: a static declared in a game header but left out of its class's walk would keep a played
// value through a restart unseen. Reference statics are aliases of state kept elsewhere.
TEST(Restart, EveryStaticTheGameDeclaresIsWalked) {
    const json compared = statics();
    std::set<std::string> walkedNames;
    for (const auto& [owner, fields] : compared.items())
        for (const auto& [name, unused] : fields.items()) walkedNames.insert(owner + "::" + name);

    const std::regex comment("//.*");
    const std::regex owner(R"(^\s*(?:class|struct)\s+(\w+)[^;]*$)");
    const std::regex member(R"(^\s*static\s+(?!constexpr\b|const\b|inline\b)([^;(]*);)");
    const std::regex lastName(R"(([*&]?)\s*(\w+)\s*$)");
    std::set<std::string> declared;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(UPMERGE_SOURCE_DIR) / "src" / "game")) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::string line, cls;
        std::smatch m;
        while (std::getline(in, line)) {
            line = std::regex_replace(line, comment, "");
            if (std::regex_search(line, m, owner)) cls = m[1];
            if (!std::regex_search(line, m, member)) continue;
            std::stringstream declarators(m[1].str());
            for (std::string piece; std::getline(declarators, piece, ',');) {
                std::smatch name;
                if (std::regex_search(piece, name, lastName) && name[1] != "&")
                    declared.insert(cls + "::" + name[2].str());
            }
        }
    }
    ASSERT_GT(declared.size(), 40u);  // the scan found the statics at all
    for (const std::string& name : declared)
        EXPECT_TRUE(walkedNames.count(name)) << name << " is in no class's forEachStatic";
}

}  // namespace
