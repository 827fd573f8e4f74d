#pragma once
#include <string>

#include "engine/behaviour.h"
#include "engine/fresh_statics.h"
#include "engine/object.h"

// The game-over panel's own object: it fills the balance, score and best labels each time the
// panel is shown, and holds the revive price and buttons the board's revive offer sets up.
class PanelGameOver : public engine::Behaviour {
  public:
    using Ref = engine::ObjectRef;

    static PanelGameOver* instance;  // the panel last shown
    static float revElmasSayi;       // the current revive price in diamonds
    static void resetStatics() { engine::FreshStatics<PanelGameOver>::reset(); }
    // Each static above, named: the reset and the restart test both walk this list.
    template <class Visit>
    static void forEachStatic(Visit&& visit) {
        visit("instance", instance);
        visit("revElmasSayi", revElmasSayi);
    }

    // Scene references, in the panel's declared order (empty until the scene gives them).
    Ref goverElmasText, goverPuanText, goverRekorText;
    Ref revElmasB, revElmasText;
    Ref revAdsB;
    Ref revElmasUzunB, revElmasUzunText;
    Ref homeB, againB;
    std::string gameOverSound = "gameOverSound";

    ~PanelGameOver() override;
    void onShow() override;
};
