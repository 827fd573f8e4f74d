// The game screen's manager: its statics, the screen's creation (pool, ladder, restore of a saved
// game, labels), the back key and the two reward fly-ins, and the app's lifecycle events.
#include "game/gamescreen/OyunYonet.h"

#include <algorithm>
#include <string>

#include "engine/fresh_statics.h"
#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/block_parts.h"
#include "game/board/placement.h"
#include "game/gamescreen/KisaMesaj.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/keys.h"
#include "game/values/ladder.h"
#include "game/values/ladder_lists.h"
#include "game/values/number_display.h"

OyunYonet* OyunYonet::instance = nullptr;
std::vector<OyunYonet::Ref> OyunYonet::disardaBloklarList;
std::vector<OyunYonet::Ref> OyunYonet::oyundaBloklarList;
OyunYonet::Ref OyunYonet::disardaParent;
engine::Vec3 OyunYonet::disardaPos;
engine::Vec3 OyunYonet::disardaScale{1, 1, 1};
bool OyunYonet::claimanimoynatbool = false;
engine::Vec3 OyunYonet::claimAnimPos;
engine::Vec3 OyunYonet::claimAnimScale{1, 1, 1};
float OyunYonet::claimrak = 10;
std::string OyunYonet::odulturu;
OyunYonet::Ref OyunYonet::sonAcikPanel;
bool OyunYonet::sonAcikPanelAcik = false;
bool OyunYonet::odul100animoynat = false;
std::string OyunYonet::goverAnaAgain = "again";
std::vector<std::string>& OyunYonet::blokTagList = ladder::lists().tags;
std::vector<float>& OyunYonet::blokSayiList = ladder::lists().numbers;
std::vector<std::string>& OyunYonet::blokTextList = ladder::lists().texts;
std::vector<engine::Color>& OyunYonet::blokRenkList = ladder::lists().colours;

const engine::FreshStatics<OyunYonet> kFresh;  // the values just defined

void OyunYonet::buildLadder() {
    ladder::buildLists();
}

void OyunYonet::clearLadder() {
    ladder::clearLists();
}

void OyunYonet::show(const Ref& object, bool shown) {
    if (engine::Object* o = object.get()) o->setActive(shown);
}

bool OyunYonet::shown(const Ref& object) {
    engine::Object* o = object.get();
    return o && o->activeInHierarchy();
}

namespace {

constexpr float kClaimLandY = 600;
constexpr float kOdul100LandY = 613;

void setLabel(const OyunYonet::Ref& holder, const std::string& text) {
    if (engine::Object* o = holder.get())
        if (engine::Text* t = o->label()) t->text = text;
}

// Starts the first clip of an object's animator unless it is already running.
void playIfIdle(engine::Object& o) {
    if (engine::Animator* a = o.animator(); a && !a->clips.empty())
        a->playIfIdle(a->clips.front().name);
}

}  // namespace

OyunYonet::~OyunYonet() {
    if (instance == this) instance = nullptr;
}

void OyunYonet::awake() {
    engine::KeyValueStore& store = rt().prefs();
    engine::Log& log = rt().log();

    disardaBloklarList = {};
    oyundaBloklarList = {};
    for (const Ref& b : kopBloklarList) disardaBloklarList.push_back(b);
    if (engine::Object* first = kopBloklarList.empty() ? nullptr : kopBloklarList.front().get()) {
        disardaParent = first->parent();
        disardaPos = first->localPosition;
        disardaScale = first->localScale;
    } else {
        log.once("screen.no-blocks", "game screen: no block objects; the board cannot play");
    }
    instance = this;
    store.setString(keys::ekran.name, keys::kOyunEkrani);
    if (!store.has(keys::ilkoyun.name)) store.setInt(keys::ilkoyun.name, 1);
    claimanimoynatbool = false;
    claimrak = 10;
    buildLadder();

    // Also starts a new game without the next-block preview when there is no saved game.
    if (AS_Yonetim::restoreSavedGameFields(store)) {
        const bool fromFile = SaveSystem::LoadPlayer(rt().data(), log);
        restoreBoard(fromFile);
    }

    setLabel(puantext, numberDisplay(AS_Yonetim::puanrak));
    // A resumed game already past the best raises the best itself, not only its label: its
    // game over must store it even when no merge comes first. The stored best stays as it is,
    // so that game over still sees the game beat it.
    AS_Yonetim::rekorrak = std::max(AS_Yonetim::puanrak, AS_Yonetim::rekorrak);
    rnSayi = numberDisplay(AS_Yonetim::rekorrak);
    setLabel(rekortext, rnSayi);
    setLabel(elmastext, numberDisplay(AS_Yonetim::elmasrak));
    if (!AS_Yonetim::hasSavedGame(store)) AS_Yonetim::shownextblock = 0;
    sonAcikPanelAcik = false;
    AS_Yonetim::musicRestore(store);
    if (engine::Object* o = odul100Anim.get()) {
        adodulPos = o->worldPosition();
        adodulScale = o->localScale;
    }
    odul100animoynat = false;
}

