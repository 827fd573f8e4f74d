// The resting pointer's hover, frame by frame, as the window plays it (a look at the picture
// after every frame) and as the headless driver does (no looks): what lights up under a pointer
// that does not move must follow everything that can come under it or go from under it, on the
// same frame either way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/runtime.h"

namespace {

// The objects a case moves. In tree order (later is on top): a button in the middle, one that
// may slide along a row above it, an invisible touch area and a clear veil over the middle
// (both off), and a closed panel over everything with its own button in the middle.
struct Stage {
    engine::Object* base = nullptr;
    engine::Object* slider = nullptr;
    engine::Object* cover = nullptr;
    engine::Object* veil = nullptr;
    engine::Object* panel = nullptr;
    engine::Object* group = nullptr;  // far off the row's middle, with a button in it
    engine::Object* twin = nullptr;   // hidden, just like the button in the middle
};

engine::Object& button(engine::Object& parent, const std::string& name, engine::Vec3 at);

struct HoverCase {
    const char* name;
    // Before frame `frame`, from outside the game (the pointer, the view, app events, posts).
    std::function<void(engine::Runtime&, Stage&, int frame)> before;
    // In frame `frame`'s steps (after the input of that frame was delivered).
    std::function<void(engine::Runtime&, Stage&, int frame)> step;
    // After each frame: the hovered buttons by name ("-": none).
    std::vector<std::string> hovered;
};

// Pixel (360, 640) of the 720x1280 view is canvas (0, 0); (360, 340) is canvas (0, 300).
constexpr engine::Vec2 kMiddle{360, 640}, kRow{360, 340};

void nothing(engine::Runtime&, Stage&, int) {}

const HoverCase kCases[] = {
    {"PanelOpensUnderTheRestingPointer",
     nothing,
     [](engine::Runtime&, Stage& s, int f) {
         if (f == 3) s.panel->setActive(true);
     },
     {"base", "base", "base", "base", "ok", "ok", "ok", "ok"}},
    {"PanelOpensAndClosesUnderTheRestingPointer",
     nothing,
     [](engine::Runtime&, Stage& s, int f) {
         if (f == 1) s.panel->setActive(true);
         if (f == 4) s.panel->setActive(false);
     },
     {"base", "base", "ok", "ok", "ok", "base", "base", "base"}},
    {"PanelOpensOnAnAppEventBeforeTheInput",
     [](engine::Runtime& rt, Stage&, int f) {
         if (f == 3) rt.postAppEvent(engine::AppEvent::Pause);
     },
     nothing,
     {"base", "base", "base", "ok", "ok", "ok", "ok", "ok"}},
    {"ButtonSlidesUnderThePointerAndOn",
     [](engine::Runtime& rt, Stage&, int f) {
         if (f == 0) rt.input().hover(kRow);
     },
     [](engine::Runtime&, Stage& s, int) { s.slider->localPosition.x += 100; },
     {"-", "-", "-", "slider", "slider", "slider", "-", "-"}},
    {"ButtonGrowsUnderThePointer",
     [](engine::Runtime& rt, Stage&, int f) {
         if (f == 0) rt.input().hover(kRow);
     },
     [](engine::Runtime&, Stage& s, int f) {
         if (f == 2) s.slider->localScale.x = 4;
         if (f == 5) s.slider->localScale.x = 1;
     },
     {"-", "-", "-", "slider", "slider", "slider", "-", "-"}},
    {"PointerMovesOffAndBackAndLeaves",
     [](engine::Runtime& rt, Stage&, int f) {
         if (f == 2) rt.input().hover(kRow);
         if (f == 5) rt.input().hover(kMiddle);
         if (f == 7) rt.input().hoverLeave();
     },
     nothing,
     {"base", "base", "-", "-", "-", "base", "base", "-"}},
    {"InvisibleTouchAreaSwitchedOnOverTheButton",
     nothing,
     [](engine::Runtime&, Stage& s, int f) {
         if (f == 2) s.cover->touchArea()->enabled = true;
         if (f == 5) s.cover->touchArea()->enabled = false;
     },
     {"base", "base", "base", "-", "-", "-", "base", "base"}},
    {"ClearVeilStartsBlockingOverTheButton",
     nothing,
     [](engine::Runtime&, Stage& s, int f) {
         if (f == 2) s.veil->image()->blocksInput = true;
     },
     {"base", "base", "base", "-", "-", "-", "-", "-"}},
    {"PressHoldsInsteadUntilReleased",
     [](engine::Runtime& rt, Stage&, int f) {
         if (f == 2) rt.input().press(kMiddle);
         if (f == 4) rt.input().release();
     },
     nothing,
     {"base", "base", "-", "-", "base", "base", "base", "base"}},
    {"PostedWorkMovesTheButtonAway",
     [](engine::Runtime& rt, Stage& s, int f) {
         if (f == 2) rt.post([b = s.base] { b->localPosition.x = 400; });
     },
     nothing,
     {"base", "base", "base", "-", "-", "-", "-", "-"}},
    {"ViewShrinksUnderThePointer",
     [](engine::Runtime& rt, Stage&, int f) {
         if (f == 3) rt.input().setView(360, 640);
     },
     nothing,
     {"base", "base", "base", "-", "-", "-", "-", "-"}},
    {"GroupCarriesTheButtonUnderThePointer",
     [](engine::Runtime& rt, Stage&, int f) {
         if (f == 0) rt.input().hover(kRow);
     },
     [](engine::Runtime&, Stage& s, int f) {
         if (f == 2) s.group->localPosition.x = -600;
         if (f == 4) s.group->localScale.x = 0.1f;
     },
     {"-", "-", "-", "carried", "carried", "-", "-", "-"}},
    {"ButtonPictureGrowsUnderThePointer",
     [](engine::Runtime& rt, Stage&, int f) {
         if (f == 0) rt.input().hover(kRow);
     },
     [](engine::Runtime&, Stage& s, int f) {
         if (f == 3) s.slider->image()->size.x = 1000;
     },
     {"-", "-", "-", "-", "slider", "slider", "slider", "slider"}},
    // The picture changes every frame, somewhere else: the pointer stays where it rests.
    {"PictureChangesElsewhere",
     nothing,
     [](engine::Runtime&, Stage& s, int f) {
         s.slider->image()->color.r = 0.1f * static_cast<float>(f);
         if (f == 5) s.veil->setActive(false);
     },
     {"base", "base", "base", "base", "base", "base", "base", "base"}},
    // Another button just like it, at the same place, shown in its stead: the other lights.
    {"TwinShownInTheButtonsPlace",
     nothing,
     [](engine::Runtime&, Stage& s, int f) {
         if (f != 3) return;
         s.base->setActive(false);
         s.twin->setActive(true);
     },
     {"base", "base", "base", "base", "twin", "twin", "twin", "twin"}},
    // A new scene starts with no pointer resting on it, until the pointer is heard of again.
    {"AnotherSceneHasAButtonThere",
     [](engine::Runtime& rt, Stage&, int f) {
         if (f == 4) rt.input().hover(kMiddle);
     },
     [](engine::Runtime& rt, Stage&, int f) {
         if (f == 2) rt.loadScene("other");
     },
     {"base", "base", "-", "-", "again", "again", "again", "again"}},
};

struct Param {
    HoverCase c;
    bool looked;  // the window's look at the picture after every frame
};

std::string paramName(const ::testing::TestParamInfo<Param>& info) {
    return std::string(info.param.c.name) + (info.param.looked ? "_Looked" : "_Unlooked");
}

std::vector<Param> params() {
    std::vector<Param> out;
    for (const HoverCase& c : kCases)
        for (bool looked : {true, false}) out.push_back({c, looked});
    return out;
}

// Runs a case's doings at their frames; opens the panel on an app event.
struct Director : engine::Behaviour {
    const HoverCase* c = nullptr;
    Stage* stage = nullptr;
    const int* frame = nullptr;
    void update() override { c->step(rt(), *stage, *frame); }
    void onAppPause(bool) override { stage->panel->setActive(true); }
};

engine::Object& button(engine::Object& parent, const std::string& name, engine::Vec3 at) {
    auto& o = parent.createChild(name);
    o.localPosition = at;
    o.addImage().size = {200, 100};
    o.addButton();
    return o;
}

class HoverTest : public ::testing::TestWithParam<Param> {
  protected:
    engine::Runtime::Options options() {
        engine::Runtime::Options o;
        o.memoryStore = true;
        return o;
    }

