#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/color.h"
#include "engine/fresh_statics.h"
#include "engine/object.h"
#include "game/board/geometry.h"

// The board controller. It sits on the play area, whose touch area is its own, and owns all turn
// state: aiming and throwing (throw.cpp), landing and merging (merge.cpp), the queue of waiting
// blocks (queue.cpp), score, combo and praise (score.cpp), game over and milestones
// (gameover.cpp) and the smash tool (smash.cpp).
class PanelGameOver;

class KoordKontrol : public engine::Behaviour {
  public:
    using Ref = engine::ObjectRef;

    // --- Process-wide statics.
    static KoordKontrol* instance;
    static Ref blokumuz;         // the current block, at the launch spot
    static Ref sonrakiblokumuz;  // the next block, the small preview
    static bool gameoverbool;
    static bool patlatilabilirbool;  // smash mode: a touched block is the one to smash
    static Ref patlatilacakBlok;
    static bool patlatbasla;
    static float yokedileceksayi;  // the clean-up removes ladder values at or below this
    static void resetStatics() { engine::FreshStatics<KoordKontrol>::reset(); }
    // Each static above, named: the reset and the restart test both walk this list.
    template <class Visit>
    static void forEachStatic(Visit&& visit) {
        visit("instance", instance);
        visit("blokumuz", blokumuz);
        visit("sonrakiblokumuz", sonrakiblokumuz);
        visit("gameoverbool", gameoverbool);
        visit("patlatilabilirbool", patlatilabilirbool);
        visit("patlatilacakBlok", patlatilacakBlok);
        visit("patlatbasla", patlatbasla);
        visit("yokedileceksayi", yokedileceksayi);
    }

    // --- Scene references of the controller's own (the rest come through OyunYonet).
    Ref alpuanAnimCer, alpuanAnimText;  // score pop-up frame and its moving text holder
    Ref comboXAnimCer, comboXAnim;      // combo frame and its animated content
    Ref congratsAnim;                   // the praise word
    Ref oyunAltiCizgi;                  // the line under the play field
    Ref hiScoreAnim;                    // the new-best animation

    // Sound clips, by name.
    std::string tikses = "tikses", mergeSes = "mergeSes", congratsSes = "congratsSes",
                levelupSes = "levelupSes", patlatSes = "patlatSes", noDiamondSes = "noDiamondSes",
                newBlockSes = "newBlockSes";

    // A new best score at a game over, for the games service; the game screen sets it, so the
    // board knows nothing of the service.
    void (*reportBest)(engine::Runtime& rt, float score) = nullptr;

    ~KoordKontrol() override;

    // --- Behaviour hooks.
    void awake() override;   // the creation step
    void update() override;  // the frame step, in its fixed order

    // --- Public operations other screen objects call.
    void VBlokYerKaydet();  // save the board
    // Where a block comes to rest; false for a neighbour being pulled into a merge.
    bool VDinlenmeYeri(const Ref& block, engine::Vec3& at) const;
    // The board as a save made now would store it: every block at rest, in board-list order.
    void restingBoard(std::vector<std::string>& tags, std::vector<float>& xs,
                      std::vector<float>& ys) const;
    void VDisariAl(Ref block);  // the return step: park a block in the pool
    void VEtrafKontrol(Ref etKontrolBlok);
    void VBittiKontrol();
    void VPatlatBlockButton();
    void VPatlatBlock(Ref block);  // a press on a block (PatlatBlock)
    void VCollidersKapat();
    void VCokluPatlat();
    void VButonlarPasif();
    void VButonlarAktif();
    void VColliderPanelEnableKontrol();
    // The game is over, or a panel (milestone, follow-up, tap-to-continue, pause, confirmation,
    // no diamonds, game over) or smash mode owns the screen: the play area stays off and the
    // buttons locked until it is done.
    bool boardOwned() const;
    void VOnizlemeKurali();  // the preview rule: next block or the two unlock buttons
    // Switches the play area's touch on or off.
    void setBoardTouch(bool on);
    bool boardTouch() const;

    // Ladder conversions for the board (bounds-checked; see values/ladder.h).
    float VTagSayiCevir(const std::string& blokTag);
    float VTagSayi2Cevir(const std::string& blokTag);
    float VTagSayi3Cevir(const std::string& blokTag);
    std::string VSayiTagCevir(float blokSayi);
    std::string VSayiTextCevir(float blokSayi);
    engine::Color VSayiColorCevir(float blokSayi);
    void VBlokRengi(Ref blokgo);
    void VNewBlockColors(Ref blockI, float blockrak);

    // --- Aiming and throwing (throw.cpp).
    // How long after the press the aimed block and the column highlight show: a quicker tap
    // throws without them, so a deliberate aim (the keyboard's too) is held at least this long.
    static constexpr float kAimShowDelay = 0.16f;
    void onPress(engine::Vec2 screen);
    void onDrag(engine::Vec2 screen);
    void onRelease(engine::Vec2 screen);
    // The platform took the press away: the aimed block is parked as on a refused release.
    void onCancel(engine::Vec2 screen);
    float VTikKoordX(float bolgeX);
    void VYerBak();
    void VYerdeGoster();
    void VSutunAlphaAcKapat(bool ackapa);
    void VFirlat();
    // A restored board whose last block lies in the lowest row was saved while that block's
    // throw was still flying: its turn never ended. The first frame ends it as a landing would.
    void VYarimTurCoz();
    // The restored board is not at rest: equal neighbours, or a block above the game's highest.
    bool boardUnsettled();
    bool goverAcilis = false;  // the first frame reopens a restored game's game-over panel

