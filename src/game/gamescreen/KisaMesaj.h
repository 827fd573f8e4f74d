#pragma once
#include <string>

#include "engine/behaviour.h"

// What an ad button says while no ad can be shown.
inline constexpr const char* kReklamYokMetni = "No ad available";

// A short message over the game screen that fades out by itself. It never takes a press, so it
// can show over any panel without changing what the player can do.
class KisaMesaj : public engine::Behaviour {
  public:
    static constexpr float kSure = 1.6f;    // seconds on screen
    static constexpr float kSolma = 0.35f;  // of which the last fade out

    // Shows the text from now on for kSure seconds; a second message restarts the time.
    void goster(const std::string& text);
    void update() override;

  private:
    void setAlpha(float a);
    float bitis = 0;  // game time at which it is gone
};
