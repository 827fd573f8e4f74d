// Recordings: a game recorded as it is played replays to the same state, from the data folder it
// started from, through restarts; a changed input is caught at the first digest after it; a
// file that is no recording is refused with the line that is wrong.
#include "sim/replay/recording.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "engine/ads_simulated.h"
#include "engine/games_service.h"
#include "engine/pref_json.h"
#include "engine/runtime.h"
#include "frontend/headless/driver.h"
#include "game/game.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/rewards/simulated_ads.h"
#include "sim/replay/recorder.h"
#include "sim/replay/replay.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

// At this step sixty frames make one second, so a digest taken once a second falls on frames 60,
// 120, 180 and so on. The frame numbers the tests expect rest on this value.
constexpr float kDt = 1.0f / 60.0f;

// Pixels of the 720 × 1280 view over column c of the board, in the middle of the play area.
engine::Vec2 overColumn(int c) {
    // Columns lie 124 pixels apart, which puts column 1 at x = 236 and column 3 at 112 + 372 =
    // 484. The changed-input test searches the recording for exactly these two numbers, so they
    // must move together.
    return {112.0f + 124.0f * static_cast<float>(c), 700};
}

void frames(engine::Runtime& rt, int n) {
    for (int i = 0; i < n; ++i) rt.frame(kDt);
}

// One throw a 120 frames: the press 5 frames in, the release 2 frames later, and the landing and
// its merges well before the digest at frame 60 of the slot.
void throwInSlot(engine::Runtime& rt, int column) {
    frames(rt, 5);
    rt.input().press(overColumn(column));
    frames(rt, 2);
    rt.input().release();
    // The 113 frames fill the slot up: 5 + 2 + 113 = 120. Counting throws from zero, throw n of an
    // unbroken run therefore starts at frame 120n and presses at 120n + 5, and the tests' literal
    // frame numbers depend on that sum.
    frames(rt, 113);
}

// Each test records through run(), reads the text back with parse() and hands the result to
// sim::replay. The folder belongs to the test and not to one run, so a second run() finds what the
// first one saved.
class Recorded : public ::testing::Test {
  protected:
    // Plays `play` on a process of its own over the test's data folder, recording it when
    // `recording` is set. The runtime ends (and the recording closes) before this returns.
    void run(const std::function<void(engine::Runtime&)>& play, bool recording = true) {
        // Declared before the process, so it is destroyed after it. The runtime it is attached to
        // ends while the recorder is still alive, and the closing Stop line, which the tests read
        // as the last one, can still be written.
        std::unique_ptr<sim::Recorder> recorder;
        if (recording) recorder = std::make_unique<sim::Recorder>(file, "test");
        test_support::GameProcess process;
        process.options.runtime = {.data = engine::DataFolder(dir.path()), .seed = 11};
        // The hook runs inside start(), before the game does, so the recorder can take the folder
        // as the game finds it. It captures the recorder by reference, which holds because both
        // live in this call.
        process.options.beforeStart = [&](engine::Runtime& rt) {
            if (recorder) recorder->attach(rt);
        };
        std::string error;
        // A failed ASSERT here returns from run() alone, and the test body carries on. That is why
        // tests check again what they got before they use it.
        ASSERT_TRUE(process.start("Oyun_Ekrani", error)) << error;
        play(*process.rt);
    }
    // EXPECT is used because an ASSERT cannot leave a function that returns a value. After a
    // failure the caller gets whatever was read up to the bad line.
    sim::recording::Recording parse(const std::string& text) {
        std::istringstream in(text);
        sim::recording::Recording rec;
        std::string error;
        EXPECT_TRUE(sim::recording::read(in, rec, error)) << error;
        return rec;
    }

    test_support::TempFolder dir{"upmerge-recording"};
    // Tests take the text with str(), which returns the whole recording and leaves the stream's
    // read position alone.
    std::stringstream file;
};

