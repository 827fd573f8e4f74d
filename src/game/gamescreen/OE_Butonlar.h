#pragma once
#include <string>

#include "engine/behaviour.h"
#include "engine/color.h"
#include "engine/object.h"

namespace engine {
class Runtime;
}

// The handlers the game screen's buttons call: pause and resume, restart and home with their
// confirmations (pause.cpp), the no-diamonds panel, the paid preview and the revive for diamonds
// (no_diamonds.cpp), the claim of a milestone reward and the panels after it (claim.cpp), and the
// music and sound switches and smash mode's cancel (OE_Butonlar.cpp). The ad buttons call the
// rewarded-ad placements of rewards/.
// Everything else they touch is reached through the screen's manager and the board controller.
class OE_Butonlar : public engine::Behaviour {
  public:
    using Ref = engine::ObjectRef;

    // --- Scene references: the pause panel's two switches and their pictures (painter icons).
    Ref musicOnOffB, soundOnOffB;
    std::string sp_musicon = "music", sp_musicoff = "musicOff";
    std::string sp_soundon = "sound", sp_soundoff = "soundOff";

    void start() override;  // the switch pictures, from the statics

    // --- Pause panel and its restart confirmation.
    void VButPause();
    void VButPanelPauseClose();
    void VButPauseAgain();
    void VButPaAgainYES();
    void VButPaAgainNO();
    void VButAgainSureClose();
    // Home of a running game: saves the board, then the main screen.
    void VButAnaSayfa();

    // --- Game-over panel and its confirmation (which remembers Again or Home).
    void VButGoverAgain();
    void VButGoverAnaSayfa();
    void VButGoAgainYES();
    void VButGoAgainNO();

    // --- Diamonds.
    // Who asks for a payment the balance cannot cover; each closes a little differently.
    enum class NoDiamondCaller { ShowNext, Smash, Revive };
    // The no-diamonds flow: the panel with the balance, its sound and the music hold. Nothing is
    // charged. Static so the board's smash button shares it.
    static void VNoDiamond(engine::Runtime& rt, NoDiamondCaller caller);
    void VButPanelNoDiaClose();
    void VButShowNextBlockGEM();  // the next-block preview for 80 diamonds
    void VButReviveElmas();       // the revive for the game-over panel's price

    // --- Milestone claims.
    // The milestone panel's two claims; the x3 button passes "claimx3" and then asks the x3
    // claim's rewarded ad (AdOeClaimx3Odullu) to show.
    void VButClaim(const std::string& butclaimtur);
    // An x3 claim whose ad was not shown, or closed before its reward: the plain reward (a third
    // of the tripled one) flies in all the same, once.
    void VClaimx3Odulsuz();
    void VButPanelTapToContAc();   // continue on a follow-up panel
    bool claimx3bekliyor = false;  // an x3 claim waits for its ad

    // --- Switches.
    void VButOEMusicOnOff();
    void VButOESoundOnOff();

    // --- Smash mode's cancel control: back to play, nothing charged.
    void VButCancelSmash();

    // --- Helpers the claim and the panels share.
    static engine::Color VOESayiColorCevir(float value);  // the ladder colour, 0–255
    static void VOENewBlockColors(const Ref& image, float value);
    static void VOeButonlarPasif();
    static void VOeButonlarAktif();
    // A panel closes onto play: unlock and hand the board back, unless something still owns the
    // screen (a panel under it, smash mode, game over) or a turn is still playing out, whose end
    // hands the board back itself. Also what an ad offer gives back when it has no ad.
    static void VOyunaDon();

  private:
    void MusicSoundButControl();
    // The close of the no-diamonds panel or the restart confirmation: the recorded panel comes
    // back over an untouchable board, or play resumes with the held music.
    void VSonPaneleDon();
    // Yes of either confirmation: the saved game is cleared, then the next screen loads.
    void VKayitliOyunuSilVeGit();
};
