#include "game/desktop/KeyboardPlay.h"

#include <algorithm>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/desktop/display_settings.h"
#include "game/mainscreen/AS_Yonetim.h"

namespace {

bool isThrowKey(const std::string& name) {
    return name == "Space" || name == "Return" || name == "Up";
}

// "1" … "5" as a column, or -1.
int columnKey(const std::string& name) {
    if (name.size() != 1 || name[0] < '1' || name[0] >= '1' + board::kColumns) return -1;
    return name[0] - '1';
}

}  // namespace

void KeyboardPlay::update() {
    engine::Input& in = rt().input();
    const float now = rt().time().time();
    // The aim's press went down at the start of this frame, unless something held the pointer.
    if (pressQueued_) {
        pressQueued_ = false;
        holding_ = in.pointerDown();
        pressedAt_ = now;
    } else if (holding_ && !in.pointerDown()) {
        // Ended elsewhere: a mouse took it over and let go, or the window lost focus.
        holding_ = throwPending_ = false;
        column_ = kMiddleColumn;
    }
    // A panel opened over the aim (the back key): the aim comes to nothing, and the pointer is
    // free for the panel's buttons.
    if (holding_ && covered()) cancelAim();

    for (const engine::Input::KeyPress& k : in.keyPresses()) onKey(k.name, k.shift, k.repeat);

    // Strictly past the delay: the drag of this frame has shown the aimed block by then.
    if (throwPending_ && holding_ && now > pressedAt_ + KoordKontrol::kAimShowDelay) {
        in.release();
        holding_ = throwPending_ = false;
        column_ = kMiddleColumn;
    }
    display_settings::keepStored(rt());
}

void KeyboardPlay::onKey(const std::string& name, bool shift, bool repeat) {
    engine::Input& in = rt().input();
    engine::Object& root = *rt().root();
    if (name == "F1" || name == "?") {
        if (!repeat) toggleHelp();
        return;
    }
    if (helpShown()) {
        // The overlay has the keyboard: Escape closes it and is not the back key this time.
        if (name == "escape") {
            toggleHelp();
            in.swallowKey("escape");
        } else if (name == "Tab") {
            in.focusNext(root, shift);
        } else if (!repeat && (name == "Return" || name == "Space")) {
            toggleHelp();
        }
        return;
    }
    if (name == "Tab") {
        in.focusNext(root, shift);
        return;
    }
    if ((name == "Return" || name == "Space") && in.focused()) {
        if (!repeat) in.clickFocused(root);
        return;
    }
    if (const int c = columnKey(name); c >= 0) {
        if (tapColumns)
            tapColumn(c);
        else
            aimAt(c);
    } else if (name == "Left" || name == "A" || name == "Right" || name == "D") {
        if (tapColumns) return;
        const int step = name == "Left" || name == "A" ? -1 : 1;
        aimAt(aiming() ? column_ + step : kMiddleColumn);
    } else if (isThrowKey(name)) {
        if (!repeat && !tapColumns) throwAim();
    } else if (name == "P") {
        // P pauses and, on the pause panel, resumes, as its Resume button does.
        if (!repeat && !click(resumeButton)) click(pauseButton);
    } else if (name == "M") {
        if (!repeat) toggle(musicSwitch, "Music", AS_Yonetim::musicOnOff != 0);
    } else if (name == "S") {
        if (!repeat) toggle(soundSwitch, "Sound", AS_Yonetim::soundOnOff != 0);
    }
}

engine::Vec2 KeyboardPlay::columnPoint(int column) const {
    const engine::Input& in = rt().input();
    const float w = in.screenWidth();
    // The middle of the column's band, where the game's own lookup finds that column, at the
    // height of the first target's centre.
    float y = in.screenHeight() / 2;
    if (!aimTargets.empty())
        if (engine::Object* t = aimTargets.front().get()) y = in.toScreen(t->worldPosition()).y;
    return {w * board::kBandMargin + w * board::kBandWidth * (static_cast<float>(column) + 0.5f),
            y};
}

engine::Object* KeyboardPlay::targetAt(engine::Vec2 p) const {
    engine::Object* hit = rt().input().hitTest(*rt().root(), p);
    if (!hit || !hit->touchArea() || !hit->touchArea()->enabled) return nullptr;
    for (const Ref& t : aimTargets)
        if (t.get() == hit) return hit;
    return nullptr;
}

bool KeyboardPlay::covered() const {
    engine::Object* hit = rt().input().hitTest(*rt().root(), columnPoint(column_));
    if (!hit) return false;
    return std::none_of(aimTargets.begin(), aimTargets.end(),
                        [hit](const Ref& t) { return t.get() == hit; });
}

void KeyboardPlay::aimAt(int column) {
    engine::Input& in = rt().input();
    column = std::clamp(column, 0, board::kColumns - 1);
    if (aiming()) {
        column_ = column;
        in.move(columnPoint(column));
        return;
    }
    // The mouse has the pointer; or nothing (a panel, smash mode, a turn still running) would
    // take a press there.
    if (in.pointerDown()) return;
    const engine::Vec2 p = columnPoint(column);
    if (!targetAt(p)) return;
    column_ = column;
    in.press(p);
    pressQueued_ = true;
}

void KeyboardPlay::throwAim() {
    if (!aiming()) aimAt(kMiddleColumn);
    if (aiming()) throwPending_ = true;
}

void KeyboardPlay::cancelAim() {
    if (aiming()) rt().input().cancel();
    pressQueued_ = holding_ = throwPending_ = false;
    column_ = kMiddleColumn;
}

void KeyboardPlay::tapColumn(int column) {
    engine::Input& in = rt().input();
    if (in.pointerDown() || column < 0) return;
    engine::Vec2 p = columnPoint(column);
    if (static_cast<size_t>(column) < aimTargets.size())
        if (engine::Object* t = aimTargets[static_cast<size_t>(column)].get())
            p = in.toScreen(t->worldPosition());
    if (!targetAt(p)) return;
    in.press(p);
    in.release();
}

bool KeyboardPlay::click(const Ref& button) {
    engine::Input& in = rt().input();
    engine::Object* o = button.get();
    if (!o || !o->activeInHierarchy()) return false;
    // Our own aim gives the pointer up; a mouse holding it keeps it.
    if (aiming())
        cancelAim();
    else if (in.pointerDown())
        return false;
    const engine::Vec2 p = in.toScreen(o->worldPosition());
    if (in.hitTest(*rt().root(), p) != o) return false;
    in.press(p);
    in.release();
    return true;
}

// The switches work wherever they are, also inside a panel that is not open, as their buttons
// would once it is.
void KeyboardPlay::toggle(const Ref& button, const char* what, bool wasOn) {
    engine::Object* o = button.get();
    engine::Button* b = o ? o->button() : nullptr;
    if (!b || !b->interactable || !b->onClick) return;
    b->onClick();
    // A stored value other than 0 or 1 does not toggle: nothing to say then.
    const int32_t now =
        std::string(what) == "Music" ? AS_Yonetim::musicOnOff : AS_Yonetim::soundOnOff;
    if (notice && (now != 0) != wasOn) notice(std::string(what) + (now != 0 ? " on" : " off"));
}

void KeyboardPlay::toggleHelp() {
    engine::Object* o = help.get();
    if (!o) return;
    const bool show = !o->activeSelf();
    if (show) cancelAim();
    o->setActive(show);
    rt().input().clearFocus();
}

bool KeyboardPlay::helpShown() const {
    engine::Object* o = help.get();
    return o && o->activeInHierarchy();
}