    void build(engine::Runtime& rt) {
        rt.registerScene("stage", [this](engine::Runtime&, engine::Object& root) {
            auto& d = root.addBehaviour<Director>();
            d.c = &GetParam().c;
            d.stage = &stage;
            d.frame = &frame;
            stage.base = &button(root, "base", {0, 0, 0});
            stage.twin = &button(root, "twin", {0, 0, 0});
            stage.twin->setActive(false);
            stage.slider = &button(root, "slider", {-400, 300, 0});
            stage.group = &root.createChild("group");
            stage.group->localPosition = {-1000, 300, 0};  // the button at x -400
            button(*stage.group, "carried", {600, 0, 0});
            stage.cover = &root.createChild("cover");
            auto& t = stage.cover->addTouchArea();
            t.size = {300, 300};
            t.enabled = false;
            stage.veil = &root.createChild("veil");
            stage.veil->addImage().size = {720, 1280};
            stage.panel = &root.createChild("panel");
            auto& shade = stage.panel->addImage();
            shade.size = {720, 1280};
            shade.blocksInput = true;
            button(*stage.panel, "ok", {0, 0, 0});
            stage.panel->setActive(false);
        });
        rt.registerScene("other", [](engine::Runtime&, engine::Object& root) {
            button(root, "again", {0, 0, 0});
        });
    }

    static std::string hovered(engine::Object& root) {
        std::string names;
        engine::forEachInTree(root, [&](engine::Object& o) {
            if (o.button() && o.button()->hovered) names += (names.empty() ? "" : ",") + o.name();
        });
        return names.empty() ? "-" : names;
    }

    Stage stage;
    int frame = 0;
};

TEST_P(HoverTest, LightsWhatIsUnderTheRestingPointerFrameByFrame) {
    const Param& p = GetParam();
    engine::Runtime rt(options());
    build(rt);
    std::string error;
    ASSERT_TRUE(rt.start("stage", error)) << error;
    rt.input().hover(kMiddle);
    if (p.looked) rt.pictureChanges();
    std::vector<std::string> got;
    for (frame = 0; frame < static_cast<int>(p.c.hovered.size()); ++frame) {
        p.c.before(rt, stage, frame);
        rt.frame(1.0f / 60);
        if (p.looked) rt.pictureChanges();
        got.push_back(hovered(*rt.root()));
    }
    EXPECT_EQ(got, p.c.hovered);
}

INSTANTIATE_TEST_SUITE_P(Cases, HoverTest, ::testing::ValuesIn(params()), paramName);

}  // namespace
