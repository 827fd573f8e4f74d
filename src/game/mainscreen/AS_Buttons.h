#pragma once
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/fresh_statics.h"
#include "engine/object.h"

// The handlers the main screen's buttons call: play, how to play, the settings panel with the two
// switches, and the exit panel.
class AS_Buttons : public engine::Behaviour {
  public:
    using Ref = engine::ObjectRef;

    // --- Scene references, filled by the scene data.
    Ref playB, free100AdB, settingsB, exitB;  // the main buttons
    // The settings panel's switch buttons and their pictures; AS_Yonetim holds the same set.
    Ref musicOnOffB, soundOnOffB;
    engine::Image sp_musicon, sp_musicoff, sp_soundon, sp_soundoff;
    Ref panelSettings, panelExit;  // hidden at start

    static AS_Buttons* instance;  // while the main screen exists; the back key reaches us here
    static void resetStatics() { engine::FreshStatics<AS_Buttons>::reset(); }
    // Each static above, named: the reset and the restart test both walk this list.
    template <class Visit>
    static void forEachStatic(Visit&& visit) {
        visit("instance", instance);
    }

    ~AS_Buttons() override;
    void start() override;

    // The game screen once it has been opened ("ilkoyun" stored), the tutorial before that.
    void VPlayB();
    void VButHowtoPlay();
    void VButPanelSettings();
    void VButPanelSettingsClose();
    void VButExit();
    // Quits the app at once; nothing is stored on the way.
    void VButExitYES();
    void VButExitNO();
    void VButMusicOnOff();
    void VButSoundOnOff();

    // The four main buttons off, in their order; the switches and the panels' own buttons keep
    // theirs.
    void VAsButonlarPasif();

  private:
    void VAsButonlarAktif();
};