TEST_F(Recorded, AGameWithThrowsThePauseKeyAndAButtonReplaysToTheSameFinalState) {
    run([](engine::Runtime& rt) {
        for (int c : {2, 2, 0, 4, 1}) throwInSlot(rt, c);
        // The back key held for three frames opens the pause panel; its Resume closes it.
        rt.input().setKey("escape", true);
        frames(rt, 3);
        rt.input().setKey("escape", false);
        // These frames let the panel open before its button is looked up and its position taken.
        frames(rt, 10);
        engine::Object* resume = rt.find("pauseResumeB");
        ASSERT_NE(resume, nullptr);
        // The press is given in view pixels while the object knows its world position, so the
        // point has to be converted first.
        rt.input().press(rt.input().toScreen(resume->worldPosition()));
        // One frame runs between press and release, so the game meets them in different frames, as
        // with a real tap.
        frames(rt, 1);
        rt.input().release();
        frames(rt, 30);
        for (int c : {3, 2}) throwInSlot(rt, c);
    });
    sim::recording::Recording rec = parse(file.str());
    ASSERT_FALSE(rec.lines.empty());
    ASSERT_EQ(rec.lines.back().kind, sim::recording::Line::Kind::Stop);
    const nlohmann::json recorded = rec.lines.back().state;
    // Seven throws may leave fewer blocks because equal ones merge, hence the low bound. It is
    // here so that two empty boards cannot pass as an equal final state.
    ASSERT_GE(recorded["board"].size(), 3u) << "the throws must have landed";
    // A closed panel at the end shows that the press on Resume was recorded as one that worked,
    // and not that the game stood paused through the last two throws.
    EXPECT_EQ(recorded["panels"]["panelPause"], false);

    sim::ReplayResult r = sim::replay(rec, true);
    ASSERT_TRUE(r.ok) << r.error;
    // The message is evaluated only when the expectation fails, which is when firstDifference
    // holds a value, so the dereference in it never meets an empty optional.
    EXPECT_FALSE(r.firstDifference) << "frame " << *r.firstDifference << ": " << r.differingParts;
    // The game runs 600 + 44 + 240 = 884 frames. Digests at 60 to 840 make 14 and the end adds
    // one, so the bound leaves one to spare.
    EXPECT_GE(r.compared, 14);  // a digest a second, and the end
    EXPECT_EQ(r.finalState, recorded);
}

TEST_F(Recorded, OneChangedInputIsCaughtAtTheFirstDigestAfterItsThrowLanded) {
    run([](engine::Runtime& rt) {
        for (int c : {0, 1, 2, 3, 4, 2}) throwInSlot(rt, c);
    });
    // The fourth throw (its slot starts at frame 360) goes to column 1 instead of 3.
    std::string text = file.str();
    // The press of slot three comes at 360 + 5 = 365, with x = 112 + 3 × 124 = 484. The pattern
    // stops after x, so the rest of the line stays as it was recorded.
    const std::string press = "{\"frame\":365,\"input\":\"press\",\"x\":484.0";
    const size_t at = text.find(press);
    // Without this check a pattern that is not there would make replace() throw on npos. The
    // message prints the start of the recording, to show how its lines are really written.
    ASSERT_NE(at, std::string::npos) << text.substr(0, 2000);
    text.replace(at, press.size(), "{\"frame\":365,\"input\":\"press\",\"x\":236.0");

    sim::ReplayResult r = sim::replay(parse(text), true);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(r.firstDifference);
    // The digest at 360 is taken before the changed press and still agrees. The block lands in the
    // wrong column between 365 and 420, so 420 is the first digest that can see it.
    EXPECT_EQ(*r.firstDifference, 420u);
    EXPECT_EQ(r.lastAgreed, 360u);
    EXPECT_NE(r.differingParts.find("board"), std::string::npos) << r.differingParts;
    ASSERT_FALSE(r.suspects.empty());
    // The changed press is the first input after the last agreeing digest, so it must head the
    // suspects, quoted with the edited x and not the one first played.
    EXPECT_NE(r.suspects.front().find("frame 365 {\"input\":\"press\",\"x\":236.0"),
              std::string::npos)
        << r.suspects.front();
}

