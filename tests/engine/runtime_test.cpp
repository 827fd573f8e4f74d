#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace {

// Records every hook it gets in one shared journal, so ordering across objects is visible.
struct Journal {
    std::vector<std::string> lines;
};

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

// A process-wide static as the game keeps them: it must survive scene loads.
struct Counter {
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
        hidden.setActive(false);
        root.createChild("last").addBehaviour<Recorder>(journal, "last");
    });
    std::string error;
    ASSERT_TRUE(rt.start("a", error)) << error;
    rt.frame(1.0f / 60);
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
            if (object().localScale.x > 1.5f) rt().loadScene("b");
        }
    };
    rt.registerScene("a", [&](engine::Runtime&, engine::Object& root) {
        auto& o = root.createChild("o");
        o.addBehaviour<Probe>().order = &order;
        auto& pad = o.addTouchArea();
        pad.size = {2000, 2000};
        pad.onPress = [&](engine::Vec2) { order.push_back("press"); };
        pad.onDrag = [&](engine::Vec2) { order.push_back("drag"); };
        auto& anim = o.addAnimator();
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
            if (rt().time().frameCount() != 1) return;
            shown->setActive(true);
            hidden->setActive(false);
            destroyed->destroy();
            parent->createChild("added").addBehaviour<Recorder>(*journal, "added");
        }
    };
    rt.registerScene("a", [this](engine::Runtime&, engine::Object& root) {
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
            rt().post([this] {
                order->push_back("work of step");
                rt().post([this] { order->push_back("work of work"); });
            });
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
    rt.post([&] { order.push_back("work of the ended process"); });
    ASSERT_TRUE(rt.start("a", error));
    rt.frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"step 1", "post returned"}))
        << "a new process starts with nothing posted";
}

TEST_F(RuntimeTest, HandlesEmptyWhenTheirSceneGoesAndStaticsSurviveTheLoad) {
    engine::Runtime rt(options());
    engine::ObjectRef kept;
    static engine::ObjectRef staticRef;  // as a process-wide static would hold it
    rt.registerScene("a", [&](engine::Runtime&, engine::Object& root) {
        kept = &root.createChild("block");
        staticRef = kept;
    });
    rt.registerScene("b",
                     [](engine::Runtime&, engine::Object& root) { root.createChild("other"); });
    std::string error;
    ASSERT_TRUE(rt.start("a", error));
    Counter::loads = 7;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name(), "block");
    rt.loadScene("b");
    EXPECT_TRUE(kept) << "the load waits for the end of the frame";
    rt.frame(1.0f / 60);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(staticRef);
    EXPECT_TRUE(kept == engine::ObjectRef()) << "a destroyed object compares equal to none";
    EXPECT_EQ(kept.get(), nullptr);
    EXPECT_EQ(Counter::loads, 7);
    EXPECT_NE(rt.find("other"), nullptr);
}

TEST_F(RuntimeTest, UnknownSceneIsAnErrorAtStartAndIgnoredWhenLoaded) {
    engine::Runtime rt(options());
    rt.registerScene("a", [](engine::Runtime&, engine::Object&) {});
    std::string error;
    EXPECT_FALSE(rt.start("nope", error));
    EXPECT_NE(error.find("nope"), std::string::npos);
    ASSERT_TRUE(rt.start("a", error));
    rt.loadScene("nope");
    rt.frame(0.1f);
    EXPECT_TRUE(rt.isLoaded("a"));
    EXPECT_EQ(rt.log().drain().size(), 1u);
}

TEST_F(RuntimeTest, ProcessStartResetsStatics) {
    engine::Runtime rt(options());
    int starts = 0;
    rt.setProcessStart([&] { ++starts; });
    rt.registerScene("a", [](engine::Runtime&, engine::Object&) {});
    std::string error;
    ASSERT_TRUE(rt.start("a", error));
    rt.frame(1);
    ASSERT_TRUE(rt.start("a", error));
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(rt.time().time(), 0.0f) << "a new process starts its clock afresh";
}

TEST(ObjectTest, ReparentKeepsLocalAndWorldFollowsParents) {
    auto root = engine::Object::create("root");
    auto& area = root->createChild("area");
    area.localPosition = {0, 70, 0};
    auto& canvas = root->createChild("canvas");
    auto& block = canvas.createChild("block");
    block.localPosition = {10, -430, 0};
    block.setParent(&area);
    EXPECT_EQ(block.parent(), &area);
    EXPECT_TRUE(canvas.children().empty());
    EXPECT_EQ(block.localPosition, (engine::Vec3{10, -430, 0}));
    EXPECT_EQ(block.worldPosition(), (engine::Vec3{10, -360, 0}));
    area.localScale = {2, 2, 1};
    EXPECT_EQ(block.worldPosition(), (engine::Vec3{20, -790, 0}));
    block.setWorldPosition({0, 70, 0});
    EXPECT_EQ(block.localPosition, (engine::Vec3{0, 0, 0}));
}

TEST(ObjectTest, HiddenParentHidesSubtreeAndShowingTellsPlayOnShowAnimators) {
    auto root = engine::Object::create("root");
    auto& panel = root->createChild("panel");
    auto& pop = panel.createChild("pop");
    auto& anim = pop.addAnimator();
    anim.clips.push_back(
        {"in", 0.2f, false, {{engine::AnimProperty::PositionY, {{0, 0}, {0.2f, -100}}}}});
    anim.playOnShow = "in";
    panel.setActive(false);
    EXPECT_TRUE(pop.activeSelf());
    EXPECT_FALSE(pop.activeInHierarchy());
    EXPECT_FALSE(anim.isPlaying());
    panel.setActive(true);
    EXPECT_TRUE(anim.isPlaying());
    anim.advance(pop, 0.1f);
    EXPECT_FLOAT_EQ(pop.localPosition.y, -50);
    anim.advance(pop, 0.15f);
    EXPECT_FLOAT_EQ(pop.localPosition.y, -100) << "a clip ends on its last key";
    EXPECT_FALSE(anim.isPlaying());
    anim.playIfIdle("in");
    anim.advance(pop, 0.1f);
    anim.playIfIdle("in");  // running: not rewound
    anim.advance(pop, 0.05f);
    EXPECT_FLOAT_EQ(pop.localPosition.y, -75);
}

