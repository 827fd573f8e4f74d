/*
 * Builds a small canvas of controls and wires them to one behaviour that counts their input. The
 * builder creates the objects and hands the behaviour its tile and counter, while the behaviour
 * looks up the pad, the button and the hidden object by name, so those names must match on both
 * sides. Input changes the objects through the handlers, each update writes the click count to the
 * label, and the summary reads the results back from the objects, not from the behaviour.
 */
#include "game/scenes/demo_scene.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/behaviour.h"
#include "engine/runtime.h"
#include "game/mainscreen/sound_effects.h"

namespace game {

namespace {

// Counts what the demo's controls received, so scenarios can check input routing end to end.
class DemoBehaviour : public engine::Behaviour {
  public:
    int clicks = 0, presses = 0, drags = 0, releases = 0;
    engine::ObjectRef tile, counter;

    // Needs demoPad and demoButton to exist already, with their touch area and button, as both
    // lookups are used unchecked. The builder adds this behaviour before it creates them, so this
    // must not run until the builder is done.
    void awake() override {
        engine::Object* pad = object().find("demoPad");
        pad->touchArea()->onPress = [this](engine::Vec2) {
            ++presses;
            // Like the board: the pad switches itself off and still gets this press's drag
            // and release.
            object().find("demoPad")->touchArea()->enabled = false;
        };
        pad->touchArea()->onDrag = [this](engine::Vec2 p) {
            ++drags;
            // The tile is a child of the pad, so a canvas x fits as its local x only while the pad
            // stays at x 0 and unscaled.
            if (tile) tile->localPosition.x = rt().input().toCanvas(p).x;
        };
        pad->touchArea()->onRelease = [this](engine::Vec2) {
            ++releases;
            // Undoes the switch-off made by the press; without it the pad would stay off after its
            // first touch.
            object().find("demoPad")->touchArea()->enabled = true;
            game::playEffect(object().audioSource(), "tikses", 0.6f);
        };
        object().find("demoButton")->button()->onClick = [this] {
            ++clicks;
            game::playEffect(object().audioSource(), "mergeSes", 0.3f);
            // The object starts hidden, so one click shows it and a second hides it again.
            if (engine::Object* h = object().find("demoHidden")) h->setActive(!h->activeSelf());
        };
    }
    void update() override {
        if (counter) counter->text()->text = "Clicks " + std::to_string(clicks);
    }
};

// Returns the tile, not its label, so callers can animate, move or hide both together.
engine::Object& tile(engine::Object& parent, const std::string& name, engine::Vec3 at,
                     engine::Color colour, const std::string& label) {
    engine::Object& o = parent.createChild(name);
    o.localPosition = at;
    auto& img = o.addImage();
    img.color = colour;
    img.size = {112, 112};
    engine::Object& l = o.createChild(name + "Text");
    auto& t = l.addText();
    t.text = label;
    t.fontSize = 44;
    t.box = {104, 80};
    return o;
}

}  // namespace

void buildDemoScene(engine::Runtime& rt, engine::Object& root) {
    engine::Object& canvas = root.createChild("canvas");
    auto& demo = canvas.addBehaviour<DemoBehaviour>();
    // On the same object as the behaviour, whose handlers play their sounds through it.
    canvas.addAudioSource(rt.audio());

    engine::Object& back = canvas.createChild("background");
    back.addImage() = {{0.07f, 0.07f, 0.09f, 1}, {720, 1280}, engine::Shape::Rect, "", false};

    engine::Object& title = canvas.createChild("title");
    title.localPosition = {0, 520, 0};
    auto& tt = title.addText();
    tt.text = "Upmerge";
    tt.fontSize = 80;
    tt.box = {600, 110};

    engine::Object& pad = canvas.createChild("demoPad");
    pad.localPosition = {0, 100, 0};
    pad.addImage() = {{0.11f, 0.11f, 0.11f, 1}, {620, 600}, engine::Shape::Panel, "", false};
    pad.addTouchArea().size = {620, 600};
    demo.tile = &tile(pad, "demoTile", {0, 0, 0}, {0.9f, 0.41f, 0, 1}, "512");

    engine::Object& pulse =
        tile(canvas, "demoPulse", {-200, -330, 0}, {0.12f, 0.45f, 0.95f, 1}, "16");
    auto& anim = pulse.addAnimator();
    // The scale begins and ends at 1, peaking at 1.12 halfway, so a repeat joins without a jump.
    anim.clips.push_back({"pulse",
                          0.6f,
                          true,
                          {{engine::AnimProperty::ScaleXY, {{0, 1}, {0.3f, 1.12f}, {0.6f, 1}}}}});
    anim.playOnShow = "pulse";

    engine::Object& button = canvas.createChild("demoButton");
    button.localPosition = {150, -330, 0};
    button.addImage() = {{0.27f, 0.77f, 0.26f, 1}, {260, 100}, engine::Shape::Panel, "", false};
    button.addButton();
    engine::Object& bl = button.createChild("demoButtonText");
    bl.addText() = {"Tap me", 40, {1, 1, 1, 1}, engine::Align::Center, {240, 80}};

    engine::Object& counter = canvas.createChild("demoCounter");
    counter.localPosition = {0, -460, 0};
    counter.addText() = {"Clicks 0", 40, {1, 1, 1, 1}, engine::Align::Center, {500, 70}};
    demo.counter = &counter;

    engine::Object& hidden = tile(canvas, "demoHidden", {0, -560, 0}, {0.98f, 0.26f, 1, 1}, "2");
    hidden.setActive(false);
}

// An object that isn't found leaves its key out, so the summary also works when another scene is
// open.
void summariseDemoScene(nlohmann::json& s, engine::Runtime& runtime) {
    if (engine::Object* b = runtime.find("demoButton"))
        s["demo"]["button"] = b->button()->interactable;
    if (engine::Object* t = runtime.find("demoTile")) s["demo"]["tileX"] = t->localPosition.x;
    if (engine::Object* c = runtime.find("demoCounter")) s["demo"]["counter"] = c->text()->text;
    if (engine::Object* h = runtime.find("demoHidden")) s["demo"]["hidden"] = !h->activeSelf();
    if (engine::Object* p = runtime.find("demoPulse")) s["demo"]["pulseScale"] = p->localScale.x;
}

}  // namespace game
