// Payments in diamonds on the game screen: the no-diamonds panel that a short balance opens, the
// next-block preview and the revive for diamonds.
#include <algorithm>
#include <string>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/gamescreen/PanelGameOver.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/mainscreen/sound_effects.h"
#include "game/persistence/keys.h"

namespace {

// What the player was short of: the price of what they tried to buy, and how much is missing.
void showPriceShort(engine::Object& panel, OE_Butonlar::NoDiamondCaller caller) {
    engine::Object* line = panel.find("noDiaNeedText");
    if (!line || !line->text()) return;
    using Caller = OE_Butonlar::NoDiamondCaller;
    const float price = caller == Caller::Smash      ? board::kSmashPrice
                        : caller == Caller::ShowNext ? board::kPreviewPrice
                                                     : PanelGameOver::revElmasSayi;
    const char* what = caller == Caller::Smash      ? "A smash"
                       : caller == Caller::ShowNext ? "NEXT"
                                                    : "A revive";
    const float missing = std::max(0.0f, price - AS_Yonetim::elmasrak);
    line->text()->text = std::string(what) + " costs " + KoordKontrol::plainText(price) + ": " +
                         KoordKontrol::plainText(missing) + " more needed";
}

}  // namespace

void OE_Butonlar::VNoDiamond(engine::Runtime& rt, NoDiamondCaller caller) {
    OyunYonet* oy = OyunYonet::instance;
    KoordKontrol* kk = KoordKontrol::instance;
    if (!oy || !kk) return;
    // The smash button switched the board off before it looked at the balance.
    if (caller != NoDiamondCaller::Smash) kk->setBoardTouch(false);
    if (!oy->panelNoDiamond) {
        // No panel to explain it: hand the board back rather than leave it untouchable.
        game::playEffect(kk->aSource, kk->noDiamondSes, 0.6f);
        if (caller != NoDiamondCaller::Revive) kk->VColliderPanelEnableKontrol();
        return;
    }
    // The revive's game-over panel waits underneath, still the last open panel.
    if (caller == NoDiamondCaller::Revive) OyunYonet::show(oy->panelGameOver, false);
    AS_Yonetim::showDiamonds(rt);
    showPriceShort(*oy->panelNoDiamond, caller);
    OyunYonet::show(oy->panelNoDiamond, true);
    game::playEffect(kk->aSource, kk->noDiamondSes, 0.6f);
    AS_Yonetim::musicHold(rt.prefs());
    if (caller != NoDiamondCaller::Revive) VOeButonlarPasif();
}

void OE_Butonlar::VButPanelNoDiaClose() {
    OyunYonet* oy = OyunYonet::instance;
    if (!oy) return;
    OyunYonet::show(oy->panelNoDiamond, false);
    VSonPaneleDon();
}

void OE_Butonlar::VButShowNextBlockGEM() {
    OyunYonet* oy = OyunYonet::instance;
    if (!oy) return;
    if (!AS_Yonetim::spendDiamonds(rt(), board::kPreviewPrice)) {
        VNoDiamond(rt(), NoDiamondCaller::ShowNext);
        return;
    }
    // On for every next block until a new game: the spawner shows it from now on.
    AS_Yonetim::shownextblock = 1;
    rt().prefs().setInt(keys::shownextblock.name, 1);
    OyunYonet::show(KoordKontrol::sonrakiblokumuz, true);
    OyunYonet::show(oy->showNextGemB, false);
    OyunYonet::show(oy->showNextAdsB, false);
}

void OE_Butonlar::VButReviveElmas() {
    OyunYonet* oy = OyunYonet::instance;
    KoordKontrol* kk = KoordKontrol::instance;
    if (!oy || !kk) return;
    if (!AS_Yonetim::spendDiamonds(rt(), PanelGameOver::revElmasSayi)) {
        VNoDiamond(rt(), NoDiamondCaller::Revive);
        return;
    }
    OyunYonet::show(oy->panelGameOver, false);
    OyunYonet::sonAcikPanelAcik = false;
    AS_Yonetim::musicRestore(rt().prefs());
    kk->VRevive3blok();
}
