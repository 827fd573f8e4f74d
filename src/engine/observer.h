#pragma once
#include <string>

namespace engine {

class Runtime;
struct InputEvent;
enum class AppEvent;

// What reaches the game from outside, as the runtime takes it in: the process's starts and ends,
// every frame's step, pointer, keys and view size, and app events. A recorder of replays listens
// here; the game itself never does. Every hook runs on the main thread.
class RuntimeObserver {
  public:
    virtual ~RuntimeObserver() = default;
    // The store is open and nothing of the game has run yet: no static reset, no scene built.
    virtual void processStarted(Runtime&, const std::string& /*firstScene*/) {}
    // The process is about to end; its scene is still there.
    virtual void processStopping(Runtime&) {}
    // Before a frame runs, with the step it runs by.
    virtual void frameStarting(Runtime&, float /*dt*/) {}
    // After a frame ran, scene load and store commit included.
    virtual void frameEnded(Runtime&) {}
    virtual void inputEvent(Runtime&, const InputEvent&) {}
    virtual void appEvent(Runtime&, AppEvent) {}
};

}  // namespace engine
