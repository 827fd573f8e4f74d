#include "game/mainscreen/bgMusic.h"

#include "engine/fresh_statics.h"
#include "engine/runtime.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/keys.h"

bool bgMusic::musicpaused = false;

const engine::FreshStatics<bgMusic> kFresh;  // the values just defined

void bgMusic::start() {
    musicpaused = false;
}

void bgMusic::update() {
    MusicSoundPlayPause();
}

void bgMusic::MusicSoundPlayPause() {
    engine::AudioSource* source = object().audioSource();
    if (!source) return;
    if (source->isPlaying()) musicpaused = false;
    if (AS_Yonetim::musicOnOff == 0) {
        source->pause();
        musicpaused = true;
    }
    // The clip loops by being started again here once it has ended. A switch value other than 0
    // and 1 neither starts nor pauses anything.
    if (AS_Yonetim::musicOnOff == 1 && !musicpaused && !source->isPlaying()) {
        float scale = 0;
        if (rt().isLoaded(keys::kAnaEkran))
            scale = kMainScreenScale;
        else if (rt().isLoaded(keys::kOyunEkrani))
            scale = kGameScreenScale;
        if (scale > 0) {
            source->clip = bgsound;
            source->loop = false;
            source->play(scale);
            volumeScale_ = scale;
        }
    }
    // Nothing paused (the clip never started in this scene) resumes nothing; the next frame
    // starts the clip from its beginning.
    if (AS_Yonetim::musicOnOff == 1 && musicpaused) {
        source->resume();
        musicpaused = false;
    }
}
