#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/vec.h"

namespace engine {

// One thing a frontend handed to the input, as it handed it: what a recorder of replays keeps.
struct InputEvent {
    enum class Kind {
        Press,
        Move,
        Release,
        Cancel,
        Key,          // a key going down or up (`down`, `shift`, `repeat`)
        SetKey,       // a held key set without a press of its own
        ReleaseKeys,  // every key up
        Hover,
        HoverLeave,
        View,  // the view's size: `at` holds the width and height
    };
    Kind kind;
    Vec2 at;          // press, move, hover: the position
    std::string key;  // key, set key: its name
    bool down = false, shift = false, repeat = false;
};

// Pointer and keys. Positions are screen pixels of the canvas view, origin top left. Events are
// queued by the frontend and delivered by the runtime at the next frame.
class Input {
  public:
    // A key that went down, as the frame that delivers it reads it. Names are the window's key
    // names ("Left", "Space", "Return", "F1" …); the back key is "escape".
    struct KeyPress {
        std::string name;
        bool shift = false;   // a shift key was held with it
        bool repeat = false;  // the keyboard's auto-repeat, not a new press
    };

    using Listener = std::function<void(const InputEvent&)>;

    // A second press while one is held is nobody's: the held press keeps the pointer.
    void press(Vec2 screen);
    void move(Vec2 screen);
    void release();
    // Takes the held press away without a release, in its turn among the queued events: its touch
    // area hears onCancel, a button does not click. A frontend calls it when the window loses
    // the pointer (focus lost, minimised).
    void cancel();

    // A key going down or up. The held state changes at once; a key going down is also queued
    // and read by the next frame as one of its key presses.
    void key(const std::string& name, bool down, bool shift = false, bool repeat = false);
    void setKey(const std::string& name, bool down);
    bool keyHeld(const std::string& name) const;
    // The keys that went down since the last frame, in order, as that frame delivered them;
    // readable by its steps and until the next frame.
    const std::vector<KeyPress>& keyPresses() const { return pressed_; }
    bool keyPressed(const std::string& name) const;
    // Hides a held key from keyHeld until it is let go (or pressed anew; repeats stay hidden): an
    // overlay or view that closed on the back key keeps the screen under it from acting on the
    // same press.
    void swallowKey(const std::string& name) {
        if (keyHeld(name)) swallowed_.insert(name);
    }
    // Every key up, and the presses not yet delivered dropped, as when the window loses the
    // keyboard.
    void releaseKeys();
    // The same, and the presses this frame delivered dropped too, so no step of the frame reads
    // them: a full-screen ad has the keyboard to itself while it shows.
    void takeKeyboard() {
        releaseKeys();
        pressed_.clear();
    }

    // Where the pointer rests while no press is held (a mouse over the window); only how
    // buttons look depends on it.
    void hover(Vec2 screen);
    void hoverLeave();

    // Hears every event above as it is handed in, and every change of the view's size. The
    // runtime mutes it while the game itself runs, so only what comes from outside is heard.
    void setListener(Listener listener) { listener_ = std::move(listener); }
    void setMuted(bool muted) { muted_ = muted; }

    void setView(float width, float height);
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

    // Keyboard focus among the buttons a press could reach now: shown, interactable and on top
    // at their own centre (so the buttons of an open panel, not those under it), in reading
    // order, top to bottom, left to right.
    std::vector<Object*> focusable(Object& root) const;
    // Moves the focus to the next (or previous) reachable button, wrapping round; from no focus,
    // forwards, it starts on the first reachable main action.
    void focusNext(Object& root, bool backwards = false);
    Object* focused() const { return focused_.get(); }
    void clearFocus() { focused_ = ObjectRef(); }
    // Clicks the focused button as a release over it would; false when none can be clicked.
    bool clickFocused(Object& root);

    // Runs the queued events against the scene, then the drag of a held press, then brings the
    // buttons' looks up to date. `look`, when not 0, says the scene is as a look with that
    // number saw it (PictureChanges::hitCount): while the pointer rests, the view keeps its size
    // and the number stays, what lies under the pointer is what the last test found there.
    void deliver(Object& root, uint64_t look = 0);
    void reset();

  private:
    enum class Kind { Press, Move, Release, Cancel };
    struct Event {
        Kind kind;
        Vec2 pos;
    };
    bool reachable(Object& root, Object& o) const;
    void updateLooks(Object& root, uint64_t look = 0);

    std::vector<Event> queue_;
    std::map<std::string, bool> keys_;
    std::set<std::string> swallowed_;
    std::vector<KeyPress> keyQueue_, pressed_;
    float width_ = 720, height_ = 1280;
    Vec2 pointer_;
    bool down_ = false;
    ObjectRef target_;  // what the held press went to
    enum class Target { None, Touch, Button } targetKind_ = Target::None;
    Vec2 hover_;
    bool hovering_ = false;
    uint64_t hoverTested_ = 0;  // the look the resting pointer was last tested under (0: none)
    ObjectRef focused_;
    ObjectRef lookHovered_, lookHeld_, lookFocused_;  // the buttons whose looks are set
    Listener listener_;
    bool muted_ = false;
    void tell(const InputEvent& e) {
        if (listener_ && !muted_) listener_(e);
    }
};

}  // namespace engine
