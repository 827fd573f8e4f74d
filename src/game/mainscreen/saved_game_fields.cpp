// The saved game's fields in the key-value store: restored when the game screen is created,
// cleared by a restart.
#include "engine/prefs.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/keys.h"

bool AS_Yonetim::hasSavedGame(const engine::KeyValueStore& store) {
    return store.has(keys::kayitlioyun.name) && keys::read(store, keys::kayitlioyun) == 1;
}

bool AS_Yonetim::restoreSavedGameFields(const engine::KeyValueStore& store) {
    if (!hasSavedGame(store)) {
        shownextblock = 0;
        return false;
    }
    puanrak = keys::readSaved(store, keys::kpuanrak);
    uebsayi = keys::readSaved(store, keys::kuebsayi);
    elmasrak = keys::readSaved(store, keys::elmasrak);
    goversayi = keys::readSaved(store, keys::goversayi);
    shownextblock = keys::readSaved(store, keys::shownextblock);
    bloksayiBas = keys::readSaved(store, keys::bloksayibas);
    bloksayiSon = keys::readSaved(store, keys::bloksayison);
    return true;
}

void AS_Yonetim::clearSavedGameKeys(engine::KeyValueStore& store) {
    store.setInt(keys::kayitlioyun.name, 0);
    store.setFloat(keys::elmasrak.name, elmasrak);
    puanrak = 0.0f;
    store.setFloat(keys::kpuanrak.name, 0.0f);
    uebsayi = keys::kuebsayi.fallback;
    store.setFloat(keys::kuebsayi.name, keys::kuebsayi.fallback);
    // The spawner derives the range statics from uebsayi; only the keys start over here.
    store.setInt(keys::bloksayibas.name, keys::bloksayibas.fallback);
    store.setInt(keys::bloksayison.name, keys::bloksayison.fallback);
    shownextblock = 0;
    store.setInt(keys::shownextblock.name, 0);
    goversayi = 0;
    store.setInt(keys::goversayi.name, 0);
}
