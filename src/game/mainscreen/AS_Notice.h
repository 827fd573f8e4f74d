#pragma once
#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"

// A short message over the main screen, shown for a moment and then hidden again (an offer that
// has nothing to show, a service that is not there).
class AS_Notice : public engine::Behaviour {
  public:
    engine::ObjectRef text;  // the label inside the notice (scene data)

    static constexpr float kSeconds = 2.0f;

    // Shows the message for kSeconds from now; a second message replaces the first.
    void show(const std::string& message);
    void update() override;

  private:
    float hideAt_ = 0;
};