    Ref yarimTurBlok;
    bool yarimturbool = false;
    float scWidth = 0;
    int sutunX = 0;
    float bakyerX = 0, bakyerY = board::kTopRowY;
    std::vector<Ref> bakbloklarList;
    float mouX1 = 0, mouX2 = 0;
    bool ilktik = false;
    bool koyulabilirbool = true;
    float yerbaknext = 0;
    Ref yeniBlok;
    bool firlatbool = false;
    float yp = board::kLaunchY;
    Ref downSutunI, upSutunI;
    float tiksesnext = 0;
    engine::AudioSource* aSource = nullptr;
    // A press of the play area is being aimed: drag and release act only then, so a press that
    // could not take a block never moves the last thrown one.
    bool basilibool = false;
    // Parks a block as the return step does, without the pool bookkeeping.
    void VPark(Ref block);
    // The front of the pool, or an empty handle (logged once) when it has run dry.
    Ref VHavuzBasi();
    void VHavuzKurudu();  // logs, once, that the pool could not give a block

    // --- Landing and merge resolution (merge.cpp).
    void VFirlatKontrol(Ref fKontrolBlok);
    void VMergeUSSVarmi();
    void VMergeBelirle(Ref merKontrolBlok);
    void VHedefler2ListYap(Ref bakBlok);
    void VAnimYap();
    void VHedefleriYerineAl();
    void VMerge(Ref centre);  // the merge step

    float blokX = 0, blokY = 0;
    Ref siraBlok;
    float siraX = 0, siraY = 0;
    Ref ustBlok, solBlok, sagBlok;
    bool ustBlokVar = false, solBlokVar = false, sagBlokVar = false;
    bool mergeVar = false;
    std::string mergeturu;
    Ref mergeBlok;
    bool ussVar = false;
    std::vector<Ref> hedeflerGoList;
    std::vector<float> hedeflerYList;
    std::vector<Ref> etkilenenlerList;
    float hedefyyy = 0;
    Ref hedefEnYuksekGo;
    float hedefenuksekY = board::kUnderLowestRowY;
    float donusBlokSayi = 0, donusEBBlokSayi = 0;
    Ref crownBlok;
    std::string donusText;
    engine::Color donusColor;
    Ref animBlok;
    bool animyapbool = false, cekbool = false, yerlesbool = false;
    engine::Vec3 ustdpos, soldpos, sagdpos, ybpos, tdigerpos;

    // --- Block queue and spawning (queue.cpp).
    void VYblok(Ref blokGo, const std::string& hangiBlok);
    void VYeniBlokOlustur();
    void VCrownTak();
    // Sets bloksayiBas / bloksayiSon from the highest block.
    static void VBlokAraligi(float uebsayi);

    int y_blokSayiindis = 0;
    float y_blokSayi = 0;
    engine::Color y_blokColor;
    int y_sonrBlokSayiindis = 0;
    float y_sonrBlokSayi = 0;
    engine::Color y_sonrBlokColor;
    int blokSayiindis = 0;
    float blokSayi = 0;
    float r_RGB = 0, g_RGB = 0, b_RGB = 0;
    engine::Color blockColor;
    std::vector<Ref> araBloklarList;
    bool yenibolusturanim = true, yenibanimbaslat = false, ilkblokuretim = false;

    // --- Score, combo and praise (score.cpp).
    void VPuanEkle(Ref merged);  // the scoring step of a merge
    void VAlpPosBelirle();
    void VCombosayiKontrol();
    void VCongratsKontrol();
    void VPuanSatirlari();  // the pop-up, combo and praise lines of the frame step
    // A merge's score as a whole number: nearest, ties to even, saturated to 32 bits (a block
    // from "4b" on is past the range). The leaderboard gets the final score the same way.
    static int32_t wholeScore(float deger);
    // The platform's float-to-text: whole values as plain digits ("+8", "1000"), no grouping.
    static std::string plainText(float deger);

    float alPuanSayi = 0;
    bool alpposbelirlebool = false, alpuanaktifbool = false;
    float comboSayi = 0;
    std::string comboMetin;
    bool comaktifbool = false;
    bool congratsbool = false;
    int cong3indis = 0, congHindis = 0;
    std::vector<std::string> congrat3words, congratHwords;

    // --- Game over and milestones (gameover.cpp).
    void VGameOverKontrol();
    void VGameOverGoster();  // the game-over sequence
    void VAltCizgiRengi();
    void VPanellerKontrol();
    void VGoverSayiAyarla();  // the revive offer
    // The price and buttons of the revive offer for the game overs counted so far.
    PanelGameOver* VReviveTeklifi();
    // The revive price once `gameOvers` game overs are counted.
    static float revivePrice(int32_t gameOvers);
    void VGameOverAc();  // the game-over panel of a restored game that had ended
    void closePauseUnderGameOver();

    float oyunAltiCizgiBolum = 1, oyunAltiCizgiEnaltY = board::kTopRowY;

    // --- Smash tool (smash.cpp).
    void VPatKucult();
    void VPatYukariCek();
    void VCokluYoket(Ref block);
    // The board is moving (flight, merge, smash, revive blink): the smash button waits.
    bool turnRunning() const;
    // A turn that does not start with a throw (a smash, a clean-up) starts its merge count,
    // combo and highest new block from nothing.
    void VTurSayaclariniSifirla();

    bool patyukaricekbasla = false;
    std::vector<std::string> yokedilecekTaglerList;
    std::vector<Ref> cokluYoketList;

    // --- The revive's blink-and-remove.
    void VBlokYanSon();
    void VRevive3blok();

    std::vector<Ref> blyansonList;
    bool blyansonbaslatbool = false;
    int blyansonsayi = 0;
    bool blyansonbool = false;
    float blnext = 0;
};
