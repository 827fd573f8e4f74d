// The end of a chain: game over, the line under the field, the milestone panel of a new highest
// block, and the lock and unlock of the game-screen buttons.
#include <algorithm>
#include <limits>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/block_parts.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/gamescreen/PanelGameOver.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/mainscreen/sound_effects.h"
#include "game/persistence/keys.h"
#include "game/values/ladder.h"

namespace {

// The lowest row, the game-over row.
constexpr float kEnAltSira = board::kLowestRowY;

// "inf": the float nearest to 10^12, which is the threshold itself.
constexpr float kSonBlok = ladder::kSteps[ladder::kLastStep].number;

void show(const engine::ObjectRef& o, bool shown) {
    OyunYonet::show(o, shown);
}

void setLabel(const engine::ObjectRef& holder, const std::string& text) {
    if (engine::Object* o = holder.get())
        if (engine::Text* t = o->label()) t->text = text;
}

void paintStep(const engine::ObjectRef& image, const engine::ObjectRef& label, int step) {
    if (engine::Object* o = image.get(); o && o->image())
        o->image()->color = ladder::paintColor(ladder::colorAt(step));
    setLabel(label, ladder::textAt(step));
}

// Diamonds for a new highest block, by its ladder steps (first to last, both included).
struct MilestoneReward {
    int first, last;
    float diamonds;
};

constexpr MilestoneReward kMilestoneRewards[] = {
    {9, 9, 10},     // 1024
    {10, 10, 20},   // 2048
    {11, 11, 40},   // 4096
    {12, 17, 50},   // 8192 to "256k"
    {18, 19, 100},  // "512k", "1m"
    {20, 27, 200},  // "2m" to "256m"
    {28, 37, 300},  // "512m" to "256b"
    {38, 38, 500},  // "512b"
};
static_assert(kMilestoneRewards[0].first == ladder::kMilestoneStep);

// A step no row holds keeps the reward as it was.
float milestoneReward(int step, float fallback) {
    for (const MilestoneReward& row : kMilestoneRewards)
        if (step >= row.first && step <= row.last) return row.diamonds;
    return fallback;
}

bool onBoard(const engine::ObjectRef& block) {
    const auto& list = OyunYonet::oyundaBloklarList;
    return block && std::find(list.begin(), list.end(), block) != list.end();
}

}  // namespace

void KoordKontrol::VGameOverKontrol() {
    // A thrown block that a merge took off the board is parked, wherever the pool lies.
    if (onBoard(yeniBlok) && yeniBlok->localPosition.y == kEnAltSira) gameoverbool = true;
    if (gameoverbool) {
        VGameOverGoster();
        return;
    }
    VAltCizgiRengi();
    // Compared with the highest block before this chain; it is raised only afterwards.
    if (donusEBBlokSayi >= ladder::kMilestoneNumber && donusEBBlokSayi > AS_Yonetim::uebsayi)
        VPanellerKontrol();
    VColliderPanelEnableKontrol();
    if (donusEBBlokSayi > AS_Yonetim::uebsayi) AS_Yonetim::uebsayi = donusEBBlokSayi;
}

void KoordKontrol::VGameOverGoster() {
    engine::KeyValueStore& store = rt().prefs();
    OyunYonet* oy = OyunYonet::instance;
    // A pause opened while the losing block flew gives way: the game-over panel owns the
    // screen from now on, and no Home or restart of the lost game is left under it.
    closePauseUnderGameOver();
    if (oy) show(oy->panelGameOver, true);

    // Against the best of the previous game over: the live best already follows the score.
    float storedBest = keys::read(store, keys::rekorrak);
    if (AS_Yonetim::puanrak > storedBest) {
        show(hiScoreAnim, true);
        if (reportBest) reportBest(rt(), AS_Yonetim::puanrak);
    } else {
        show(hiScoreAnim, false);
    }
    store.setFloat(keys::rekorrak.name, AS_Yonetim::rekorrak);
    store.setFloat(keys::elmasrak.name, AS_Yonetim::elmasrak);
    AS_Yonetim::musicHold(store);
    if (oy) OyunYonet::sonAcikPanel = oy->panelGameOver;
    OyunYonet::sonAcikPanelAcik = true;
    VGoverSayiAyarla();
    VButonlarPasif();
    setBoardTouch(false);
    // Saved last, so the board, the count, the best and the mark that the game is over on
    // screen reach the store in one commit.
    VBlokYerKaydet();
}

void KoordKontrol::VGameOverAc() {
    // The game ended in an earlier process: the same panel at the same price, without counting
    // it, sounding it or reporting it again.
    OyunYonet* oy = OyunYonet::instance;
    gameoverbool = true;
    closePauseUnderGameOver();
    if (oy) show(oy->panelGameOver, true);
    show(hiScoreAnim, false);
    AS_Yonetim::musicHold(rt().prefs());
    if (oy) OyunYonet::sonAcikPanel = oy->panelGameOver;
    OyunYonet::sonAcikPanelAcik = true;
    VReviveTeklifi();
    VButonlarPasif();
    setBoardTouch(false);
}

void KoordKontrol::closePauseUnderGameOver() {
    if (OyunYonet* oy = OyunYonet::instance) {
        show(oy->panelPause, false);
        show(oy->panelPaAgainSure, false);
    }
}

