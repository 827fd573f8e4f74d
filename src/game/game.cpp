#include "game/game.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/behaviour.h"
#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/desktop/display_settings.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/gamescreen/PanelGameOver.h"
#include "game/mainscreen/AS_Buttons.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/mainscreen/bgMusic.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/keys.h"
#include "game/persistence/save_unit.h"
#include "game/rewards/GPlayGames.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/game_screen.h"
#include "game/scenes/howtoplay.h"
#include "game/scenes/main_screen.h"
#include "game/summary/summary.h"
#include "game/tutorial/htpYonetim.h"
#include "game/values/ladder_lists.h"
#include "game/values/sounds.h"

namespace game {

namespace {

// One row per screen: everything a screen adds to the game. A new screen is a new row.
struct ScreenRow {
    const char* scene;
    const char* what;  // for the command line's help
    engine::SceneBuilder build;
    // Back to a fresh process's values: the statics of every class the screen holds.
    void (*resetStatics)();
    // The screen's own part of the driver's state, while it is loaded, and the names of the
    // top-level fields it writes.
    void (*summarise)(StateWriter& out, engine::Runtime& rt);
    std::vector<const char*> fields;
};

void resetMainScreenStatics() {
    AS_Buttons::resetStatics();
}

void resetGameScreenStatics() {
    OyunYonet::resetStatics();
    KoordKontrol::resetStatics();
    PanelGameOver::resetStatics();
}

// A screen whose part is built as a JSON value: its fields written as they stand.
template <void (*summarise)(nlohmann::json&, engine::Runtime&)>
void asFields(StateWriter& out, engine::Runtime& rt) {
    nlohmann::json state = nlohmann::json::object();
    summarise(state, rt);
    out.fields(state);
}

// The tutorial's column presses and buttons keep no statics of their own: the manager's are all.
void resetTutorialStatics() {
    htpYonetim::resetStatics();
}

const ScreenRow kScreens[] = {
    // Labels, buttons and panels of every screen are in the common summary.
    {"Ana_Ekran",
     "the main screen (the first)",
     buildMainScreen,
     resetMainScreenStatics,
     nullptr,
     {}},
    {"Oyun_Ekrani",
     "the game screen",
     buildGameScreen,
     resetGameScreenStatics,
     writeBoardState,
     {"board", "current", "next", "thrown", "touch"}},
    {"howtoplay",
     "the how-to-play tutorial",
     buildHowToPlay,
     resetTutorialStatics,
     writeTutorialState,
     {"tutorial"}},
    // The engine's own test scene: no statics, never opened by the game.
    {"demo",
     "the engine's test scene",
     buildDemoScene,
     nullptr,
     asFields<summariseDemoScene>,
     {"demo"}},
};

// The fields of every screen's state, besides those of the screen's own row.
constexpr const char* kCommonFields[] = {"progress", "panels", "buttons",
                                         "labels",   "music",  "games"};

// What no single screen owns: the progress and switches every screen shares (hosted by the main
// screen's manager, read before any screen), the board image of the last save or load, and the
// music player and games-service controller both screens carry.
void resetSharedStatics() {
    AS_Yonetim::resetStatics();
    VeriKumesi::resetStatics();
    bgMusic::resetStatics();
    GPlayGames::resetStatics();
}

// The start of a process, before its first screen is built: every static as in a fresh process,
// the ladder lists built, and the stored progress loaded, so whichever screen opens first finds
// the player's diamonds, best score and switches rather than a new player's.
void startProcess(engine::Runtime& runtime) {
    resetSharedStatics();
    for (const ScreenRow& row : kScreens)
        if (row.resetStatics) row.resetStatics();
    ladder::buildLists();
    // A save that a stop cut short is finished or dropped before anything reads the board.
    SaveUnit::finishInterrupted(runtime.prefs(), runtime.data(), runtime.log());
    AS_Yonetim::loadStoredProgress(runtime.prefs());
    display_settings::load(runtime);
}

}  // namespace

void registerGame(engine::Runtime& runtime) {
    for (const ScreenRow& row : kScreens) runtime.registerScene(row.scene, row.build);
    for (const auto& c : kSoundClips)
        runtime.audio().registerClip(std::string(c.name), c.seconds, c.music);
    runtime.setProcessStart([&runtime] { startProcess(runtime); });
}

std::string firstScene() {
    return keys::kAnaEkran;
}

std::vector<std::pair<std::string, std::string>> sceneList() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ScreenRow& row : kScreens) out.emplace_back(row.scene, row.what);
    return out;
}

void writeState(StateWriter& out, engine::Runtime& runtime, SceneIndex& index) {
    // The index serves only the common fields: an answer without them need not check it.
    if (std::any_of(std::begin(kCommonFields), std::end(kCommonFields),
                    [&](const char* f) { return out.wants(f); }))
        index.update(runtime);
    writeScreenState(out, index);
    writeMusicState(out, index);
    writeGamesState(out, runtime, index);
    // A screen's part is built only for an answer that wants one of its fields.
    for (const ScreenRow& row : kScreens)
        if (row.summarise && runtime.isLoaded(row.scene) &&
            std::any_of(row.fields.begin(), row.fields.end(),
                        [&](const char* f) { return out.wants(f); }))
            row.summarise(out, runtime);
}

std::vector<std::string> stateFields() {
    std::vector<std::string> out(std::begin(kCommonFields), std::end(kCommonFields));
    for (const ScreenRow& row : kScreens)
        out.insert(out.end(), row.fields.begin(), row.fields.end());
    return out;
}

nlohmann::json stateSummary(engine::Runtime& runtime) {
    SceneIndex index;
    StateWriter out;
    out.start();
    writeState(out, runtime, index);
    std::string text;
    out.finish(text);
    return nlohmann::json::parse(text);
}

}  // namespace game
