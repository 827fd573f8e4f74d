#include "engine/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kCanvasWidth = 720;
constexpr float kCanvasHeight = 1280;
}  // namespace

bool Input::keyHeld(const std::string& name) const {
    auto it = keys_.find(name);
    return it != keys_.end() && it->second && swallowed_.count(name) == 0;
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

bool Input::contains(const Object& o, Vec2 screen, Vec2 size) const {
    Vec3 centre = o.worldPosition();
    Vec3 scale = o.worldScale();
    float w = std::fabs(size.x * scale.x), h = std::fabs(size.y * scale.y);
    Vec3 p = toCanvas(screen);
    return p.x >= centre.x - w / 2 && p.x <= centre.x + w / 2 && p.y >= centre.y - h / 2 &&
           p.y <= centre.y + h / 2;
}

Object* Input::hitTest(Object& root, Vec2 screen) const {
    Object* hit = nullptr;
    // Later in draw order is on top, so the last match wins. Hidden subtrees are skipped whole.
    auto visit = [&](auto& self, Object& o) -> void {
        if (!o.activeSelf()) return;
        if (TouchArea* t = o.touchArea(); t && t->enabled && contains(o, screen, t->size))
            hit = &o;
        else if (Button* b = o.button()) {
            Vec2 size = b->size;
            if ((size.x == 0 || size.y == 0) && o.image()) size = o.image()->size;
            if (contains(o, screen, size)) hit = &o;
        } else if (Image* img = o.image();
                   img && img->blocksInput && contains(o, screen, img->size))
            hit = &o;
        for (auto& c : o.children()) self(self, *c);
    };
    visit(visit, root);
    return hit;
}

void Input::deliver(Object& root) {
    std::vector<Event> events;
    events.swap(queue_);
    for (const Event& e : events) {
        switch (e.kind) {
            case Kind::Move:
                pointer_ = e.pos;
                break;
            case Kind::Press: {
                pointer_ = e.pos;
                down_ = true;
                target_ = ObjectRef();
                targetKind_ = Target::None;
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
            case Kind::Release: {
                if (!down_) break;
                down_ = false;
                Object* t = target_.get();
                Target kind = targetKind_;
                target_ = ObjectRef();
                targetKind_ = Target::None;
                if (!t) break;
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
}

void Input::reset() {
    queue_.clear();
    keys_.clear();
    swallowed_.clear();
    pointer_ = {};
    down_ = false;
    target_ = ObjectRef();
    targetKind_ = Target::None;
}

}  // namespace engine
