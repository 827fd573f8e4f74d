#pragma once
// The game on a real data folder (SQLite store and board file), as the app runs it: for tests
// that stop the process in the middle of a save and start it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/digest.h"
#include "game/board/KoordKontrol.h"
#include "game/board/block_parts.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/keys.h"
#include "game/values/ladder.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace game_process {

inline constexpr float kDt = 1.0f / 60.0f;

// A process of the game on `dir`, started on `scene`; null (with a test failure) if it cannot.
inline std::unique_ptr<engine::Runtime> start(const std::filesystem::path& dir,
                                              const std::string& scene) {
    test_support::GameProcess process;
    process.options.runtime.data = engine::DataFolder(dir);
    std::string error;
    if (!process.start(scene, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return std::move(process.rt);
}

// Puts a pool block on the board of the running game screen, as a restored board would be.
inline void place(const std::string& tag, float x, float y) {
    auto& pool = OyunYonet::disardaBloklarList;
    ASSERT_FALSE(pool.empty());
    engine::ObjectRef ref = pool.front();
    pool.erase(pool.begin());
    engine::Object* b = ref.get();
    block_parts::dress(*b, ladder::stepOfTag(tag));
    b->setParent(OyunYonet::instance->oyunalani.get());
    b->setActive(true);
    b->localPosition = {x, y, 0};
    OyunYonet::oyundaBloklarList.push_back(ref);
}

// The game screen on `dir` after its first frame, with one save made of a 2 in the lowest row's
// left cell and a score of 100; null (with a test failure) if it cannot start.
inline std::unique_ptr<engine::Runtime> startWithASave(const std::filesystem::path& dir) {
    auto rt = start(dir, "Oyun_Ekrani");
    if (!rt) return nullptr;
    rt->frame(kDt);
    place("obl_2", 0, 372);
    AS_Yonetim::puanrak = 100;
    KoordKontrol::instance->VBlokYerKaydet();
    return rt;
}

// What a restarted process finds of the last save: the board file and the keys that go with it.
struct SavedPair {
    bool decodes = false;
    bool digestMatches = false;
    std::vector<std::string> tags;
    float kpuanrak = 0, kuebsayi = 0;
    int kayitlioyun = 0;
    bool tempLeft = false;
    std::vector<std::string> log;
};

// Starts a process on `dir` the way the app does (which finishes or drops a stopped save) on a
// screen that saves nothing itself, and reads the pair.
inline SavedPair reopen(const std::filesystem::path& dir) {
    SavedPair p;
    auto rt = start(dir, "demo");
    if (!rt) return p;
    const auto bytes = test_support::readBytes(dir / SaveSystem::kFileName);
    SavedBoard board;
    p.decodes = SaveSystem::decode(bytes, board).empty();
    p.tags = board.tags;
    engine::KeyValueStore& store = rt->prefs();
    p.digestMatches = store.getString(keys::kayitozeti.name) == engine::digestOf(bytes);
    p.kpuanrak = store.getFloat(keys::kpuanrak.name);
    p.kuebsayi = store.getFloat(keys::kuebsayi.name);
    p.kayitlioyun = store.getInt(keys::kayitlioyun.name);
    p.tempLeft = std::filesystem::exists(std::filesystem::symlink_status(dir / "player.bin.tmp"));
    p.log = rt->log().drain();
    return p;
}

}  // namespace game_process
