#pragma once
#include <string>

#include "engine/behaviour.h"
#include "engine/fresh_statics.h"

// The music player of a screen scene, on an object with its own audio source. It plays the
// background clip through once and starts it again when it ends, pauses it while the music switch
// is off and resumes it where it stopped when the switch comes back on.
class bgMusic : public engine::Behaviour {
  public:
    std::string bgsound;  // the background clip (scene data)

    // Set while this player has paused its source because the music is off.
    static bool musicpaused;
    static void resetStatics() { engine::FreshStatics<bgMusic>::reset(); }
    // Each static above, named: the reset and the restart test both walk this list.
    template <class Visit>
    static void forEachStatic(Visit&& visit) {
        visit("musicpaused", musicpaused);
    }

    void start() override;
    void update() override;

    // The volume scale of the clip's last start: 1 on the main screen, 0.7 on the game screen; 0
    // before the first.
    float volumeScale() const { return volumeScale_; }

    static constexpr float kMainScreenScale = 1.0f;
    static constexpr float kGameScreenScale = 0.7f;

  private:
    void MusicSoundPlayPause();
    float volumeScale_ = 0;
};
