#include "engine/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kCanvasWidth = 720;
constexpr float kCanvasHeight = 1280;
// Buttons whose centres lie this close in height (canvas units) read as one row for the focus.
constexpr float kFocusRow = 48;
}  // namespace

void Input::press(Vec2 screen) {
    queue_.push_back({Kind::Press, screen});
    tell({InputEvent::Kind::Press, screen, {}});
}

void Input::move(Vec2 screen) {
    queue_.push_back({Kind::Move, screen});
    tell({InputEvent::Kind::Move, screen, {}});
}

void Input::release() {
    queue_.push_back({Kind::Release, {}});
    tell({InputEvent::Kind::Release, {}, {}});
}

void Input::cancel() {
    queue_.push_back({Kind::Cancel, {}});
    tell({InputEvent::Kind::Cancel, {}, {}});
}

void Input::key(const std::string& name, bool down, bool shift, bool repeat) {
    keys_[name] = down;
    if (!down || !repeat) swallowed_.erase(name);
    if (down) keyQueue_.push_back({name, shift, repeat});
    tell({InputEvent::Kind::Key, {}, name, down, shift, repeat});
}

void Input::setKey(const std::string& name, bool down) {
    keys_[name] = down;
    if (!down) swallowed_.erase(name);
    tell({InputEvent::Kind::SetKey, {}, name, down});
}

void Input::hover(Vec2 screen) {
    hover_ = screen;
    hovering_ = true;
    hoverTested_ = 0;
    tell({InputEvent::Kind::Hover, screen, {}});
}

void Input::hoverLeave() {
    hovering_ = false;
    hoverTested_ = 0;
    tell({InputEvent::Kind::HoverLeave, {}, {}});
}

void Input::setView(float width, float height) {
    // The window lays itself out again on many events; only a real change is news.
    const bool changed = width != width_ || height != height_;
    width_ = width;
    height_ = height;
    if (changed) hoverTested_ = 0;
    if (changed) tell({InputEvent::Kind::View, {width, height}, {}});
}

bool Input::keyHeld(const std::string& name) const {
    auto it = keys_.find(name);
    return it != keys_.end() && it->second && !swallowed_.count(name);
}

bool Input::keyPressed(const std::string& name) const {
    return std::any_of(pressed_.begin(), pressed_.end(),
                       [&](const KeyPress& k) { return k.name == name; });
}

void Input::releaseKeys() {
    keys_.clear();
    swallowed_.clear();
    // Presses still on their way belong to a keyboard the window no longer has.
    keyQueue_.clear();
    tell({InputEvent::Kind::ReleaseKeys, {}, {}});
}

float Input::canvasScale() const {
    return std::min(width_ / kCanvasWidth, height_ / kCanvasHeight);
}

// The canvas is scaled uniformly to fit the view and centred in it.
Vec2 Input::toScreen(const Vec3& canvas) const {
    float s = canvasScale();
    return {width_ / 2 + canvas.x * s, height_ / 2 - canvas.y * s};
}

Vec3 Input::toCanvas(Vec2 screen) const {
    float s = canvasScale();
    if (s <= 0) return {};
    return {(screen.x - width_ / 2) / s, (height_ / 2 - screen.y) / s, 0};
}

Object* Input::hitTest(Object& root, Vec2 screen) const {
    Object* hit = nullptr;
    const Vec3 p = toCanvas(screen);
    auto inside = [&p](Vec3 centre, Vec3 scale, Vec2 size) {
        float w = std::fabs(size.x * scale.x), h = std::fabs(size.y * scale.y);
        return p.x >= centre.x - w / 2 && p.x <= centre.x + w / 2 && p.y >= centre.y - h / 2 &&
               p.y <= centre.y + h / 2;
    };
    // Later in draw order is on top, so the last match wins. Hidden subtrees are skipped whole.
    // Places and scales are composed on the way down as worldPosition and worldScale compose
    // them, once an object instead of once an ancestor.
    auto visit = [&](auto& self, Object& o, Vec3 pos, Vec3 scale) -> void {
        if (!o.activeSelf()) return;
        if (TouchArea* t = o.touchArea(); t && t->enabled && inside(pos, scale, t->size))
            hit = &o;
        else if (Button* b = o.button()) {
            Vec2 size = b->size;
            if ((size.x == 0 || size.y == 0) && o.image()) size = o.image()->size;
            if (inside(pos, scale, size)) hit = &o;
        } else if (Image* img = o.image(); img && img->blocksInput && inside(pos, scale, img->size))
            hit = &o;
        for (auto& c : o.children())
            self(self, *c, pos + c->localPosition.scaled(scale), scale.scaled(c->localScale));
    };
    visit(visit, root, root.worldPosition(), root.worldScale());
    return hit;
}

bool Input::reachable(Object& root, Object& o) const {
    const Button* b = o.button();
    return b && b->interactable && o.activeInHierarchy() &&
           hitTest(root, toScreen(o.worldPosition())) == &o;
}

std::vector<Object*> Input::focusable(Object& root) const {
    std::vector<Object*> out;
    forEachInTree(root, [&](Object& o) {
        if (o.button() && reachable(root, o)) out.push_back(&o);
    });
    auto row = [](const Object* o) { return std::floor(-o->worldPosition().y / kFocusRow); };
    std::stable_sort(out.begin(), out.end(), [&](const Object* a, const Object* b) {
        float ra = row(a), rb = row(b);
        return ra != rb ? ra < rb : a->worldPosition().x < b->worldPosition().x;
    });
    return out;
}

