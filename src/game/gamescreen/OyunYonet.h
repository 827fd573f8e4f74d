#pragma once
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/color.h"
#include "engine/fresh_statics.h"
#include "engine/object.h"

// The game screen's manager. It owns the screen's panels, labels and buttons, the fixed set of
// block objects and, as process-wide statics, the block pool, the on-board list and the block
// value ladder: four parallel lists indexed by the ladder step 0 … 39. The process builds the
// ladder lists at its start, and every reader goes through the bounds-checked lookups of
// values/ladder.h.
class OyunYonet : public engine::Behaviour {
  public:
    using Ref = engine::ObjectRef;

    // --- Scene references, filled by the scene data.
    std::vector<Ref> kopBloklarList;  // every block object of the screen: the pool's members
    Ref canvasimiz;
    Ref oyunalani;
    std::vector<Ref> sutunlarI;  // the five column highlights, left to right
    Ref puantext, rekortext, elmastext;
    Ref panelNewBlock, nbBeforeBlockI, nbBeforeBlockText, nbNowBlockI, nbNowBlockText, nbNextBlockI,
        nbNextBlockText;
    Ref rewardText;
    Ref panelNoDiamond, noDiaText;
    Ref panelPause, panelPaAgainSure, panelGoverAgainSure, panelTapToContinue;
    Ref panelBlockAdded, bAdBeforeBlockI, bAdBeforeBlockText, bAdNowBlockI, bAdNowBlockText,
        bAdNextBlockI, bAdNextBlockText;
    Ref panelBlockEliminated, bElNowBlockI, bElNowBlockText, bElNextBlockI, bElNextBlockText;
    Ref panelBlockAdEl, bAdElBeforeBlockI, bAdElBeforeBlockText, bAdElNowBlockI, bAdElNowBlockText,
        bAdElNextBlockI, bAdElNextBlockText, bAdElElNowBlockI, bAdElElNowBlockText,
        bAdElElNextBlockI, bAdElElNextBlockText;
    Ref panelGameOver;
    Ref patlatB, ad100B, statsB, pauseB;
    Ref claimAnimGo, claimText;
    Ref newBlockPartS, congratParts;
    Ref altKisim, ustKisim, smasHText;
    Ref showNextGemB, showNextAdsB;
    Ref odul100Anim;
    Ref kisaMesaj;  // the short message over the screen ("No ad available")

    // --- Process-wide statics.
    static OyunYonet* instance;
    static std::vector<Ref> disardaBloklarList;  // the pool: taken from the front, returned last
    static std::vector<Ref> oyundaBloklarList;   // on the board, in the order they joined it
    static Ref disardaParent;
    static engine::Vec3 disardaPos, disardaScale;
    // The ladder lists under the screen's names; values/ladder_lists.h owns them.
    static std::vector<std::string>& blokTagList;
    static std::vector<float>& blokSayiList;
    static std::vector<std::string>& blokTextList;
    // Red, green and blue on 0–255, alpha 1; painters use ladder::paintColor.
    static std::vector<engine::Color>& blokRenkList;
    static bool claimanimoynatbool;
    static engine::Vec3 claimAnimPos, claimAnimScale;
    static float claimrak;
    static std::string odulturu;
    static Ref sonAcikPanel;
    static bool sonAcikPanelAcik;
    static bool odul100animoynat;
    static std::string goverAnaAgain;

    // Replaces the four ladder lists with fresh ones holding the 40 steps.
    static void buildLadder();
    static void clearLadder();
    // Fresh-process values of every static above.
    static void resetStatics() {
        engine::FreshStatics<OyunYonet>::reset();
        clearLadder();
    }
    // Each static above but the ladder's lists (the ladder's own), named: the reset and the
    // restart test both walk this list.
    template <class Visit>
    static void forEachStatic(Visit&& visit) {
        visit("instance", instance);
        visit("disardaBloklarList", disardaBloklarList);
        visit("oyundaBloklarList", oyundaBloklarList);
        visit("disardaParent", disardaParent);
        visit("disardaPos", disardaPos);
        visit("disardaScale", disardaScale);
        visit("claimanimoynatbool", claimanimoynatbool);
        visit("claimAnimPos", claimAnimPos);
        visit("claimAnimScale", claimAnimScale);
        visit("claimrak", claimrak);
        visit("odulturu", odulturu);
        visit("sonAcikPanel", sonAcikPanel);
        visit("sonAcikPanelAcik", sonAcikPanelAcik);
        visit("odul100animoynat", odul100animoynat);
        visit("goverAnaAgain", goverAnaAgain);
    }

    ~OyunYonet() override;
    void awake() override;   // the game screen's creation
    void update() override;  // the back key and the reward fly-ins
    void onAppQuit() override;
    void onAppFocus(bool focused) override;
    void onAppPause(bool paused) override;

    // Locks the six game-screen buttons (made non-interactive together).
    void VButonlarPasif();
    // Locks or unlocks the six game-screen buttons of the current screen: the one effect behind
    // every class's lock and unlock.
    static void setButtonsInteractable(bool interactable);
    // Shows a short message over the screen; nothing when the screen has no message box.
    void VKisaMesaj(const std::string& text);
    // Shows or hides a panel or any other screen object through its handle.
    static void show(const Ref& object, bool shown);
    static bool shown(const Ref& object);

  private:
    // Rebuilds the saved board from VeriKumesi's lists with the first pool blocks. A board that
    // cannot be placed on the cells starts empty; `fromFile` says the lists came from the board
    // file, which is then kept aside.
    void restoreBoard(bool fromFile);
    // The back key opens nothing once the game is over.
    bool gameOverShown();
    bool onGameScreen();
    void leaving();    // quit, focus lost, pause
    void returning();  // focus back, resume
    engine::Vec3 adodulPos, adodulScale;
    std::string rnSayi;
};
