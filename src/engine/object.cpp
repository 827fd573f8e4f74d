/*
 * Builds and edits a tree of scene nodes in which parents own children through shared pointers and
 * children point back with raw ones. Changes to the child lists or the acting parts climb the
 * parent links to keep two cached facts true: a version number on the root and a count of acting
 * objects on each ancestor. Shown state, world position and world scale are not cached but worked
 * out from the ancestors on request. Showing a node sends a notice down its subtree.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/behaviour.h"

namespace engine {

ObjectRef::ObjectRef(Object* object) {
    if (object) ptr_ = object->weak_from_this();
    // An object that no shared_ptr owns yields an expired pointer, so the handle stays empty
    // instead of keeping an address it cannot track.
    if (!ptr_.expired()) object_ = object;
}

Object::Object(std::string name) : name_(std::move(name)) {}
Object::~Object() = default;

std::shared_ptr<Object> Object::create(std::string name) {
    return std::make_shared<Object>(std::move(name));
}

template <class T>
static void copyInto(const std::unique_ptr<T>& from, std::unique_ptr<T>& to) {
    if (from) to = std::make_unique<T>(*from);
}

std::shared_ptr<Object> Object::clone(std::string name) const {
    auto copy = create(name.empty() ? name_ : std::move(name));
    copy->tag = tag;
    copy->localPosition = localPosition;
    copy->localScale = localScale;
    copy->active_ = active_;
    copyInto(image_, copy->image_);
    copyInto(text_, copy->text_);
    copyInto(button_, copy->button_);
    copyInto(touch_, copy->touch_);
    copyInto(light_, copy->light_);
    copyInto(particles_, copy->particles_);
    copyInto(animator_, copy->animator_);
    // Counted on the copy, not taken from the source: behaviours stay behind, so a node that acted
    // only through one counts 0 here. The loop over the children then adds their totals.
    copy->actors_ = copy->acts() ? 1 : 0;
    if (audio_) {
        AudioSource& a = copy->addAudioSource(audio_->audio());
        a.clip = audio_->clip;
        a.loop = audio_->loop;
        a.volume = audio_->volume;
    }
    for (auto& c : children_) {
        auto kid = c->clone();
        // Linked by hand because the copy is still private: setParent would climb and bump
        // versions for each node.
        kid->parent_ = copy.get();
        copy->actors_ += kid->actors_;
        copy->children_.push_back(std::move(kid));
    }
    return copy;
}

void Object::destroy() {
    // The parent holds the only owning pointer: leaving it frees the subtree.
    if (parent_) setParent(nullptr);
}

Object& Object::createChild(std::string name) {
    auto child = create(std::move(name));
    child->parent_ = this;
    children_.push_back(child);
    treeChanged();
    return *child;
}

void Object::setParent(Object* parent) {
    if (parent == parent_ || parent == this) return;
    // Keeps the object alive once the erase below drops its parent's pointer.
    std::shared_ptr<Object> self = shared_from_this();
    // The tree it leaves and the one it joins (itself, when it leaves for none) have both changed.
    treeChanged();
    // The whole subtree's count moves with it: with 3 actors below, the old ancestors each lose 3
    // and the new ones gain 3.
    const int64_t actors = actors_;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
        if (actors) parent_->countActors(-actors);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(self);
        if (actors) parent_->countActors(actors);
    }
    treeChanged();
}

void Object::countActors(int64_t n) {
    // The sum is done in 64 bits, so a negative step works on the unsigned count: 5 and -2 give 3.
    for (Object* o = this; o; o = o->parent_) o->actors_ = static_cast<uint32_t>(o->actors_ + n);
}

void Object::treeChanged() {
    Object* root = this;
    while (root->parent_) root = root->parent_;
    ++root->treeVersion_;
}

Object* Object::child(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Object* Object::find(const std::string& name) {
    if (name_ == name) return this;
    for (auto& c : children_)
        if (Object* hit = c->find(name)) return hit;
    return nullptr;
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::setActive(bool active) {
    if (active_ == active) return;
    // Must be read before the flag flips. Only a change from hidden to shown notifies; under a
    // hidden ancestor nothing is sent until that ancestor is shown.
    bool wasShown = activeInHierarchy();
    active_ = active;
    if (!wasShown && activeInHierarchy()) notifyShown();
}

void Object::notifyShown() {
    // A child switched off by its own flag stops the notice for its whole subtree.
    if (!active_) return;
    if (animator_ && !animator_->playOnShow.empty()) animator_->play(animator_->playOnShow);
    // Copy: a handler may add or re-parent children while we walk them.
    for (auto& b : behaviours_)
        if (b->bound()) b->onShow();
    auto kids = children_;
    for (auto& c : kids) c->notifyShown();
}

Vec3 Object::worldPosition() const {
    if (!parent_) return localPosition;
    return parent_->worldPosition() + localPosition.scaled(parent_->worldScale());
}

Vec3 Object::worldScale() const {
    if (!parent_) return localScale;
    return parent_->worldScale().scaled(localScale);
}

// Inverts worldPosition: with the parent at x 10 and scale 2, world x 16 gives local x 3. On an
// axis where the parent's scale is 0 the local value becomes 0.
void Object::setWorldPosition(const Vec3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Vec3 origin = parent_->worldPosition();
    Vec3 s = parent_->worldScale();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    Vec3 d = world - origin;
    localPosition = {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

template <class T>
static T& ensure(std::unique_ptr<T>& slot) {
    if (!slot) slot = std::make_unique<T>();
    return *slot;
}

Image& Object::addImage() {
    return ensure(image_);
}
Text& Object::addText() {
    return ensure(text_);
}
Button& Object::addButton() {
    return ensure(button_);
}
TouchArea& Object::addTouchArea() {
    return ensure(touch_);
}
Light2D& Object::addLight() {
    return ensure(light_);
}
// A new animator or burst acts in the frame: the tree's layout of its actors changes.
template <class T>
T& Object::ensureActing(std::unique_ptr<T>& part) {
    if (!part) {
        // Read before the part exists, since acts() would see it. An object with both an animator
        // and particles thus counts once.
        const bool acted = acts();
        part = std::make_unique<T>();
        if (!acted) countActors(1);
        treeChanged();
    }
    return *part;
}
Particles& Object::addParticles() {
    return ensureActing(particles_);
}
Animator& Object::addAnimator() {
    return ensureActing(animator_);
}
AudioSource& Object::addAudioSource(Audio& audio) {
    // A later call returns the existing source and ignores its argument.
    if (!audio_) audio_ = std::make_unique<AudioSource>(audio);
    return *audio_;
}

Text* Object::label() {
    if (text_) return text_.get();
    for (auto& c : children_)
        if (Text* t = c->label()) return t;
    return nullptr;
}

void Object::attach(std::unique_ptr<Behaviour> b) {
    b->object_ = this;
    // Taken before the push, so only the first acting part raises the count.
    const bool acted = acts();
    behaviours_.push_back(std::move(b));
    if (!acted) countActors(1);
    treeChanged();
}

}  // namespace engine
