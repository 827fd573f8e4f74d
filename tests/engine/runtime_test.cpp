/*
 * Drives engine::Runtime through starts, frames and scene loads and compares the order of what
 * happened with a list. Scenes are registered as functions that build a tree; start builds the
 * first one, and each frame then delivers app events, input and posted work, runs the steps and
 * the animators, and carries out a requested load last. Behaviours and callbacks write to one list
 * per test, so order shows across objects. Starting the same runtime again stands for a new
 * process: the hook runs, the clock restarts and posted work is dropped, while a load does none of
 * this.
 */
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "support/temp_folder.h"

namespace {

// Records every hook it gets in one shared journal, so ordering across objects is visible.
struct Journal {
    std::vector<std::string> lines;
};

// Keeps a reference to the journal, so the journal has to outlive the scene that holds the
// behaviour.
class Recorder : public engine::Behaviour {
  public:
    Recorder(Journal& j, std::string id) : j_(j), id_(std::move(id)) {}
    void awake() override {
        j_.lines.push_back(id_ + ".awake@" + std::to_string(rt().time().time()));
    }
    void start() override { j_.lines.push_back(id_ + ".start"); }
    void update() override { j_.lines.push_back(id_ + ".update"); }
    void onShow() override { j_.lines.push_back(id_ + ".show"); }
    void onAppPause(bool p) override { j_.lines.push_back(id_ + (p ? ".pause" : ".resume")); }
    void onAppQuit() override { j_.lines.push_back(id_ + ".quit"); }

  private:
    Journal& j_;
    std::string id_;
};

// A process-wide static as the game keeps them: a scene load keeps its value, and only a process
// start (whose hook resets it, as the game resets its own) gives it its fresh value again.
struct Counter {
    // Shared by all tests in this process, so a test that reads it sets it first.
    static int loads;
};
int Counter::loads = 0;

class RuntimeTest : public ::testing::Test {
  protected:
    engine::Runtime::Options options() {
        engine::Runtime::Options o;
        o.memoryStore = true;
        return o;
    }
    // A fixture member, so it outlives the runtime that each test makes as a local and the
    // behaviours in it.
    Journal journal;
};

TEST_F(RuntimeTest, CreationRunsAtTimeZeroInTreeOrderThenStartThenFrames) {
    engine::Runtime rt(options());
    rt.registerScene("a", [this](engine::Runtime&, engine::Object& root) {
        auto& first = root.createChild("first");
        first.addBehaviour<Recorder>(journal, "first");
        first.createChild("child").addBehaviour<Recorder>(journal, "child");
        auto& hidden = root.createChild("hidden");
        hidden.addBehaviour<Recorder>(journal, "hidden");
        // Hidden while the scene is built: it still gets awake and start, but no show and no
        // update.
        hidden.setActive(false);
        root.createChild("last").addBehaviour<Recorder>(journal, "last");
    });
    std::string error;
    ASSERT_TRUE(rt.start("a", error)) << error;
    rt.frame(1.0f / 60);
    // Each phase goes through the whole tree before the next begins, so a start may rely on every
    // awake having run, also on objects later in the tree.
    std::vector<std::string> want = {"first.awake@0.000000",
                                     "child.awake@0.000000",
                                     "hidden.awake@0.000000",
                                     "last.awake@0.000000",
                                     "first.show",
                                     "child.show",
                                     "last.show",
                                     "first.start",
                                     "child.start",
                                     "hidden.start",
                                     "last.start",
                                     "first.update",
                                     "child.update",
                                     "last.update"};
    EXPECT_EQ(journal.lines, want);
}

TEST_F(RuntimeTest, FrameDeliversAppEventsThenInputThenStepsThenAnimatorsThenLoad) {
    engine::Runtime rt(options());
    std::vector<std::string> order;
    struct Probe : engine::Behaviour {
        std::vector<std::string>* order;
        void onAppPause(bool) override { order->push_back("app"); }
        void update() override {
            order->push_back("step scale=" + std::to_string(object().localScale.x));
            // Strictly more than 1.5, so the step that sees exactly 1.5 does not ask yet; the one
            // that sees 2 does.
            if (object().localScale.x > 1.5f) rt().loadScene("b");
        }
    };
    rt.registerScene("a", [&](engine::Runtime&, engine::Object& root) {
        auto& o = root.createChild("o");
        o.addBehaviour<Probe>().order = &order;
        auto& pad = o.addTouchArea();
        // Large enough for the press below to hit it.
        pad.size = {2000, 2000};
        pad.onPress = [&](engine::Vec2) { order.push_back("press"); };
        pad.onDrag = [&](engine::Vec2) { order.push_back("drag"); };
        auto& anim = o.addAnimator();
        // Scale grows by 0.5 in each frame of 0.5 s. Steps run before animators, so the three
        // steps see 1, 1.5 and 2, each a frame behind.
        anim.clips.push_back(
            {"grow", 1, false, {{engine::AnimProperty::ScaleX, {{0, 1}, {1, 2}}}}});
        anim.play("grow");
    });
    rt.registerScene("b", [&](engine::Runtime&, engine::Object&) {
        Counter::loads++;
        order.push_back("built b");
    });
    std::string error;
    ASSERT_TRUE(rt.start("a", error));
    rt.postAppEvent(engine::AppEvent::Pause);
    // Never released, so every frame brings a drag, the first one right after its press.
    rt.input().press({360, 640});
    rt.frame(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"app", "press", "drag", "step scale=1.000000"}));
    order.clear();
    rt.frame(0.5f);  // scale reaches 1.5 after the step: the step still saw the old value
    rt.frame(0.5f);  // the step asks for "b", which is built after the rest of this frame
    EXPECT_EQ(order, (std::vector<std::string>{"drag", "step scale=1.500000", "drag",
                                               "step scale=2.000000", "built b"}));
    EXPECT_TRUE(rt.isLoaded("b"));
    EXPECT_FALSE(rt.isLoaded("a"));
}

