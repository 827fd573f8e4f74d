// The board controller's statics, its creation and frame steps, and the operations every board
// file shares: the ladder conversions, the play area's touch, saving the board and parking blocks.
#include "game/board/KoordKontrol.h"

#include <algorithm>

#include "engine/fresh_statics.h"
#include "engine/runtime.h"
#include "game/board/block_parts.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/keys.h"
#include "game/persistence/save_unit.h"
#include "game/values/ladder.h"

KoordKontrol* KoordKontrol::instance = nullptr;
KoordKontrol::Ref KoordKontrol::blokumuz;
KoordKontrol::Ref KoordKontrol::sonrakiblokumuz;
bool KoordKontrol::gameoverbool = false;
bool KoordKontrol::patlatilabilirbool = false;
KoordKontrol::Ref KoordKontrol::patlatilacakBlok;
bool KoordKontrol::patlatbasla = false;
float KoordKontrol::yokedileceksayi = 0;

const engine::FreshStatics<KoordKontrol> kFresh;  // the values just defined

KoordKontrol::~KoordKontrol() {
    if (instance == this) instance = nullptr;
}

void KoordKontrol::awake() {
    instance = this;
    araBloklarList.clear();
    rt().prefs().setString(keys::ekran.name, keys::kOyunEkrani);

    firlatbool = animyapbool = cekbool = yerlesbool = false;
    hedeflerYList.clear();
    hedeflerGoList.clear();
    etkilenenlerList.clear();
    ussVar = mergeVar = false;

    bakbloklarList.clear();
    yokedilecekTaglerList.clear();
    bakyerY = board::kTopRowY;
    yokedileceksayi = 0;

    yenibolusturanim = true;
    yenibanimbaslat = false;
    gameoverbool = false;

    blyansonList.clear();
    blyansonbool = blyansonbaslatbool = false;
    blyansonsayi = 0;
    blnext = rt().time().time() + 0.13f;

    patlatilabilirbool = false;
    ilkblokuretim = false;
    aSource = object().audioSource();

    alpposbelirlebool = alpuanaktifbool = comaktifbool = congratsbool = false;

    // The restore put the saved board in place. A game that ended comes back on its game-over
    // panel; a turn cut short (a throw in the lowest row, merges still due, a new highest block
    // not yet judged) is played out on the first frame, and until then nothing else is thrown.
    yarimturbool = false;
    goverAcilis = false;
    yarimTurBlok = Ref();
    if (!OyunYonet::oyundaBloklarList.empty()) {
        const Ref& last = OyunYonet::oyundaBloklarList.back();
        if (AS_Yonetim::hasSavedGame(rt().prefs()) &&
            keys::read(rt().prefs(), keys::goveracik) == 1) {
            goverAcilis = true;
            gameoverbool = true;
        } else if (last && last->localPosition.y == board::kLowestRowY) {
            yarimTurBlok = last;
            yarimturbool = true;
        } else {
            yarimturbool = boardUnsettled();
        }
        if (yarimturbool || goverAcilis) setBoardTouch(false);
    }

    VCrownTak();
    VAltCizgiRengi();
    VBlokYerKaydet();

    patlatbasla = false;
    patyukaricekbasla = false;
    cokluYoketList.clear();
}

void KoordKontrol::update() {
    VYarimTurCoz();
    VFirlat();
    VAnimYap();
    VYeniBlokOlustur();
    VBlokYanSon();
    VPatKucult();
    VPatYukariCek();
    VPuanSatirlari();
}

// --- The play area's touch.

void KoordKontrol::setBoardTouch(bool on) {
    if (engine::TouchArea* t = object().touchArea()) t->enabled = on;
}

bool KoordKontrol::boardTouch() const {
    engine::TouchArea* t = object().touchArea();
    return t && t->enabled;
}

// --- Ladder conversions. A value off the ladder reads as the ladder's "unknown" entry; the
// first time each kind of fault happens it goes to the log.

float KoordKontrol::VTagSayiCevir(const std::string& blokTag) {
    return ladder::tagNumber(blokTag, &rt().log());
}

float KoordKontrol::VTagSayi2Cevir(const std::string& blokTag) {
    return ladder::tagNumberUp1(blokTag, &rt().log());
}

float KoordKontrol::VTagSayi3Cevir(const std::string& blokTag) {
    return ladder::tagNumberUp2(blokTag, &rt().log());
}

std::string KoordKontrol::VSayiTagCevir(float blokSayi) {
    return ladder::numberTag(blokSayi, &rt().log());
}

std::string KoordKontrol::VSayiTextCevir(float blokSayi) {
    return ladder::numberText(blokSayi, &rt().log());
}

engine::Color KoordKontrol::VSayiColorCevir(float blokSayi) {
    return ladder::numberColor(blokSayi, &rt().log());
}

void KoordKontrol::VBlokRengi(Ref blokgo) {
    r_RGB = donusColor.r;
    g_RGB = donusColor.g;
    b_RGB = donusColor.b;
    if (engine::Object* b = blokgo.get(); b && b->image())
        b->image()->color = ladder::paintColor(donusColor);
}

void KoordKontrol::VNewBlockColors(Ref blockI, float blockrak) {
    engine::Color c = VSayiColorCevir(blockrak);
    r_RGB = c.r;
    g_RGB = c.g;
    b_RGB = c.b;
    if (engine::Object* b = blockI.get(); b && b->image())
        b->image()->color = ladder::paintColor(c);
}