TEST(ObjectTest, LoopingClipWrapsAndAlphaTrackSetsImageAndText) {
    engine::Object o("o");
    o.addImage().color.a = 1;
    o.addText().color.a = 1;
    auto& anim = o.addAnimator();
    anim.clips.push_back(
        {"blink", 1, true, {{engine::AnimProperty::Alpha, {{0, 1}, {0.5f, 0}, {1, 1}}}}});
    anim.play("blink");
    anim.advance(o, 0.25f);
    EXPECT_FLOAT_EQ(o.image()->color.a, 0.5f);
    EXPECT_FLOAT_EQ(o.text()->color.a, 0.5f);
    anim.advance(o, 1.0f);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_FLOAT_EQ(o.image()->color.a, 0.5f);
}

TEST(RandomTest, QueuedResultsComeFirstAndAreClampedIntoTheRange) {
    engine::Random r(42);
    r.queue(3);
    r.queue(99);
    r.queue(-5);
    EXPECT_EQ(r.range(0, 5), 3);
    EXPECT_EQ(r.range(0, 5), 4);
    EXPECT_EQ(r.range(2, 5), 2);
    for (int i = 0; i < 200; ++i) {
        int v = r.range(1, 8);
        EXPECT_GE(v, 1);
        EXPECT_LT(v, 8);
    }
    EXPECT_EQ(r.range(3, 3), 3) << "an empty range answers its start";
    engine::Random a(7), b(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST(AudioTest, OneShotsPlayUntilTheirClipEndsAndStopEndsThem) {
    engine::Audio audio;
    audio.registerClip("tap", 0.1f);
    audio.registerClip("loop", 4, true);
    engine::AudioSource src(audio);
    EXPECT_FALSE(src.isPlaying());
    src.playOneShot("tap", 0.6f);
    EXPECT_TRUE(src.isPlaying());
    audio.advance(0.05f);
    EXPECT_TRUE(src.isPlaying());
    audio.advance(0.06f);
    EXPECT_FALSE(src.isPlaying());
    src.playOneShot("tap", 0.6f);
    src.stop();
    EXPECT_FALSE(src.isPlaying());
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played()[0].clip, "tap");
    EXPECT_FLOAT_EQ(audio.played()[0].volume, 0.6f);

    engine::AudioSource music(audio);
    music.clip = "loop";
    music.loop = true;
    music.play();
    audio.advance(10);
    EXPECT_TRUE(music.isPlaying());
    music.pause();
    EXPECT_FALSE(music.isPlaying()) << "paused is not playing";
    EXPECT_TRUE(music.isPaused());
    music.resume();
    EXPECT_TRUE(music.isPlaying());
}

// A clip played through once: its place moves with the clock, stands still while paused, and it
// ends after its length; a new play starts it from the beginning at the source's volume times the
// scale.
TEST(AudioTest, AClipPlayedOnceKeepsItsPlaceWhilePausedAndEndsAfterItsLength) {
    engine::Audio audio;
    audio.registerClip("song", 1.0f, true);
    engine::AudioSource src(audio);
    src.clip = "song";
    src.volume = 0.5f;
    src.play(0.5f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.0f);
    audio.advance(0.25f);
    EXPECT_EQ(src.time(), 0.25f);
    src.pause();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(src.isPaused());
    audio.advance(5);
    EXPECT_EQ(src.time(), 0.25f);
    EXPECT_TRUE(src.isPaused());
    src.resume();
    audio.advance(0.5f);
    EXPECT_EQ(src.time(), 0.75f);
    EXPECT_TRUE(src.isPlaying());
    audio.advance(0.25f);
    EXPECT_FALSE(src.isPlaying()) << "ended: it does not loop by itself";
    EXPECT_EQ(src.time(), 0.0f);
    src.pause();
    EXPECT_FALSE(src.isPaused()) << "nothing to pause";
    src.play(1.0f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.0f);
    EXPECT_TRUE(audio.played().empty()) << "not a one-shot";
}

// What the backend is told: the volume scaled, no mixer-side loop.
TEST(AudioTest, PlayTellsTheBackendTheScaledVolume) {
    struct Recorder : engine::AudioBackend {
        std::vector<std::string> calls;
        void play(int, const std::string& clip, float volume, bool loop) override {
            calls.push_back(clip + " " + std::to_string(volume).substr(0, 4) +
                            (loop ? " loop" : ""));
        }
        void pause(int) override { calls.push_back("pause"); }
        void resume(int) override { calls.push_back("resume"); }
        void stop(int) override { calls.push_back("stop"); }
        void setVolume(int, float) override {}
    } backend;
    engine::Audio audio;
    audio.registerClip("song", 1.0f, true);
    audio.setBackend(&backend);
    {
        engine::AudioSource src(audio);
        src.clip = "song";
        src.volume = 0.8f;
        src.play(0.5f);
        src.pause();
        src.resume();
    }
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"song 0.40", "pause", "resume", "stop"}));
}

}  // namespace