// The steps of a frame are those of the objects shown when the steps begin, in tree order; one
// that an earlier step hid or destroyed does not run, and what an earlier step showed or added
// runs from the next frame, the tree's layout made again as it changed.
TEST_F(RuntimeTest, StepsRunForWhatWasShownWhenTheyBeganAndStillIs) {
    engine::Runtime rt(options());
    struct Director : engine::Behaviour {
        Journal* journal;
        engine::ObjectRef shown, hidden, destroyed, parent;
        void update() override {
            journal->lines.push_back("director.update");
            // The changes are made in the first frame only; the second one shows what they led to.
            if (rt().time().frameCount() != 1) return;
            // The show hook runs inside this call, which is why "shown.show" comes before
            // "last.update" in the same frame.
            shown->setActive(true);
            hidden->setActive(false);
            destroyed->destroy();
            // Neither list has an awake, show or start line for this one: its updates simply begin
            // with the next frame, after its parent's in tree order.
            parent->createChild("added").addBehaviour<Recorder>(*journal, "added");
        }
    };
    rt.registerScene("a", [this](engine::Runtime&, engine::Object& root) {
        // Has to be the first child: its step must come before those of the objects it hides and
        // destroys, or they would already have run.
        auto& director = root.createChild("director").addBehaviour<Director>();
        director.journal = &journal;
        auto& shown = root.createChild("shown");
        shown.addBehaviour<Recorder>(journal, "shown");
        shown.setActive(false);
        auto& hidden = root.createChild("hidden");
        hidden.addBehaviour<Recorder>(journal, "hidden");
        auto& destroyed = root.createChild("destroyed");
        destroyed.addBehaviour<Recorder>(journal, "destroyed");
        auto& last = root.createChild("last");
        last.addBehaviour<Recorder>(journal, "last");
        director.shown = &shown;
        director.hidden = &hidden;
        director.destroyed = &destroyed;
        director.parent = &last;
    });
    std::string error;
    ASSERT_TRUE(rt.start("a", error)) << error;
    // Drops what the start recorded, so the lists hold the lines of one frame each.
    journal.lines.clear();
    rt.frame(1.0f / 60);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"director.update", "shown.show", "last.update"}));
    journal.lines.clear();
    rt.frame(1.0f / 60);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"director.update", "shown.update",
                                                       "last.update", "added.update"}));
}

// Work posted by the ad network or the games service: never run inside the call that posts it,
// but at the first delivery point after it, between input and the frame steps.
TEST_F(RuntimeTest, PostedWorkRunsBetweenInputAndStepsAtTheFirstFrameAfterItsPost) {
    engine::Runtime rt(options());
    std::vector<std::string> order;
    struct Poster : engine::Behaviour {
        std::vector<std::string>* order;
        void update() override {
            order->push_back("step " + std::to_string(rt().time().frameCount()));
            if (rt().time().frameCount() != 1) return;
            // The work captures this behaviour and runs a frame later, so the object has to live
            // until then.
            rt().post([this] {
                order->push_back("work of step");
                // Posted while posted work is being delivered, it still waits a frame: it runs
                // before step 3, not before step 2.
                rt().post([this] { order->push_back("work of work"); });
            });
            // Looks at the last line to find out whether post ran the work at once: it would then
            // be "work of step" and no longer "step 1".
            order->push_back(order->back() == "step 1" ? "post returned" : "ran inside post");
        }
    };
    rt.registerScene("a", [&](engine::Runtime& r, engine::Object& root) {
        auto& o = root.createChild("o");
        o.addBehaviour<Poster>().order = &order;
        auto& pad = o.addTouchArea();
        pad.size = {2000, 2000};
        pad.onPress = [&](engine::Vec2) {
            order.push_back("press");
            // Input comes before the delivery point, so this runs in the same frame, after the
            // work that was posted earlier from outside.
            r.post([&] { order.push_back("work of press"); });
        };
    });
    std::string error;
    ASSERT_TRUE(rt.start("a", error));
    rt.post([&] { order.push_back("work from outside"); });
    rt.input().press({360, 640});
    EXPECT_TRUE(order.empty()) << "nothing runs before a frame";
    for (int i = 0; i < 3; ++i) rt.frame(0.1f);
    rt.input().release();
    EXPECT_EQ(order, (std::vector<std::string>{"press", "work from outside", "work of press",
                                               "step 1", "post returned", "work of step", "step 2",
                                               "work of work", "step 3"}));

    order.clear();
    // Posted between two processes: the next start drops it, so the lambda never runs. The step
    // count begins at 1 again too.
    rt.post([&] { order.push_back("work of the ended process"); });
    ASSERT_TRUE(rt.start("a", error));
    rt.frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"step 1", "post returned"}))
        << "a new process starts with nothing posted";
}

