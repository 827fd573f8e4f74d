// The main screen's load of progress and switches, and the music hold and restore.
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/storage.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/keys.h"

namespace {

void storeIntIfMissing(engine::KeyValueStore& store, const IntKey& key) {
    if (!store.has(key.name)) store.setInt(key.name, key.fallback);
}

void storeFloatIfMissing(engine::KeyValueStore& store, const FloatKey& key) {
    if (!store.has(key.name)) store.setFloat(key.name, key.fallback);
}

float floatOr(const engine::KeyValueStore& store, const FloatKey& key) {
    return keys::read(store, key);
}

}  // namespace

bool AS_Yonetim::firstRunReset(engine::KeyValueStore& store, const engine::DataFolder& folder,
                               engine::Log* log) {
    if (store.has(keys::ilkoyun.name)) return false;
    // A store rebuilt from a damaged one may have lost the key with the rest: the player has
    // played, and their board and settings stay. Marked, so the next start knows it too.
    if (store.recovered()) {
        store.setInt(keys::ilkoyun.name, 1);
        if (log)
            log->info("settings store: taken over from a damaged one, so this is no first run");
        return false;
    }
    // The file goes first: a board left from an earlier install must not be resumed later.
    std::error_code ec;
    std::filesystem::path file = folder.file("player.bin");
    if (std::filesystem::exists(file, ec) && !std::filesystem::remove(file, ec) && log)
        log->info("first run: cannot delete " + file.string() + " (" + ec.message() + ")");
    // The switches are the player's settings, not progress: a sound switched off before the first
    // game stays off, and so do the display switches and the window's place. They are put back as
    // stored, whatever their value.
    std::vector<std::pair<std::string, engine::PrefValue>> kept;
    for (const char* key : {keys::musiconoff.name, keys::soundonoff.name, keys::reducedmotion.name,
                            keys::fullscreen.name, keys::windowx.name, keys::windowy.name,
                            keys::windoww.name, keys::windowh.name})
        if (auto it = store.all().find(key); it != store.all().end()) kept.emplace_back(*it);
    store.deleteAll();
    for (const auto& [key, value] : kept) store.setValue(key, value);
    return true;
}

void AS_Yonetim::loadProgress(engine::KeyValueStore& store) {
    store.setString(keys::ekran.name, keys::kAnaEkran);
    loadProgressFields(store);
}

void AS_Yonetim::loadProgressFields(engine::KeyValueStore& store) {
    puanrak = keys::kpuanrak.fallback;
    storeFloatIfMissing(store, keys::kpuanrak);
    uebsayi = keys::kuebsayi.fallback;
    storeFloatIfMissing(store, keys::kuebsayi);
    goversayi = keys::goversayi.fallback;
    storeIntIfMissing(store, keys::goversayi);

    rekorrak = floatOr(store, keys::rekorrak);
    elmasrak = floatOr(store, keys::elmasrak);

    bloksayiBas = keys::bloksayibas.fallback;
    bloksayiSon = keys::bloksayison.fallback;
    storeIntIfMissing(store, keys::bloksayibas);
    storeIntIfMissing(store, keys::bloksayison);

    if (hasSavedGame(store)) {
        puanrak = keys::readSaved(store, keys::kpuanrak);
        uebsayi = keys::readSaved(store, keys::kuebsayi);
    }
}

void AS_Yonetim::readSwitches(engine::KeyValueStore& store) {
    musicOnOff = keys::readSwitch(store, keys::musiconoff);
    soundOnOff = keys::readSwitch(store, keys::soundonoff);
}

void AS_Yonetim::loadStoredProgress(engine::KeyValueStore& store) {
    loadProgressFields(store);
    musicRestore(store);
    readSwitches(store);
}

void AS_Yonetim::loadAtMainScreen(engine::KeyValueStore& store, const engine::DataFolder& folder,
                                  engine::Log* log) {
    firstRunReset(store, folder, log);
    store.setString(keys::ekran.name, keys::kAnaEkran);
    loadStoredProgress(store);
}

// The store is not written: the stored switch is the player's, and a hold that never meets its
// restore (the app ends with the panel open) must not leave the music off for good.
void AS_Yonetim::musicHold(engine::KeyValueStore& /*store*/) {
    if (musicOnOff != 1) return;
    musicOnOff = 0;
    muzikdurdubool = true;
}

void AS_Yonetim::musicRestore(engine::KeyValueStore& store) {
    if (!muzikdurdubool) return;
    musicOnOff = 1;
    store.setInt(keys::musiconoff.name, 1);
    muzikdurdubool = false;
}
