#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/vec.h"

namespace engine {

// Pointer and keys. Positions are screen pixels of the canvas view, origin top left. Events are
// queued by the frontend and delivered by the runtime at the next frame.
class Input {
  public:
    void press(Vec2 screen) { queue_.push_back({Kind::Press, screen}); }
    void move(Vec2 screen) { queue_.push_back({Kind::Move, screen}); }
    void release() { queue_.push_back({Kind::Release, {}}); }
    void setKey(const std::string& name, bool down) {
        keys_[name] = down;
        if (!down) swallowed_.erase(name);
    }
    bool keyHeld(const std::string& name) const;
    // Hides a held key from keyHeld until it is let go: a view that closed on the back key keeps
    // the screen under it from acting on the same press (key repeats included).
    void swallowKey(const std::string& name) {
        if (keyHeld(name)) swallowed_.insert(name);
    }

    void setView(float width, float height) {
        width_ = width;
        height_ = height;
    }
    float screenWidth() const { return width_; }
    float screenHeight() const { return height_; }
    Vec2 pointer() const { return pointer_; }
    bool pointerDown() const { return down_; }

    // Canvas units (origin at the centre, y up) <-> view pixels.
    Vec2 toScreen(const Vec3& canvas) const;
    Vec3 toCanvas(Vec2 screen) const;
    float canvasScale() const;

    // The topmost object under a point that takes presses: an enabled touch area, a shown
    // button, or an input-blocking image.
    Object* hitTest(Object& root, Vec2 screen) const;

    // Runs the queued events against the scene, then the drag of a held press.
    void deliver(Object& root);
    void reset();

  private:
    enum class Kind { Press, Move, Release };
    struct Event {
        Kind kind;
        Vec2 pos;
    };
    bool contains(const Object& o, Vec2 screen, Vec2 size) const;

    std::vector<Event> queue_;
    std::map<std::string, bool> keys_;
    std::set<std::string> swallowed_;
    float width_ = 720, height_ = 1280;
    Vec2 pointer_;
    bool down_ = false;
    ObjectRef target_;  // what the held press went to
    enum class Target { None, Touch, Button } targetKind_ = Target::None;
};

}  // namespace engine
