#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/components.h"

namespace engine {

class Behaviour;
class Object;

// A reference to a scene object that reads as empty once the object is destroyed, so state that
// outlives a scene never dangles.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(Object* object);  // NOLINT: a handle is taken wherever an object is at hand
    // Objects live and die on the main thread only, so a handle that has not expired holds a
    // live object for as long as the caller runs: a look at the count instead of a lock.
    Object* get() const { return ptr_.expired() ? nullptr : object_; }
    Object* operator->() const { return get(); }
    Object& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    // A destroyed object compares equal to an empty handle.
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }
    friend bool operator==(const ObjectRef& a, const Object* b) { return a.get() == b; }

  private:
    std::weak_ptr<Object> ptr_;
    Object* object_ = nullptr;
};

// One node of the scene tree: name, tag, shown flag, parent and children, local position and
// scale, and optional components. Owned by its parent; the scene owns the root.
class Object : public std::enable_shared_from_this<Object> {
  public:
    explicit Object(std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static std::shared_ptr<Object> create(std::string name);

    // A deep copy of this object and its subtree, not yet in any scene (give it a parent with
    // setParent): name (or `name` when one is given), tag, shown flag, local position and scale,
    // and every component with its settings. Behaviours are not copied, as they hold the state of
    // the object they were made for; an audio source comes over as a new, silent voice.
    std::shared_ptr<Object> clone(std::string name = {}) const;
    // Takes this object and its subtree out of the scene at once: they are freed and every handle
    // to them reads as empty. Not for an object whose own behaviour is running.
    void destroy();

    const std::string& name() const { return name_; }
    std::string tag;
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};

    // Creates a child at the end of the child list (drawn on top of its older siblings).
    Object& createChild(std::string name);
    // Moves this object under `parent` (last child), keeping its local position and scale.
    void setParent(Object* parent);
    Object* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    Object* child(std::string_view name) const;  // a direct child by name
    Object* find(const std::string& name);       // this object or a descendant, depth first
    // Moves on whenever the tree this object is the root of gains, loses or reorders an object or
    // gains a behaviour, an animator or particles (read on the root): what keeps a walk of the
    // tree in order can be kept while it stands still. Shown flags, places and the other
    // components do not count.
    uint64_t treeVersion() const { return treeVersion_; }
    // How many objects of this subtree act in a frame (a behaviour, an animator or particles):
    // the walks for the actors pass over a subtree of none without going down it.
    uint32_t actorsInSubtree() const { return actors_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Showing an object tells its subtree's behaviours and play-on-show animators.
    void setActive(bool active);

    Vec3 worldPosition() const;
    Vec3 worldScale() const;
    void setWorldPosition(const Vec3& world);

    Image* image() const { return image_.get(); }
    Text* text() const { return text_.get(); }
    Button* button() const { return button_.get(); }
    TouchArea* touchArea() const { return touch_.get(); }
    Light2D* light() const { return light_.get(); }
    Particles* particles() const { return particles_.get(); }
    Animator* animator() const { return animator_.get(); }
    AudioSource* audioSource() const { return audio_.get(); }
    Image& addImage();
    Text& addText();
    Button& addButton();
    TouchArea& addTouchArea();
    Light2D& addLight();
    Particles& addParticles();
    Animator& addAnimator();
    AudioSource& addAudioSource(Audio& audio);

    // The first text among this object and its descendants (a block's or button's label).
    Text* label();

    template <class T, class... Args>
    T& addBehaviour(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *b;
        attach(std::move(b));
        return ref;
    }
    template <class T>
    T* behaviour() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    ObjectRef ref() { return ObjectRef(this); }

  private:
    void attach(std::unique_ptr<Behaviour> b);
    void notifyShown();
    void treeChanged();
    bool acts() const { return !behaviours_.empty() || animator_ || particles_; }
    // Adds `n` (which may be negative) to the actor count of this object and its ancestors.
    void countActors(int64_t n);
    // Makes `part` (an animator or particles) when it is missing, counting the object an actor.
    template <class T>
    T& ensureActing(std::unique_ptr<T>& part);

    std::string name_;
    bool active_ = true;
    Object* parent_ = nullptr;
    uint64_t treeVersion_ = 0;
    uint32_t actors_ = 0;
    std::vector<std::shared_ptr<Object>> children_;
    std::unique_ptr<Image> image_;
    std::unique_ptr<Text> text_;
    std::unique_ptr<Button> button_;
    std::unique_ptr<TouchArea> touch_;
    std::unique_ptr<Light2D> light_;
    std::unique_ptr<Particles> particles_;
    std::unique_ptr<Animator> animator_;
    std::unique_ptr<AudioSource> audio_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

// Calls `fn` on `root` and every descendant in draw order (parents before children, older
// siblings first).
template <class Fn>
void forEachInTree(Object& root, Fn&& fn) {
    fn(root);
    for (auto& c : root.children()) forEachInTree(*c, fn);
}

}  // namespace engine
