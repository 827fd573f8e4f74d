// The runtime's observer hears what reaches the game from outside, in order, and nothing the
// game's own code does with the same calls.
#include "engine/observer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/runtime.h"

namespace {

// Turns each callback into one line of a single list, so the order between different kinds of news
// can be compared too.
struct Heard : engine::RuntimeObserver {
    std::vector<std::string> lines;
    void processStarted(engine::Runtime&, const std::string& scene) override {
        lines.push_back("start " + scene);
    }
    void processStopping(engine::Runtime& rt) override {
        // Read inside the callback, so the runtime must still know its scene when it says that it
        // is stopping.
        lines.push_back("stop " + rt.sceneName());
    }
    void frameStarting(engine::Runtime&, float dt) override {
        lines.push_back("frame " + std::to_string(static_cast<int>(dt * 1000)) + "ms");
    }
    void inputEvent(engine::Runtime&, const engine::InputEvent& e) override {
        // Events other than keys are expected with an empty key, which leaves a trailing space
        // that the expected lines have as well.
        lines.push_back("input " + std::to_string(static_cast<int>(e.kind)) + " " + e.key);
    }
    void appEvent(engine::Runtime&, engine::AppEvent) override { lines.push_back("app"); }
};

// Game code that uses the same calls a frontend does, from inside its steps.
class Busy : public engine::Behaviour {
  public:
    // These calls would add lines after "start s" and each "frame" if the observer also heard the
    // game itself.
    void awake() override { rt().input().setKey("from-awake", true); }
    void update() override {
        rt().input().cancel();
        rt().input().key("from-update", true);
        rt().postAppEvent(engine::AppEvent::FocusGained);
    }
};

TEST(Observer, HearsTheOutsideInOrderAndNothingTheGameDoesItself) {
    engine::Runtime::Options o;
    o.memoryStore = true;
    engine::Runtime rt(o);
    rt.registerScene("s", [](engine::Runtime&, engine::Object& root) {
        root.createChild("busy").addBehaviour<Busy>();
    });
    Heard heard;
    // Set before the start, or "start s" would be missed.
    rt.setObserver(&heard);
    std::string error;
    ASSERT_TRUE(rt.start("s", error)) << error;
    // Heard at the call and not at its delivery, so its line comes before that of the frame.
    rt.input().press({10, 10});
    rt.frame(0.5f);
    rt.input().key("Space", true, true);
    // Busy cancelled the input during the last frame, yet this release still counts as news from
    // outside.
    rt.input().release();
    rt.input().setView(720, 1280);  // unchanged: no news
    rt.input().setView(360, 640);
    rt.postAppEvent(engine::AppEvent::Pause);
    rt.frame(0.25f);
    rt.stop();
    using K = engine::InputEvent::Kind;
    auto in = [](K k, const std::string& key = "") {
        return "input " + std::to_string(static_cast<int>(k)) + " " + key;
    };
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"start s", in(K::Press), "frame 500ms",
                                                     in(K::Key, "Space"), in(K::Release),
                                                     in(K::View), "app", "frame 250ms", "stop s"}));
    // Heard is declared after the runtime and so destroyed before it; detaching it keeps the
    // runtime from holding a pointer to a dead observer.
    rt.setObserver(nullptr);
}

}  // namespace