// --- Saving the board.

// A save can come at any moment (the app is paused or closed mid-turn). A block caught moving is
// stored in the cell its move ends in, and a neighbour being pulled into a merge not at all, so
// the saved board always has every block on a cell and every column without gaps.
bool KoordKontrol::VDinlenmeYeri(const Ref& block, engine::Vec3& at) const {
    engine::Object* b = block.get();
    if (!b) return false;
    at = b->localPosition;
    if (firlatbool && block == yeniBlok) {
        at = {bakyerX, bakyerY, 0};
        return true;
    }
    // What a revive or a smash already paid for is gone from the saved board, and the column
    // under a smashed block is stored closed up, as the pull-up will leave it.
    if (blyansonbaslatbool &&
        std::find(blyansonList.begin(), blyansonList.end(), block) != blyansonList.end())
        return false;
    if (patlatbasla) {
        engine::Object* smashed = patlatilacakBlok.get();
        if (block == patlatilacakBlok) return false;
        if (smashed && at.x == smashed->localPosition.x && at.y < smashed->localPosition.y)
            at.y += board::kCell;
    }
    if (animyapbool && cekbool) {
        const bool pulled = (mergeturu.find("ust") != std::string::npos && block == ustBlok) ||
                            (mergeturu.find("sol") != std::string::npos && block == solBlok) ||
                            (mergeturu.find("sag") != std::string::npos && block == sagBlok);
        if (pulled) return false;
    }
    if ((animyapbool || patyukaricekbasla) && hedeflerGoList.size() == hedeflerYList.size())
        for (size_t i = 0; i < hedeflerGoList.size(); ++i)
            if (hedeflerGoList[i] == block) at.y = hedeflerYList[i];
    return true;
}

void KoordKontrol::restingBoard(std::vector<std::string>& tags, std::vector<float>& xs,
                                std::vector<float>& ys) const {
    tags.clear();
    xs.clear();
    ys.clear();
    for (const Ref& r : OyunYonet::oyundaBloklarList) {
        engine::Object* b = r.get();
        engine::Vec3 at;
        if (!b || !VDinlenmeYeri(r, at)) continue;
        tags.push_back(b->tag);
        xs.push_back(at.x);
        ys.push_back(at.y);
    }
}

void KoordKontrol::VBlokYerKaydet() {
    engine::KeyValueStore& store = rt().prefs();
    restingBoard(VeriKumesi::kBlokTagList, VeriKumesi::kBlokXList, VeriKumesi::kBlokYList);
    // The file and these keys are one save: a stop at any moment leaves both old or both new.
    SaveUnit::save(store, rt().data(), rt().log(), [&store] {
        store.setFloat(keys::kpuanrak.name, AS_Yonetim::puanrak);
        store.setFloat(keys::elmasrak.name, AS_Yonetim::elmasrak);
        store.setFloat(keys::kuebsayi.name, AS_Yonetim::uebsayi);
        store.setInt(keys::bloksayibas.name, AS_Yonetim::bloksayiBas);
        store.setInt(keys::bloksayison.name, AS_Yonetim::bloksayiSon);
        store.setInt(keys::kayitlioyun.name, 1);
        store.setInt(keys::goveracik.name, gameoverbool ? 1 : 0);
    });
}

// --- Parking blocks.

void KoordKontrol::VPark(Ref block) {
    engine::Object* b = block.get();
    if (!b) return;
    if (engine::Object* parent = OyunYonet::disardaParent.get())
        b->setParent(parent);
    else
        rt().log().once("board.no-parking", "board: no parking place for blocks; left in place");
    b->localPosition = OyunYonet::disardaPos;
    b->localScale = OyunYonet::disardaScale;
    block_parts::setCrown(*b, false);
    block_parts::setLight(*b, false);
    b->localScale = {1, 1, 1};
}

void KoordKontrol::VDisariAl(Ref block) {
    engine::Object* b = block.get();
    if (!b) return;
    VPark(block);
    auto& pool = OyunYonet::disardaBloklarList;
    // A block returned twice must not sit in the pool twice, or it would be handed out for two
    // roles at once.
    if (std::find(pool.begin(), pool.end(), block) == pool.end()) pool.push_back(block);
    auto& board = OyunYonet::oyundaBloklarList;
    auto it = std::find(board.begin(), board.end(), block);
    if (it != board.end()) board.erase(it);
}

KoordKontrol::Ref KoordKontrol::VHavuzBasi() {
    auto& pool = OyunYonet::disardaBloklarList;
    while (!pool.empty() && !pool.front()) pool.erase(pool.begin());
    if (pool.empty()) {
        VHavuzKurudu();
        return Ref();
    }
    return pool.front();
}

void KoordKontrol::VHavuzKurudu() {
    rt().log().once("board.pool-empty", "board: the block pool is empty; no block taken");
}

// --- The preview rule: the next block shows once the preview is unlocked for this game;
// until then the two unlock buttons stand in its place.

void KoordKontrol::VOnizlemeKurali() {
    bool unlocked = AS_Yonetim::shownextblock == 1;
    OyunYonet::show(sonrakiblokumuz, unlocked);
    if (OyunYonet* m = OyunYonet::instance) {
        OyunYonet::show(m->showNextGemB, !unlocked);
        OyunYonet::show(m->showNextAdsB, !unlocked);
    }
}