TEST_F(Recorded, ASavedGameInTheFolderAndARestartReplayFromTheFolderTheyStartedFrom) {
    // An earlier process leaves a game behind: two blocks, saved when the app was paused.
    run(
        [](engine::Runtime& rt) {
            throwInSlot(rt, 1);
            throwInSlot(rt, 3);
            // The event is only posted here. The frames after it give the runtime the chance to
            // act on it and save the two blocks before the process ends.
            rt.postAppEvent(engine::AppEvent::Pause);
            frames(rt, 2);
        },
        false);
    run([](engine::Runtime& rt) {
        frames(rt, 2);
        // The game keeps its blocks in a static list, so the test can look at the running game
        // directly. An empty list here would mean that the recording starts from a new game and
        // proves nothing about saved ones.
        ASSERT_EQ(OyunYonet::oyundaBloklarList.size(), 2u) << "the saved game was resumed";
        throwInSlot(rt, 0);
        rt.postAppEvent(engine::AppEvent::Pause);
        frames(rt, 2);
        // Stopping and starting the same runtime keeps one recorder attached, so a single
        // recording holds both parts: 2 + 120 + 2 = 124 frames before the restart and 120 after
        // it.
        rt.stop();
        std::string error;
        ASSERT_TRUE(rt.start("Oyun_Ekrani", error)) << error;
        throwInSlot(rt, 4);
    });
    sim::recording::Recording rec = parse(file.str());
    // The replay is given nothing but the recording, so the files left by the first, unrecorded
    // process have to travel in the header. Without them the replay would open a new game.
    EXPECT_EQ(rec.header.files.count("player.bin"), 1u);
    EXPECT_EQ(rec.header.files.count("prefs.sqlite3"), 1u);
    EXPECT_FALSE(rec.header.prefs.empty());
    sim::ReplayResult r = sim::replay(rec, true);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.firstDifference) << "frame " << *r.firstDifference << ": " << r.differingParts;
    EXPECT_EQ(r.finalState, rec.lines.back().state);
    // 244 frames in all, counted on across the restart: four digests and two ends of a process.
    EXPECT_EQ(r.compared, 6);
}

// A new best score goes to our own games service, dated by the wall clock; the leaderboard view
// of the next game shows it. The replay's clock answers with the recorded reading, so the view
// it shows is the same, date and player included.
TEST_F(Recorded, AScoreDatedByTheWallClockReplaysWithTheRecordedDate) {
    // The closure returns nothing because ASSERT needs that. A missing button ends only this call,
    // so a later tap may report a failure of its own as well.
    auto tap = [](engine::Runtime& rt, const char* name) {
        engine::Object* o = rt.find(name);
        ASSERT_TRUE(o && o->activeInHierarchy()) << name;
        rt.input().press(rt.input().toScreen(o->worldPosition()));
        frames(rt, 1);
        rt.input().release();
        frames(rt, 30);
    };
    // This test does not go through run(), because the games service needs a clock made by the
    // recorder before the game starts. The recorder stands outside the block so that it outlives
    // the process, whose end completes the text.
    sim::Recorder recorder(file, "test");
    {
        test_support::GameProcess process;
        process.options.runtime = {.data = engine::DataFolder(dir.path()), .seed = 5};
        process.options.beforeStart = [&](engine::Runtime& rt) {
            engine::LocalGamesSettings games;
            games.playerName = "Ada";
            // The wrapped clock passes the fixed reading on and writes it down as a Clock line. A
            // fixed number also keeps the test from depending on the day it runs.
            games.clock = recorder.recordingClock([] { return int64_t{1700000000}; });
            // The service is in place before the recorder is attached. The header is expected to
            // name the service's player, so the recorder has to find it there.
            rt.setGamesService(std::make_unique<engine::LocalGamesService>(rt, games));
            recorder.attach(rt);
        };
        std::string error;
        ASSERT_TRUE(process.start("Oyun_Ekrani", error)) << error;
        engine::Runtime& rt = *process.rt;
        // Throwing into one column fills it until the game is lost. The limit of 40 slots makes a
        // game that never ends fail at the next line instead of running on for good.
        for (int i = 0; i < 40 && !OyunYonet::shown(OyunYonet::instance->panelGameOver); ++i)
            throwInSlot(rt, 0);
        ASSERT_TRUE(OyunYonet::shown(OyunYonet::instance->panelGameOver));
        tap(rt, "againB");
        tap(rt, "goAgainYesB");
        tap(rt, "statsB");
    }
    sim::recording::Recording rec = parse(file.str());
    ASSERT_TRUE(rec.header.games);
    EXPECT_EQ(rec.header.games->player, "Ada");
    int clocks = 0;
    // The comparison adds 1 for a Clock line and 0 for another. A total of one means the clock was
    // read once in the whole game, for the single score that was sent.
    for (const auto& line : rec.lines) clocks += line.kind == sim::recording::Line::Kind::Clock;
    EXPECT_EQ(clocks, 1);
    // This refers into rec and is used again after the replay, so rec must not be changed before
    // the end of the test.
    const nlohmann::json& view = rec.lines.back().state["games"]["view"];
    ASSERT_EQ(view["shown"], true) << view.dump();
    ASSERT_EQ(view["rows"].size(), 1u) << view.dump();
    EXPECT_EQ(view["rows"][0]["name"], "Ada  (you)");
    // Only the presence of a date is checked here. That the replay shows the same one follows from
    // comparing the two views in the last line.
    EXPECT_NE(view["rows"][0]["date"], "");

    sim::ReplayResult r = sim::replay(rec, true);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.firstDifference) << "frame " << *r.firstDifference << ": " << r.differingParts;
    EXPECT_EQ(r.finalState["games"]["view"], view);
}