TEST_F(RuntimeTest, HandlesEmptyWhenTheirSceneGoesAndStaticsSurviveTheLoad) {
    engine::Runtime rt(options());
    engine::ObjectRef kept;
    // Outlives the runtime and the scene, so it depends on being emptied when its object is
    // destroyed.
    static engine::ObjectRef staticRef;  // as a process-wide static would hold it
    rt.setProcessStart([] { Counter::loads = 0; });
    rt.registerScene("a", [&](engine::Runtime&, engine::Object& root) {
        kept = &root.createChild("block");
        staticRef = kept;
    });
    rt.registerScene("b", [](engine::Runtime&, engine::Object& root) {
        ++Counter::loads;
        root.createChild("other");
    });
    std::string error;
    // Any value but 0 would do: it shows that the start ran the hook.
    Counter::loads = 3;
    ASSERT_TRUE(rt.start("a", error));
    EXPECT_EQ(Counter::loads, 0) << "the start reset it";
    // Building b adds one, so 8 means that the hook did not run; a reset on load would have left
    // 1.
    Counter::loads = 7;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name(), "block");
    // Only notes the request. Scene a and its handles stay whole until the frame below has
    // finished.
    rt.loadScene("b");
    EXPECT_TRUE(kept) << "the load waits for the end of the frame";
    rt.frame(1.0f / 60);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(staticRef);
    EXPECT_TRUE(kept == engine::ObjectRef()) << "a destroyed object compares equal to none";
    EXPECT_EQ(kept.get(), nullptr);
    EXPECT_EQ(Counter::loads, 8) << "b was built once, and the load reset nothing";
    EXPECT_NE(rt.find("other"), nullptr);
}

TEST_F(RuntimeTest, UnknownSceneIsAnErrorAtStartAndIgnoredWhenLoaded) {
    engine::Runtime rt(options());
    rt.registerScene("a", [](engine::Runtime&, engine::Object&) {});
    std::string error;
    EXPECT_FALSE(rt.start("nope", error));
    EXPECT_NE(error.find("nope"), std::string::npos);
    // The failed start leaves the runtime usable: the same one starts a known scene here.
    ASSERT_TRUE(rt.start("a", error));
    rt.loadScene("nope");
    rt.frame(0.1f);
    EXPECT_TRUE(rt.isLoaded("a"));
    // The one line is for the ignored load; the failed start reports through its error string
    // instead.
    EXPECT_EQ(rt.log().drain().size(), 1u);
}

// The hook runs at every start and at no load: after the store of the new process is open (it
// reads what the last process committed) and before the first scene is built (which sees the
// statics already reset).
TEST_F(RuntimeTest, ProcessStartResetsStatics) {
    // A store on disk, since the second start has to read what the first one wrote. Declared
    // before the runtime, so it is destroyed after it.
    test_support::TempFolder temp{"upmerge-runtime"};
    engine::Runtime rt(engine::Runtime::Options{.data = engine::DataFolder(temp.path())});
    std::vector<std::string> order;
    rt.setProcessStart([&] {
        Counter::loads = 0;
        const int runs = rt.prefs().getInt("runs");
        // Says "no scene" at the second start too, so the old scene must be gone before the hook
        // runs.
        order.push_back("hook: " + std::string(rt.root() ? "a scene" : "no scene") + ", runs " +
                        std::to_string(runs));
        // The test never commits this itself, yet the second start reads 1: the value has to reach
        // the store before the next process opens it.
        rt.prefs().setInt("runs", runs + 1);
    });
    rt.registerScene("a", [&](engine::Runtime&, engine::Object&) {
        order.push_back("build: loads " + std::to_string(Counter::loads));
        ++Counter::loads;
    });
    std::string error;
    Counter::loads = 5;
    ASSERT_TRUE(rt.start("a", error)) << error;
    rt.frame(1);
    // Loading the scene that is already shown builds it again. The hook does not run, so this
    // build sees 1; the build after the second start sees 0.
    rt.loadScene("a");
    rt.frame(1);
    ASSERT_TRUE(rt.start("a", error)) << error;
    EXPECT_EQ(order, (std::vector<std::string>{"hook: no scene, runs 0", "build: loads 0",
                                               "build: loads 1", "hook: no scene, runs 1",
                                               "build: loads 0"}));
    EXPECT_EQ(rt.time().time(), 0.0f) << "a new process starts its clock afresh";
}

}  // namespace