void KoordKontrol::VGoverSayiAyarla() {
    engine::KeyValueStore& store = rt().prefs();
    // A counter read from the store may already stand at the top: it stays there.
    if (AS_Yonetim::goversayi < std::numeric_limits<int32_t>::max()) AS_Yonetim::goversayi += 1;
    store.setInt(keys::goversayi.name, AS_Yonetim::goversayi);
    PanelGameOver* panel = VReviveTeklifi();

    engine::AudioSource* own = panel ? panel->object().audioSource() : nullptr;
    if (!(own && own->isPlaying()))
        game::playEffect(aSource, panel ? panel->gameOverSound : std::string("gameOverSound"),
                         1.0f);
}

float KoordKontrol::revivePrice(int32_t n) {
    if (n <= 1) return 100;
    if (n == 2) return 200;
    if (n == 3) return 500;
    if (n <= 10) return 1000;
    if (n >= 15) return 10000;  // 1000 × 2^(n − 11) passes 8000 from the 15th on
    return 1000.0f * static_cast<float>(1 << (n - 11));
}

PanelGameOver* KoordKontrol::VReviveTeklifi() {
    const int32_t n = AS_Yonetim::goversayi;
    const float price = revivePrice(n);
    PanelGameOver::revElmasSayi = price;

    PanelGameOver* panel = PanelGameOver::instance;
    if (panel) {
        if (n >= 4) {
            // The ad revive is withdrawn: one wide diamond button alone.
            show(panel->revElmasB, false);
            show(panel->revAdsB, false);
            show(panel->revElmasUzunB, true);
            setLabel(panel->revElmasUzunText, plainText(price));
        }
        if (n >= 11)
            for (const engine::ObjectRef* b : {&panel->homeB, &panel->againB})
                if (engine::Object* o = b->get()) o->localPosition.y = -150;
        setLabel(panel->revElmasText, plainText(price));
    }
    return panel;
}

void KoordKontrol::VAltCizgiRengi() {
    oyunAltiCizgiBolum = 1;
    oyunAltiCizgiEnaltY = board::kTopRowY;
    for (const Ref& b : OyunYonet::oyundaBloklarList) {
        if (!b) continue;
        float y = b->localPosition.y;
        if (y < oyunAltiCizgiEnaltY) {
            oyunAltiCizgiEnaltY = y;
            // Rows count from 1 at the top.
            oyunAltiCizgiBolum = (board::kTopRowY + board::kCell - y) / board::kCell;
        }
    }
    // Rows 1 and 2 stay dark red; from row 3 each row adds 60/255, full red in the lowest.
    float red = oyunAltiCizgiBolum > 2 ? (oyunAltiCizgiBolum - 2) * 60 / 255 : 40.0f / 255.0f;
    if (engine::Object* line = oyunAltiCizgi.get(); line && line->image())
        line->image()->color = {std::min(red, 1.0f), 0, 0, 1};
}

void KoordKontrol::VPanellerKontrol() {
    const float v = donusEBBlokSayi;
    OyunYonet* oy = OyunYonet::instance;
    if (v < kSonBlok) {
        if (aSource) aSource->stop();
        // Both waiting blocks are drawn afresh from the new range on this same frame.
        if (blokumuz) VDisariAl(blokumuz);
        if (sonrakiblokumuz) VDisariAl(sonrakiblokumuz);
        araBloklarList.clear();
        ilkblokuretim = false;
        yenibolusturanim = true;

        if (oy) show(oy->panelNewBlock, true);
        VButonlarPasif();
        setBoardTouch(false);
        if (oy)
            if (engine::Object* p = oy->newBlockPartS.get(); p && p->particles())
                p->particles()->play();
        game::playEffect(aSource, levelupSes, 0.6f);

        for (const Ref& b : OyunYonet::oyundaBloklarList)
            if (b) block_parts::setCrown(*b, false);
        if (crownBlok) block_parts::setCrown(*crownBlok, true);

        const int i = ladder::stepOfNumber(v, &rt().log());
        if (oy) {
            paintStep(oy->nbBeforeBlockI, oy->nbBeforeBlockText, i - 1);
            paintStep(oy->nbNowBlockI, oy->nbNowBlockText, i);
            paintStep(oy->nbNextBlockI, oy->nbNextBlockText, i + 1);
        }
        OyunYonet::claimrak = milestoneReward(i, OyunYonet::claimrak);
    } else {
        // The last block of the ladder ends the game instead of opening a panel.
        gameoverbool = true;
        VGameOverGoster();
    }
    if (oy) setLabel(oy->rewardText, "+" + plainText(OyunYonet::claimrak));
}

bool KoordKontrol::boardOwned() const {
    if (gameoverbool) return true;
    if (OyunYonet* oy = OyunYonet::instance) {
        for (const Ref* p : {&oy->panelNewBlock, &oy->panelBlockAdded, &oy->panelBlockEliminated,
                             &oy->panelBlockAdEl, &oy->panelTapToContinue, &oy->smasHText})
            if (OyunYonet::shown(*p)) return true;
        // A turn may end under a panel the player opened meanwhile (pause mid-flight): the
        // panel's close hands the board back, not the turn's end.
        for (const Ref* p : {&oy->panelPause, &oy->panelPaAgainSure, &oy->panelGoverAgainSure,
                             &oy->panelNoDiamond, &oy->panelGameOver})
            if (OyunYonet::shown(*p)) return true;
    }
    return false;
}

void KoordKontrol::VColliderPanelEnableKontrol() {
    if (!boardOwned()) setBoardTouch(true);
}

void KoordKontrol::VButonlarPasif() {
    OyunYonet::setButtonsInteractable(false);
}
void KoordKontrol::VButonlarAktif() {
    OyunYonet::setButtonsInteractable(true);
}