TEST_F(Recorded, ARecordingCutShortPlaysToItsLastFrame) {
    run([](engine::Runtime& rt) { throwInSlot(rt, 2); });
    std::string text = file.str();
    // Erasing from the last stop line to the end leaves a recording whose process never closed. If
    // the line were not found, erase() would throw on npos.
    text.erase(text.rfind("{\"frame\":120,\"stop\""));
    sim::ReplayResult r = sim::replay(parse(text), true);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.frames, 120u);
    // With no Stop line left to compare with, the final state must still come from the replay's
    // own last frame, which is 120 after one slot.
    EXPECT_EQ(r.finalState["frame"], 120);
    EXPECT_EQ(r.finalState["board"].size(), 1u);
}

TEST_F(Recorded, AReplayThatDiffersOnlyInTheFullStateAtTheEndFailsTheCheck) {
    run([](engine::Runtime& rt) { throwInSlot(rt, 2); });
    sim::recording::Recording rec = parse(file.str());
    ASSERT_EQ(rec.lines.back().kind, sim::recording::Line::Kind::Stop);
    // Every digest agrees; only the state kept at the end says another game time.
    rec.lines.back().state["time"] = rec.lines.back().state["time"].get<double>() + 1;
    sim::ReplayResult r = sim::replay(rec, true);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(r.firstDifference);
    // Both numbers are 120 because two comparisons fall on that frame: the digest agrees first,
    // then the full state in the Stop line differs.
    EXPECT_EQ(*r.firstDifference, 120u);
    EXPECT_EQ(r.differingParts, "state");
    EXPECT_EQ(r.lastAgreed, 120u);
}

// What the driver's game-changing commands touch, beside the game's own state.
nlohmann::json probe(engine::Runtime& rt) {
    // Another kind of service gives a null pointer and the entries fall back to "-" or false. A
    // replay set up with the wrong service thus shows up as a difference and not as a crash.
    auto* games = dynamic_cast<engine::LocalGamesService*>(&rt.games());
    auto* ads = dynamic_cast<engine::SimulatedAdNetwork*>(&rt.ads());
    return {{"scene", rt.sceneName()},
            {"prefs", engine::prefsJson(rt.prefs().all())},
            {"queued", rt.random().queued()},
            {"player", games ? games->playerName() : "-"},
            {"signedIn", games && games->isSignedIn()},
            {"signInResult", games && games->signInResult()},
            {"ads", ads ? engine::adOutcomeName(ads->outcome()) : "-"}};
}

// The name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation. The line goes to the driver word for word.
struct GameCommandCase {
    const char* name;
    const char* line;
};

class GameCommands : public ::testing::TestWithParam<GameCommandCase> {};

