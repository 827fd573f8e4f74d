// A state written with an index kept from answer to answer reads exactly as one written with the
// objects looked up afresh, whatever happened to the tree in between.
#include "game/summary/scene_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/rewards/simulated_ads.h"
#include "game/summary/state_writer.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The game on a data folder of its own, stepped through the driver, with one index kept across
// everything it does.
class KeptIndex : public test_support::GameProcess {
  public:
    explicit KeptIndex(const std::string& firstScene) {
        options.runtime.data = engine::DataFolder(temp.path());
        options.driver = true;
        std::string error;
        started = start(firstScene, error);
    }
    ~KeptIndex() override { end(); }  // before its folder goes
    // As the headless game runs: the simulated network, whose ads put an overlay up.
    void beforeStart() override { rewards::useSimulatedAds(*rt, engine::AdOutcome::Reward); }

    std::string written(game::SceneIndex& index) {
        game::StateWriter out;
        out.start();
        game::writeState(out, *rt, index);
        std::string text;
        out.finish(text);
        return text;
    }
    // The kept index against a fresh one, now.
    void check(const std::string& after) {
        game::SceneIndex fresh;
        const std::string now = written(fresh);
        ASSERT_EQ(written(kept), now) << "after " << after;
    }

    test_support::TempFolder temp{"upmerge-index"};
    game::SceneIndex kept;
    bool started = false;
};

// Every scenario, line by line: played games, scene changes, restarts, ads shown and closed,
// the tutorial's copies made and destroyed.
class SceneIndexScenarioTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneIndexScenarioTest, KeptIndexAnswersAsAFreshOneAfterEveryLine) {
    KeptIndex g(game::firstScene());
    ASSERT_TRUE(g.started);
    std::ifstream in(fs::path(UPMERGE_SOURCE_DIR) / "tests/scenarios" / (GetParam() + ".jsonl"));
    ASSERT_TRUE(in) << GetParam();
    std::string line;
    int lines = 0;
    while (std::getline(in, line) && !g.rt->quitRequested()) {
        g.driver->handle(line);
        if (!g.rt->running()) continue;
        ++lines;
        ASSERT_NO_FATAL_FAILURE(g.check(line));
    }
    EXPECT_GT(lines, 5);
}

std::vector<std::string> scenarios() {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(fs::path(UPMERGE_SOURCE_DIR) / "tests/scenarios"))
        if (f.path().extension() == ".jsonl") names.push_back(f.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SceneIndexScenarioTest, ::testing::ValuesIn(scenarios()),
                         [](const auto& info) { return info.param; });

// Changes to the game screen's tree that the index must notice, one at a time.
TEST(SceneIndexTest, NoticesObjectsGoneAndObjectsAdded) {
    struct Case {
        const char* what;
        std::function<void(engine::Runtime&)> change;
    } cases[] = {
        {"a label destroyed", [](engine::Runtime& rt) { rt.find("puantext")->destroy(); }},
        {"a button destroyed", [](engine::Runtime& rt) { rt.find("pauseB")->destroy(); }},
        {"a namesake of a label added",
         [](engine::Runtime& rt) {
             engine::Object& o = rt.root()->createChild("rekortext");
             o.addText().text = "twin";
         }},
        {"a label added that the scene lacked",
         [](engine::Runtime& rt) {
             rt.root()->createChild("asNoticeText").addText().text = "new";
         }},
        {"a button added", [](engine::Runtime& rt) { rt.root()->createChild("newB").addButton(); }},
        {"a panel added",
         [](engine::Runtime& rt) {
             rt.root()->createChild("panelNew").addImage().blocksInput = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeptIndex g("Oyun_Ekrani");
        ASSERT_TRUE(g.started);
        g.rt->frame(1.0f / 60);
        ASSERT_NO_FATAL_FAILURE(g.check("the first frame"));
        c.change(*g.rt);
        EXPECT_NO_FATAL_FAILURE(g.check(c.what));
    }
}

// The point of it: frames of play with nothing added or taken away look nothing up again.
TEST(SceneIndexTest, LooksUpOnceWhileTheTreeKeepsItsObjects) {
    KeptIndex g("Oyun_Ekrani");
    ASSERT_TRUE(g.started);
    g.driver->handle(R"({"cmd":"random","next":[0,0,1,2,0,3]})");
    g.written(g.kept);
    ASSERT_EQ(g.kept.lookups(), 1);
    for (int turn = 0; turn < 3; ++turn) {
        g.driver->handle(R"({"cmd":"press","x":360,"y":600})");
        g.driver->handle(R"({"cmd":"frames","n":12})");
        g.driver->handle(R"({"cmd":"release"})");
        for (int f = 0; f < 90; f += 10) {
            g.driver->handle(R"({"cmd":"frames","n":10})");
            g.written(g.kept);
        }
    }
    EXPECT_EQ(g.kept.lookups(), 1);
    g.driver->handle(R"({"cmd":"load","scene":"Ana_Ekran"})");
    g.driver->handle(R"({"cmd":"frames","n":1})");
    g.written(g.kept);
    EXPECT_EQ(g.kept.lookups(), 2) << "another scene, looked up again";
}

}  // namespace