void OyunYonet::restoreBoard(bool fromFile) {
    engine::Log& log = rt().log();
    // A block between cells never merges and a gap under a block is never filled: such a board
    // cannot be played, so the game starts on an empty one (the saved numbers still count) and
    // the file is kept aside for a look.
    const std::string fault = board::placementFault(VeriKumesi::kBlokXList, VeriKumesi::kBlokYList);
    if (!fault.empty()) {
        if (fromFile)
            SaveSystem::keepRejected(rt().data(), fault + "; starting an empty board", log);
        else
            log.info("saved board not placed: " + fault + "; starting an empty board");
        VeriKumesi::resetStatics();
        return;
    }
    const auto& tags = VeriKumesi::kBlokTagList;
    const size_t n =
        std::min({tags.size(), VeriKumesi::kBlokXList.size(), VeriKumesi::kBlokYList.size()});
    for (size_t i = 0; i < n; ++i) {
        if (i >= kopBloklarList.size()) {
            log.once("screen.restore-too-many",
                     "game screen: the saved board has " + std::to_string(n) +
                         " blocks, more than the screen's " +
                         std::to_string(kopBloklarList.size()) + "; the rest are dropped");
            return;
        }
        const int step = ladder::stepOfTag(tags[i], &log);
        engine::Object* b = kopBloklarList[i].get();
        if (!b || step == ladder::kNoStep) continue;
        block_parts::dress(*b, step, &log);
        if (b->touchArea()) b->touchArea()->enabled = false;
        if (engine::Object* area = oyunalani.get()) b->setParent(area);
        b->localPosition = {VeriKumesi::kBlokXList[i], VeriKumesi::kBlokYList[i], 0};
        oyundaBloklarList.push_back(kopBloklarList[i]);
        auto it =
            std::find(disardaBloklarList.begin(), disardaBloklarList.end(), kopBloklarList[i]);
        if (it != disardaBloklarList.end()) disardaBloklarList.erase(it);
    }
}

bool OyunYonet::gameOverShown() {
    // Also under its confirmation or the no-diamonds panel: a pause recorded there would
    // replace the game-over panel as the one those panels bring back.
    return KoordKontrol::gameoverbool || shown(panelGameOver) || shown(panelGoverAgainSure);
}

void OyunYonet::update() {
    // A held back key repeats this every frame; once the game is over it does nothing.
    if (rt().input().keyHeld("escape") && panelPause && !gameOverShown()) {
        if (engine::Object* area = oyunalani.get(); area && area->touchArea())
            area->touchArea()->enabled = false;
        show(panelPause, true);
        sonAcikPanel = panelPause;
        sonAcikPanelAcik = true;
        VButonlarPasif();
    }

    if (claimanimoynatbool) {
        if (engine::Object* o = claimAnimGo.get()) {
            o->setActive(true);
            playIfIdle(*o);
            if (o->localPosition.y > kClaimLandY) {
                o->setActive(false);
                o->setWorldPosition(claimAnimPos);
                o->localScale = claimAnimScale;
                AS_Yonetim::addDiamonds(rt(), claimrak);
                claimanimoynatbool = false;
                // Granted, so saved with the board it was earned on: a later stop can neither
                // take the milestone back nor let it be earned and granted a second time.
                if (KoordKontrol::instance) KoordKontrol::instance->VBlokYerKaydet();
            }
        }
    }

    if (odul100animoynat) {
        if (engine::Object* o = odul100Anim.get()) {
            o->setActive(true);
            if (o->localPosition.y > kOdul100LandY) {
                o->setActive(false);
                o->setWorldPosition(adodulPos);
                o->localScale = adodulScale;
                odul100animoynat = false;
                AS_Yonetim::showDiamonds(rt());
            }
        }
    }
}

// --- App lifecycle: leaving the app saves the board, unless the game is over on screen, in
// which case the saved game is dropped; coming back marks it as there again.

bool OyunYonet::onGameScreen() {
    return rt().prefs().getString(keys::ekran.name) == keys::kOyunEkrani;
}

void OyunYonet::leaving() {
    if (!onGameScreen()) return;
    // The game-over panel may be hidden under the revive's no-diamonds panel or an ad: the game
    // is over all the same, and saving it would count it again at the next start.
    if (gameOverShown())
        rt().prefs().setInt(keys::kayitlioyun.name, 0);
    else if (KoordKontrol::instance)
        KoordKontrol::instance->VBlokYerKaydet();
}

void OyunYonet::returning() {
    if (onGameScreen()) rt().prefs().setInt(keys::kayitlioyun.name, 1);
}

void OyunYonet::onAppQuit() {
    leaving();
}

void OyunYonet::onAppFocus(bool focused) {
    if (focused)
        returning();
    else
        leaving();
}

void OyunYonet::onAppPause(bool paused) {
    if (paused)
        leaving();
    else
        returning();
}

void OyunYonet::VButonlarPasif() {
    setButtonsInteractable(false);
}

void OyunYonet::setButtonsInteractable(bool interactable) {
    OyunYonet* m = instance;
    if (!m) return;
    for (const Ref* b :
         {&m->patlatB, &m->ad100B, &m->statsB, &m->pauseB, &m->showNextGemB, &m->showNextAdsB})
        if (engine::Object* o = b->get(); o && o->button())
            o->button()->interactable = interactable;
}

void OyunYonet::VKisaMesaj(const std::string& text) {
    if (engine::Object* o = kisaMesaj.get())
        if (auto* m = o->behaviour<KisaMesaj>()) m->goster(text);
}
