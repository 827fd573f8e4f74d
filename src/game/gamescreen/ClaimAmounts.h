#pragma once
#include "engine/behaviour.h"
#include "engine/object.h"

// The milestone panel's two claims say what each gives: the reward, and three times it for
// watching an ad. It reads the open milestone's reward.
class ClaimAmounts : public engine::Behaviour {
  public:
    engine::ObjectRef plain, tripled;

    void onShow() override { show(); }
    void update() override { show(); }

  private:
    void show();
};
