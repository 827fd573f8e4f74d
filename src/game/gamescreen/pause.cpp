// Pause and resume, the restart and home confirmations of the pause panel and of the game-over
// panel, and the home of a running game.
#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/keys.h"
#include "game/persistence/save_unit.h"

namespace {

constexpr const char* kAgain = "again";
constexpr const char* kAna = "ana";

// The question the game-over confirmation asks, by what its Yes will do.
constexpr const char* kSoruAgain = "Start a new game?";
constexpr const char* kSoruAna = "Leave for the main menu?";

void show(const engine::ObjectRef& o, bool shown) {
    OyunYonet::show(o, shown);
}

void touch(bool on) {
    if (KoordKontrol* kk = KoordKontrol::instance) kk->setBoardTouch(on);
}

// Records a panel as the last open one: an overlay closing over it brings it back.
void record(const engine::ObjectRef& panel) {
    OyunYonet::sonAcikPanel = panel;
    OyunYonet::sonAcikPanelAcik = true;
}

void setQuestion(OyunYonet& oy, const char* question) {
    if (engine::Object* p = oy.panelGoverAgainSure.get())
        if (engine::Object* q = p->find("goverSureText"); q && q->label())
            q->label()->text = question;
}

}  // namespace

void OE_Butonlar::VButPause() {
    OyunYonet* oy = OyunYonet::instance;
    if (!oy) return;
    touch(false);
    show(oy->panelPause, true);
    record(oy->panelPause);
    VOeButonlarPasif();
}

void OE_Butonlar::VButPanelPauseClose() {
    OyunYonet* oy = OyunYonet::instance;
    if (!oy) return;
    show(oy->panelPause, false);
    OyunYonet::sonAcikPanelAcik = false;
    VOyunaDon();
}

void OE_Butonlar::VButPauseAgain() {
    OyunYonet* oy = OyunYonet::instance;
    if (!oy) return;
    OyunYonet::goverAnaAgain = kAgain;
    show(oy->panelPause, false);
    show(oy->panelPaAgainSure, true);
}

void OE_Butonlar::VButPaAgainNO() {
    OyunYonet* oy = OyunYonet::instance;
    if (!oy) return;
    show(oy->panelPaAgainSure, false);
    touch(false);
    show(oy->panelPause, true);
    record(oy->panelPause);
    VOeButonlarPasif();
}

void OE_Butonlar::VButAgainSureClose() {
    OyunYonet* oy = OyunYonet::instance;
    if (!oy) return;
    show(oy->panelPaAgainSure, false);
    VSonPaneleDon();
}

void OE_Butonlar::VButPaAgainYES() {
    VKayitliOyunuSilVeGit();
}

void OE_Butonlar::VButAnaSayfa() {
    // Saved first, so the next Play resumes this very board.
    if (KoordKontrol* kk = KoordKontrol::instance) kk->VBlokYerKaydet();
    rt().loadScene(keys::kAnaEkran);
}

void OE_Butonlar::VButGoverAgain() {
    OyunYonet* oy = OyunYonet::instance;
    if (!oy) return;
    OyunYonet::goverAnaAgain = kAgain;
    setQuestion(*oy, kSoruAgain);
    show(oy->panelGameOver, false);
    show(oy->panelGoverAgainSure, true);
}

void OE_Butonlar::VButGoverAnaSayfa() {
    OyunYonet* oy = OyunYonet::instance;
    if (!oy) return;
    OyunYonet::goverAnaAgain = kAna;
    setQuestion(*oy, kSoruAna);
    show(oy->panelGameOver, false);
    show(oy->panelGoverAgainSure, true);
}

void OE_Butonlar::VButGoAgainNO() {
    OyunYonet* oy = OyunYonet::instance;
    if (!oy) return;
    show(oy->panelGoverAgainSure, false);
    touch(false);
    show(oy->panelGameOver, true);  // shown again: its labels are filled anew
    record(oy->panelGameOver);
    VOeButonlarPasif();
}

void OE_Butonlar::VButGoAgainYES() {
    VKayitliOyunuSilVeGit();
}

void OE_Butonlar::VKayitliOyunuSilVeGit() {
    engine::KeyValueStore& store = rt().prefs();
    // The best goes into the store before the game it was reached in is dropped: otherwise a
    // best made in an abandoned game would be gone at the next start.
    VeriKumesi::kBlokXList.clear();
    VeriKumesi::kBlokYList.clear();
    VeriKumesi::kBlokTagList.clear();
    // The empty board and the cleared keys are one save, like every other: a stop between the
    // two must not leave the old game's numbers over an empty board.
    bool cleared = false;
    auto clear = [&store, &cleared] {
        store.setFloat(keys::rekorrak.name, AS_Yonetim::rekorrak);
        AS_Yonetim::clearSavedGameKeys(store);
        store.setInt(keys::goveracik.name, 0);
        cleared = true;
    };
    SaveUnit::save(store, rt().data(), rt().log(), clear);
    // A board file that cannot be written (a full disk) still restarts the game: the keys say
    // there is no saved game, so the old file is never read with them.
    if (!cleared) clear();
    rt().loadScene(OyunYonet::goverAnaAgain == kAna ? keys::kAnaEkran : keys::kOyunEkrani);
}

void OE_Butonlar::VSonPaneleDon() {
    if (OyunYonet::sonAcikPanelAcik) {
        // Back to the pause or game-over panel; the music stays held.
        show(OyunYonet::sonAcikPanel, true);
        touch(false);
        return;
    }
    AS_Yonetim::musicRestore(rt().prefs());
    VOyunaDon();
}