TEST_P(GameCommands, ReplayAsTheDriverCarriedThemOut) {
    test_support::TempFolder dir("upmerge-recording");
    std::stringstream file;
    nlohmann::json recorded;
    {
        // The recorder is declared before the runtime and so outlives it. The block must close
        // before the text is read, because the end of the runtime completes the recording.
        sim::Recorder recorder(file, "test");
        engine::Runtime::Options o{.data = engine::DataFolder(dir.path())};
        engine::Runtime rt(o);
        engine::LocalGamesSettings games;
        games.playerName = "Ann";
        rt.setGamesService(std::make_unique<engine::LocalGamesService>(rt, games));
        rewards::useSimulatedAds(rt, engine::AdOutcome::Reward);
        game::registerGame(rt);
        recorder.attach(rt);
        std::string error;
        ASSERT_TRUE(rt.start("Oyun_Ekrani", error)) << error;
        frontend::Driver driver(rt, "Oyun_Ekrani");
        // The listener is how a driver command gets into the recording. Without it the command
        // would change this game and leave no line for the replay to follow.
        driver.setCommandListener([&](const nlohmann::json& cmd) { recorder.driverCommand(cmd); });
        // Three frames on either side put the command at frame 3 of 6, so the replay has to carry
        // it out in the middle of play and not at the start.
        for (const std::string line :
             {"{\"cmd\":\"frames\",\"n\":3}", GetParam().line, "{\"cmd\":\"frames\",\"n\":3}"}) {
            const nlohmann::json answer = nlohmann::json::parse(driver.handle(line));
            ASSERT_EQ(answer["ok"], true) << line << ": " << answer.dump();
        }
        recorded = probe(rt);
    }
    std::istringstream in(file.str());
    sim::recording::Recording rec;
    std::string error;
    ASSERT_TRUE(sim::recording::read(in, rec, error)) << error;
    // Filled by the callback from the replay's own runtime. If the callback never ran it would
    // stay null and differ from the recorded object.
    nlohmann::json replayed;
    sim::ReplayResult r =
        sim::replay(rec, true, [&](engine::Runtime& rt) { replayed = probe(rt); });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.firstDifference) << "frame " << *r.firstDifference << ": " << r.differingParts;
    EXPECT_EQ(replayed, recorded);
}

// The commands change what probe() reports: the scene leaves Oyun_Ekrani, the player turns from
// Ann into Zed, the ads from reward to fail. A new kind of command needs its effect added to
// probe(), or its case would pass without being replayed.
INSTANTIATE_TEST_SUITE_P(
    Recording, GameCommands,
    ::testing::Values(
        GameCommandCase{"RandomNumbers", R"({"cmd":"random","next":[3,1,4]})"},
        GameCommandCase{"AScene", R"({"cmd":"load","scene":"Ana_Ekran"})"},
        GameCommandCase{"AnIntSetting", R"({"cmd":"set_pref","key":"t","type":"int","value":-7})"},
        GameCommandCase{"AFloatSetting",
                        R"({"cmd":"set_pref","key":"t","type":"float","value":2.5})"},
        GameCommandCase{"AStringSetting",
                        R"({"cmd":"set_pref","key":"t","type":"string","value":"x"})"},
        GameCommandCase{"TheGamesServiceAndItsPlayer",
                        R"({"cmd":"games","signed_in":false,"sign_in_result":false,)"
                        R"("player":"Zed"})"},
        GameCommandCase{"TheAdsOutcome", R"({"cmd":"ads","outcome":"fail"})"}),
    [](const ::testing::TestParamInfo<GameCommandCase>& info) { return info.param.name; });

struct BadRecording {
    const char* name;
    const char* text;
    const char* error;
};

class BadRecordings : public ::testing::TestWithParam<BadRecording> {};

const char* const kHeader =
    R"({"upmerge":"upmerge-recording","format":1,"seed":1,"scene":"Oyun_Ekrani","view":[720,1280]})";

TEST_P(BadRecordings, AreRefusedNamingTheLine) {
    std::string text = GetParam().text;
    // Cases about the header itself write their own and have no HEADER to replace. Only the first
    // one found is replaced.
    const size_t h = text.find("HEADER");
    if (h != std::string::npos) text.replace(h, 6, kHeader);
    std::istringstream file(text);
    sim::recording::Recording rec;
    std::string error;
    EXPECT_FALSE(sim::recording::read(file, rec, error));
    EXPECT_EQ(error, GetParam().error);
}

