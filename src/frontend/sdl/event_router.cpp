#include "frontend/sdl/event_router.h"

namespace frontend {

void EventRouter::layout(engine::Runtime& rt, int windowW, int windowH, int pixelsW, int pixelsH) {
    windowW_ = windowW;
    windowH_ = windowH;
    pixelsW_ = pixelsW;
    pixelsH_ = pixelsH;
    view_ = View::fit(pixelsW, pixelsH);
    // A sliver of a window keeps the last real view for the game; nothing is drawn meanwhile.
    if (!view_.empty()) rt.input().setView(view_.w, view_.h);
}

engine::Vec2 EventRouter::fromPoints(float x, float y) const {
    float kx = windowW_ > 0 ? static_cast<float>(pixelsW_) / windowW_ : 1;
    float ky = windowH_ > 0 ? static_cast<float>(pixelsH_) / windowH_ : 1;
    return {x * kx - view_.x, y * ky - view_.y};
}

bool EventRouter::inView(engine::Vec2 p) const {
    return !view_.empty() && p.x >= 0 && p.y >= 0 && p.x < view_.w && p.y < view_.h;
}

void EventRouter::press(engine::Runtime& rt, engine::Vec2 p, Source source) {
    if (down_ != Source::None || !inView(p)) return;  // a press on the letterbox is nobody's
    down_ = source;
    rt.input().press(p);
}

void EventRouter::cancelHeld(engine::Runtime& rt) {
    // The keys' ups will not come to us either. The press may be the mouse's, a finger's or the
    // keyboard's aim: whichever holds the pointer, it is taken back.
    rt.input().releaseKeys();
    rt.input().cancel();
    down_ = Source::None;
}

std::string EventRouter::keyName(const SDL_KeyboardEvent& key) {
    const SDL_Keysym& k = key.keysym;
    if (k.scancode == SDL_SCANCODE_ESCAPE || k.scancode == SDL_SCANCODE_AC_BACK ||
        k.sym == SDLK_ESCAPE || k.sym == SDLK_AC_BACK)
        return "escape";
    const bool shift = (k.mod & KMOD_SHIFT) != 0;
    // "?" is a shifted slash on most layouts; the keypad's keys stand for the main ones.
    if (k.sym == SDLK_QUESTION ||
        (shift && (k.sym == SDLK_SLASH || (k.sym == 0 && k.scancode == SDL_SCANCODE_SLASH))))
        return "?";
    if (k.sym == SDLK_KP_ENTER || k.scancode == SDL_SCANCODE_KP_ENTER) return "Return";
    if (k.scancode >= SDL_SCANCODE_KP_1 && k.scancode <= SDL_SCANCODE_KP_9)
        return std::to_string(k.scancode - SDL_SCANCODE_KP_1 + 1);
    // The key as the layout prints it; without a keycode (a synthetic event), the key in its
    // place on a US keyboard.
    const char* name = k.sym != 0 ? SDL_GetKeyName(k.sym) : SDL_GetScancodeName(k.scancode);
    return name ? name : "";
}

void EventRouter::releaseHeld(engine::Runtime& rt, const engine::Vec2* at) {
    if (down_ == Source::None) return;
    if (at) rt.input().move(*at);
    rt.input().release();
    down_ = Source::None;
}

void EventRouter::onMouse(const SDL_Event& e, engine::Runtime& rt, Action& a) {
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        engine::Vec2 p = fromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        // A resting mouse only lights what it is over; a held one drags.
        if (down_ == Source::Mouse)
            rt.input().move(p);
        else
            rt.input().hover(p);
        return;
    }
    // Touches also arrive as mouse events; they are handled as fingers.
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    engine::Vec2 p = fromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    a.pointer = true;
    if (e.type == SDL_MOUSEBUTTONDOWN)
        press(rt, p, Source::Mouse);
    else if (down_ == Source::Mouse)
        releaseHeld(rt, &p);
}

void EventRouter::onFinger(const SDL_TouchFingerEvent& f, engine::Runtime& rt, Action& a) {
    // Finger positions are fractions of the window.
    engine::Vec2 p{f.x * pixelsW_ - view_.x, f.y * pixelsH_ - view_.y};
    a.pointer = f.type != SDL_FINGERMOTION;
    if (f.type == SDL_FINGERDOWN) {
        if (down_ == Source::None && inView(p)) finger_ = f.fingerId;
        press(rt, p, Source::Finger);
    } else if (down_ == Source::Finger && f.fingerId == finger_) {
        if (f.type == SDL_FINGERMOTION)
            rt.input().move(p);
        else
            releaseHeld(rt, &p);
    }
}

void EventRouter::onKey(const SDL_KeyboardEvent& key, engine::Runtime& rt, Action& a) {
    const bool down = key.type == SDL_KEYDOWN;
    if (key.keysym.scancode == SDL_SCANCODE_F11) {
        a.toggleFullscreen = down && !key.repeat;
        return;
    }
    std::string name = keyName(key);
    if (name.empty()) return;
    rt.input().key(name, down, (key.keysym.mod & KMOD_SHIFT) != 0, key.repeat != 0);
    a.keyDown = down;
}

void EventRouter::onWindow(const SDL_WindowEvent& w, engine::Runtime& rt, Action& a) {
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            rt.postAppEvent(engine::AppEvent::FocusGained);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The button-up of a press may never come back to us, and a press the player did
            // not end must not throw: it is taken back.
            cancelHeld(rt);
            rt.postAppEvent(engine::AppEvent::FocusLost);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            toBackground(rt);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            rt.input().hoverLeave();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (minimized_) rt.postAppEvent(engine::AppEvent::Resume);
            minimized_ = hidden_ = false;
            a.relayout = a.repaint = true;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            a.repaint = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            a.relayout = a.repaint = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            a.close = true;
            break;
        default:
            break;
    }
}

void EventRouter::toBackground(engine::Runtime& rt) {
    cancelHeld(rt);
    if (!minimized_) rt.postAppEvent(engine::AppEvent::Pause);
    minimized_ = true;
}

EventRouter::Action EventRouter::handle(const SDL_Event& e, engine::Runtime& rt) {
    Action a;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            onMouse(e, rt, a);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            onFinger(e.tfinger, rt, a);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            onKey(e.key, rt, a);
            break;
        case SDL_WINDOWEVENT:
            onWindow(e.window, rt, a);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            toBackground(rt);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (minimized_) rt.postAppEvent(engine::AppEvent::Resume);
            minimized_ = false;
            a.repaint = true;
            break;
        case SDL_APP_TERMINATING:
        case SDL_QUIT:
            a.close = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            a.resetTextures = a.repaint = true;
            break;
        default:
            break;
    }
    return a;
}

}  // namespace frontend