void Input::focusNext(Object& root, bool backwards) {
    std::vector<Object*> all = focusable(root);
    if (all.empty()) {
        clearFocus();
        return;
    }
    auto it = std::find(all.begin(), all.end(), focused_.get());
    long n = static_cast<long>(all.size());
    long i;
    if (it == all.end()) {
        // Forwards from nothing: the first main action within reach, else the first button.
        auto main = std::find_if(all.begin(), all.end(),
                                 [](const Object* o) { return o->button()->mainAction; });
        i = backwards ? n - 1 : main == all.end() ? 0 : main - all.begin();
    } else
        i = ((it - all.begin()) + (backwards ? n - 1 : 1)) % n;
    focused_ = all[static_cast<size_t>(i)];
    updateLooks(root);
}

bool Input::clickFocused(Object& root) {
    Object* o = focused_.get();
    if (!o || !reachable(root, *o)) return false;
    if (o->button()->onClick) o->button()->onClick();
    return true;
}

void Input::deliver(Object& root, uint64_t look) {
    pressed_.clear();
    pressed_.swap(keyQueue_);
    std::vector<Event> events;
    events.swap(queue_);
    for (const Event& e : events) {
        switch (e.kind) {
            case Kind::Move:
                pointer_ = e.pos;
                break;
            case Kind::Press: {
                if (down_) break;
                pointer_ = e.pos;
                down_ = true;
                target_ = ObjectRef();
                targetKind_ = Target::None;
                // A press goes where it lands: the keyboard's focus gives way to it.
                clearFocus();
                Object* hit = hitTest(root, e.pos);
                if (!hit) break;
                target_ = hit;
                if (TouchArea* t = hit->touchArea(); t && t->enabled) {
                    targetKind_ = Target::Touch;
                    if (t->onPress) t->onPress(e.pos);
                } else if (hit->button()) {
                    targetKind_ = Target::Button;
                }
                break;
            }
            case Kind::Release:
            case Kind::Cancel: {
                if (!down_) break;
                down_ = false;
                Object* t = target_.get();
                Target kind = targetKind_;
                target_ = ObjectRef();
                targetKind_ = Target::None;
                if (!t) break;
                if (e.kind == Kind::Cancel) {
                    if (kind == Target::Touch && t->touchArea() && t->touchArea()->onCancel)
                        t->touchArea()->onCancel(pointer_);
                    break;
                }
                // The touch area keeps getting its own press's events even once switched off.
                if (kind == Target::Touch && t->touchArea()) {
                    if (t->touchArea()->onRelease) t->touchArea()->onRelease(pointer_);
                } else if (kind == Target::Button && t->button()) {
                    Button* b = t->button();
                    if (b->interactable && t->activeInHierarchy() && hitTest(root, pointer_) == t &&
                        b->onClick)
                        b->onClick();
                }
                break;
            }
        }
    }
    if (down_ && targetKind_ == Target::Touch) {
        if (Object* t = target_.get(); t && t->touchArea() && t->touchArea()->onDrag)
            t->touchArea()->onDrag(pointer_);
    }
    updateLooks(root, look);
}

// The looks follow what the events left: a held press shows on its button while the pointer is
// still over it, the resting pointer lights what it rests on, and a focus that can no longer be
// reached (hidden, covered by a panel, locked) is let go. The resting pointer's test is taken
// over from the last one while the scene is as the same look saw it (see deliver).
void Input::updateLooks(Object& root, uint64_t look) {
    Object* held = nullptr;
    Object* hovered = nullptr;
    if (down_ && targetKind_ == Target::Button) {
        Object* t = target_.get();
        if (t && t->activeInHierarchy() && hitTest(root, pointer_) == t) held = t;
    } else if (!down_ && hovering_) {
        if (Object* h = lookHovered_.get(); look && look == hoverTested_ && (!h || h->button())) {
            hovered = h;
        } else {
            Object* hit = hitTest(root, hover_);
            if (hit && hit->button()) hovered = hit;
        }
    }
    hoverTested_ = !down_ && hovering_ ? look : 0;
    if (Object* f = focused_.get(); f && !reachable(root, *f)) clearFocus();

    auto set = [](ObjectRef& last, Object* now, bool Button::*flag) {
        if (Object* old = last.get(); old && old != now && old->button())
            old->button()->*flag = false;
        if (now) now->button()->*flag = true;
        last = now;
    };
    set(lookHeld_, held, &Button::held);
    set(lookHovered_, hovered, &Button::hovered);
    set(lookFocused_, focused_.get(), &Button::focused);
}

void Input::reset() {
    queue_.clear();
    keys_.clear();
    swallowed_.clear();
    keyQueue_.clear();
    pressed_.clear();
    pointer_ = {};
    down_ = false;
    target_ = ObjectRef();
    targetKind_ = Target::None;
    hovering_ = false;
    hoverTested_ = 0;
    focused_ = ObjectRef();
    lookHovered_ = lookHeld_ = lookFocused_ = ObjectRef();
}

}  // namespace engine