// The expected texts also fix the order of checks: a header with format 7 and no scene is refused
// for its format. In the 32-bit case, 4294967296 is 2^32, which cut to 32 bits would quietly
// become 0.
INSTANTIATE_TEST_SUITE_P(
    Recording, BadRecordings,
    ::testing::Values(
        BadRecording{"Empty", "", "an empty recording"},
        BadRecording{"NotOurs", "{\"cmd\":\"frames\"}\n",
                     "line 1: not an upmerge recording (its first line has no \"upmerge\": "
                     "\"upmerge-recording\")"},
        BadRecording{"AnotherFormat",
                     "{\"upmerge\":\"upmerge-recording\",\"format\":7,\"seed\":1}\n",
                     "line 1: recording format 7, this build reads 1"},
        BadRecording{"NoSeed", "{\"upmerge\":\"upmerge-recording\",\"format\":1}\n",
                     "line 1: the header needs seed, scene and view"},
        BadRecording{"MalformedLine", "HEADER\n{\"frame\":0,\"frames\":2,\"dt\":0.1}\n{oops\n",
                     "line 3: malformed JSON"},
        BadRecording{"FramesWithoutDt", "HEADER\n{\"frame\":0,\"frames\":2}\n",
                     "line 2: frames needs a count and a dt"},
        BadRecording{"EventWithoutFrame", "HEADER\n{\"input\":\"release\"}\n",
                     "line 2: no frame number"},
        BadRecording{"HalfADigest", "HEADER\n{\"frame\":60,\"digest\":{\"scene\":\"x\"}}\n",
                     "line 2: a digest needs scene, board, queue and progress"},
        BadRecording{"PressWithoutPlace", "HEADER\n{\"frame\":0,\"input\":\"press\",\"x\":1}\n",
                     "line 2: an input needs its kind and, as the kind asks, x and y, name and "
                     "down, or w and h"},
        BadRecording{"NamelessApp", "HEADER\n{\"frame\":0,\"app\":3}\n",
                     "line 2: an app event must be named"},
        BadRecording{"FormatInWords",
                     "{\"upmerge\":\"upmerge-recording\",\"format\":\"one\",\"seed\":1}\n",
                     "line 1: recording format \"one\", this build reads 1"},
        BadRecording{"IntervalInWords",
                     "{\"upmerge\":\"upmerge-recording\",\"format\":1,\"seed\":1,\"scene\":\"x\","
                     "\"view\":[720,1280],\"every\":\"often\"}\n",
                     "line 1: the field \"every\" must be a whole number"},
        BadRecording{"VersionAsANumber",
                     "{\"upmerge\":\"upmerge-recording\",\"format\":1,\"seed\":1,\"scene\":\"x\","
                     "\"view\":[720,1280],\"version\":2}\n",
                     "line 1: the field \"version\" must be a string"},
        BadRecording{"ReducedMotionAsANumber",
                     "{\"upmerge\":\"upmerge-recording\",\"format\":1,\"seed\":1,\"scene\":\"x\","
                     "\"view\":[720,1280],\"reducedMotion\":1}\n",
                     "line 1: the field \"reducedMotion\" must be true or false"},
        BadRecording{"SettingOfANumberedType",
                     "{\"upmerge\":\"upmerge-recording\",\"format\":1,\"seed\":1,\"scene\":\"x\","
                     "\"view\":[720,1280],\"prefs\":{\"puan\":{\"type\":3,\"value\":1}}}\n",
                     "line 1: the stored setting \"puan\" in the header: it needs a type and a "
                     "value"},
        BadRecording{"SettingPast32Bits",
                     "{\"upmerge\":\"upmerge-recording\",\"format\":1,\"seed\":1,\"scene\":\"x\","
                     "\"view\":[720,1280],\"prefs\":{\"puan\":{\"type\":\"int\","
                     "\"value\":4294967296}}}\n",
                     "line 1: the stored setting \"puan\" in the header: an int value must be a "
                     "32-bit whole number"},
        BadRecording{"RestartSeedInWords",
                     "HEADER\n{\"frame\":0,\"start\":\"x\",\"seed\":\"new\"}\n",
                     "line 2: the field \"seed\" must be a whole number"},
        BadRecording{"UnknownAppEvent", "HEADER\n{\"frame\":0,\"app\":\"shake\"}\n",
                     "line 2: unknown app event \"shake\""},
        BadRecording{"UnknownLine", "HEADER\n{\"frame\":0,\"teleport\":true}\n",
                     "line 2: no frames, input, app, driver, clock, digest, stop or start"}),
    [](const ::testing::TestParamInfo<BadRecording>& info) { return info.param.name; });

// Reading checks each line by itself, so this recording reads without error. Only the replay
// counts frames: two have run when a line for frame 5 arrives.
TEST(Replay, ALineOutOfStepWithTheFramesIsAnError) {
    std::istringstream in(std::string(kHeader) +
                          "\n{\"frame\":0,\"frames\":2,\"dt\":0.1}\n"
                          "{\"frame\":5,\"input\":\"release\"}\n");
    sim::recording::Recording rec;
    std::string error;
    ASSERT_TRUE(sim::recording::read(in, rec, error)) << error;
    sim::ReplayResult r = sim::replay(rec, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "the recording is out of step: a line for frame 5 came at frame 2");
}

}  // namespace
