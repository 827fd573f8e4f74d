#pragma once

namespace engine {

class Object;
class Runtime;

// Game logic attached to an object. The runtime calls the hooks; a behaviour reaches the
// platform (time, input, store, audio, scenes) through rt().
class Behaviour {
  public:
    virtual ~Behaviour() = default;
    virtual void awake() {}   // creation: when its scene is built, in tree order
    virtual void start() {}   // after every behaviour of the scene is created
    virtual void update() {}  // once a frame while its object is shown
    virtual void onShow() {}  // its object became shown (also at creation when it starts shown)
    virtual void onAppQuit() {}
    virtual void onAppFocus(bool /*focused*/) {}
    virtual void onAppPause(bool /*paused*/) {}

    Object& object() const { return *object_; }
    Runtime& rt() const { return *runtime_; }
    bool bound() const { return runtime_ != nullptr; }

  private:
    friend class Object;
    friend class Runtime;
    Object* object_ = nullptr;
    Runtime* runtime_ = nullptr;
};

}  // namespace engine
