/*
 * Feeds the headless driver one JSON command at a time and checks both the JSON it answers and
 * what the command did to the running game. Tests go through the fixture's send, which returns the
 * answer to one line, while two tests hand driver->run a whole script to check line numbers, the
 * number of answers and the exit status. Order matters within a test: taps, pointer moves, scene
 * loads and the quit event take effect in frames run later, and expect compares against the last
 * state answered, not the live game. Refused lines are counted as failures and must leave the run
 * able to take the next command.
 */
#include "frontend/headless/driver.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "engine/ads_simulated.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The driver over the demo scene, on a fresh data folder of its own.
class DriverTest : public test_support::GameFixture {
  protected:
    // The option has to be set before startProcess, so that the process is started with it.
    void SetUp() override {
        options.driver = true;
        startProcess("demo");
    }
    // Asking has effects: it empties the audio log and replaces the state that later expect lines
    // compare against. Keep the result when several of its fields are needed.
    json state() { return send(R"({"cmd":"state"})")["state"]; }
};

// Each error is a part of the expected text, not the whole of it. The last case needs a run in
// which no state was asked for yet, so nothing before the loop may call state(). The pointer cases
// take x just past either side: 720 is already outside, as is -1.
TEST_F(DriverTest, BadLinesGetOneLineErrorsAndNeverStopTheRun) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"not json", "malformed JSON"},
        {"[1,2]", "must be a JSON object"},
        {R"({"x":1})", "missing \"cmd\""},
        {R"({"cmd":"fly"})", "unknown command \"fly\""},
        {R"({"cmd":"frames","n":-1})", "frames: n"},
        {R"({"cmd":"frames","dt":0})", "frames: dt"},
        {R"({"cmd":"press","x":"a","y":1})", "x and y must be numbers"},
        {R"({"cmd":"press","x":720,"y":10})", "pointer outside the view"},
        {R"({"cmd":"move","x":-1,"y":10})", "pointer outside the view"},
        {R"({"cmd":"tap","object":"nobody"})", "no object named \"nobody\""},
        {R"({"cmd":"key","down":true})", "key: name"},
        {R"({"cmd":"app","event":"explode"})", "app: event must be"},
        {R"({"cmd":"load","scene":"Mars"})", "unknown scene \"Mars\""},
        {R"({"cmd":"random","next":[1,"two"]})", "random: next"},
        {R"({"cmd":"ads","outcome":"reward"})", "ads:"},
        {R"({"cmd":"games","signed_in":1})", "games: signed_in must be true or false"},
        {R"({"cmd":"object","name":"nobody"})", "no object named"},
        {R"({"cmd":"set_pref","key":"k","type":"int","value":1.5})", "32-bit whole number"},
        {R"({"cmd":"set_pref","key":"k","type":"bool","value":true})", "type must be"},
        {R"({"cmd":"set_pref","type":"int","value":1})", "key must be"},
        {R"({"cmd":"snapshot"})", "snapshot: path"},
        {R"({"cmd":"expect","path":"scene","eq":"demo"})", "no state yet"},
    };
    for (const auto& c : cases) {
        json answer = send(c.line);
        EXPECT_FALSE(answer["ok"].get<bool>()) << c.line;
        EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos)
            << c.line << " -> " << answer["error"];
    }
    // The count starts at zero and each refused line adds one, so a failing command sent before
    // the loop would break this.
    EXPECT_EQ(driver->failures(), static_cast<int>(std::size(cases)));
    EXPECT_TRUE(send(R"({"cmd":"frames","n":2})")["ok"].get<bool>()) << "still running";
}

// A tap names the object it hits at once but plays out over two frames: the press goes in with the
// first and the release, which makes the click, with the second. That is why the counter still
// reads 0 after one frame.
TEST_F(DriverTest, TapClicksTheNamedButtonOverTheNextTwoFrames) {
    json tap = send(R"({"cmd":"tap","object":"demoButton"})");
    EXPECT_EQ(tap["tap"]["hit"], "demoButton");
    send(R"({"cmd":"frames","n":1})");
    EXPECT_EQ(state()["demo"]["counter"], "Clicks 0") << "released on the second frame";
    send(R"({"cmd":"frames","n":1})");
    // One answer is kept for both the counter and the clip, because a second request would find
    // the audio log already emptied.
    json s = state();
    EXPECT_EQ(s["demo"]["counter"], "Clicks 1");
    EXPECT_EQ(s["audio"][0]["clip"], "mergeSes");
    EXPECT_TRUE(state()["audio"].empty()) << "the audio log is drained by each state";
}

// The pointer goes from x 360 to 460 with y unchanged, so the tile ends at tileX 100. That
// satisfies eq 100 and gt 99.5, and makes the eq 5 line fail with "got 100".
TEST_F(DriverTest, PointerDragsTheDemoTileAndExpectComparesTheLastState) {
    send(R"({"cmd":"press","x":360,"y":500})");
    send(R"({"cmd":"move","x":460,"y":500})");
    send(R"({"cmd":"frames","n":1})");
    // Needed before the expect lines, which would otherwise have no state to compare with.
    send(R"({"cmd":"state"})");
    EXPECT_TRUE(send(R"({"cmd":"expect","path":"demo.tileX","eq":100})")["ok"].get<bool>());
    EXPECT_TRUE(send(R"({"cmd":"expect","path":"demo.tileX","gt":99.5})")["ok"].get<bool>());
    EXPECT_TRUE(send(R"({"cmd":"expect","path":"frame","lt":2})")["ok"].get<bool>());
    EXPECT_TRUE(send(R"({"cmd":"expect","path":"scene","ne":"Oyun"})")["ok"].get<bool>());
    json miss = send(R"({"cmd":"expect","path":"demo.tileX","eq":5})");
    EXPECT_NE(miss["error"].get<std::string>().find("got 100"), std::string::npos) << miss;
    // The demo state has no board, so the path fails at its first key and the error names that key
    // rather than the index 3.
    json nowhere = send(R"({"cmd":"expect","path":"board[3].tag","eq":"x"})");
    EXPECT_NE(nowhere["error"].get<std::string>().find("no key \"board\""), std::string::npos);
}

TEST_F(DriverTest, PrefsSurviveRestartAndObjectReportsItsParts) {
    send(R"({"cmd":"set_pref","key":"elmasrak","type":"float","value":650})");
    send(R"({"cmd":"set_pref","key":"ekran","type":"string","value":"Oyun_Ekrani"})");
    send(R"({"cmd":"frames","n":1})");
    EXPECT_TRUE(send(R"({"cmd":"restart"})")["ok"].get<bool>());
    json prefs = send(R"({"cmd":"prefs"})")["prefs"];
    // The value was sent as the whole number 650. JSON numbers compare equal across whole and
    // floating types here, so it is the type field that shows it was kept as a float.
    EXPECT_EQ(prefs["elmasrak"], json({{"type", "float"}, {"value", 650.0}}));
    EXPECT_EQ(prefs["ekran"]["value"], "Oyun_Ekrani");
    json o = send(R"({"cmd":"object","name":"demoButton"})")["object"];
    EXPECT_EQ(o["text"], "Tap me");
    EXPECT_EQ(o["interactable"], true);
    EXPECT_EQ(o["world"], json::array({150.0, -330.0, 0.0}));
    // A hidden object is still found by its name; only its shown field tells it apart.
    EXPECT_EQ(send(R"({"cmd":"object","name":"demoHidden"})")["object"]["shown"], false);
}

TEST_F(DriverTest, QuitEventEndsAScriptRunAndFailuresMakeItExitNonZero) {
    std::istringstream script(
        "{\"cmd\":\"frames\",\"n\":1}\n\n# a comment\n{\"cmd\":\"state\"}\n"
        "{\"cmd\":\"expect\",\"path\":\"scene\",\"eq\":\"nope\"}\n"
        "{\"cmd\":\"app\",\"event\":\"quit\"}\n{\"cmd\":\"frames\",\"n\":1}\n"
        "{\"cmd\":\"frames\",\"n\":1}\n");
    std::ostringstream out, err;
    // The status is 1 because of the failed expect, even though the script ended by a regular
    // quit.
    EXPECT_EQ(driver->run(script, out, err), 1);
    EXPECT_NE(err.str().find("line 5: expect failed: scene"), std::string::npos) << err.str();
    std::istringstream lines(out.str());
    int answers = 0;
    for (std::string l; std::getline(lines, l);) ++answers;
    EXPECT_EQ(answers, 5) << "blank and comment lines get no answer; the run ends at the quit";
}

TEST_F(DriverTest, GamesSetsTheStandInAndAnswersItsState) {
    json answer = send(R"({"cmd":"games","signed_in":true,"sign_in_result":true,"player":"Ayse"})");
    EXPECT_EQ(answer["games"], json({{"signed_in", true},
                                     {"sign_in_result", true},
                                     {"player", "Ayse"},
                                     {"leaderboard_views", 0}}));
    EXPECT_TRUE(rt->games().isSignedIn());
    // The first field is valid and the second is not. The sign-in staying true shows that the
    // whole line is checked before any of it is applied.
    answer = send(R"({"cmd":"games","signed_in":false,"sign_in_result":"no"})");
    EXPECT_FALSE(answer["ok"].get<bool>());
    EXPECT_TRUE(rt->games().isSignedIn()) << "a bad line changes nothing";
    answer = send(R"({"cmd":"games"})");
    EXPECT_EQ(answer["games"]["signed_in"], true) << "nothing given: the state as it stands";
    EXPECT_FALSE(answer["games"].contains("reports")) << "the lists only when asked for";
}

// The lists stamp each entry with the frame it was made in. The score of 40 is reported at frame 0
// while signed out and is not taken; after three frames and a sign-in, the 50 is reported at frame
// 3 and is taken.
TEST_F(DriverTest, GamesListsTheSignInRequestsAndTheReportsMade) {
    send(R"({"cmd":"games","sign_in_result":false})");
    rt->games().signIn(nullptr);
    rt->games().reportScore(40, "board", nullptr);
    send(R"({"cmd":"frames","n":3})");
    send(R"({"cmd":"games","signed_in":true})");
    rt->games().reportScore(50, "board", nullptr);
    json answer = send(R"({"cmd":"games","list":true})");
    EXPECT_EQ(answer["games"]["sign_ins"],
              json::parse(R"([{"frame":0,"answered":true,"result":false}])"));
    EXPECT_EQ(answer["games"]["reports"],
              json::parse(R"([{"frame":0,"leaderboard":"board","score":40,"taken":false},
                              {"frame":3,"leaderboard":"board","score":50,"taken":true}])"));
    EXPECT_FALSE(send(R"({"cmd":"games","list":1})")["ok"].get<bool>());
    EXPECT_FALSE(send(R"({"cmd":"games","player":7})")["ok"].get<bool>());
}

TEST_F(DriverTest, AddedCommandsAnswerByNameAndTakenNamesAreRefused) {
    EXPECT_TRUE(driver->addCommand("echo", [](const json& cmd) {
        return json{{"ok", true}, {"echo", cmd.value("say", "")}};
    }));
    // This handler would answer ok false, so the ok true from state below proves that the built-in
    // command ran and not this one.
    EXPECT_FALSE(driver->addCommand("state", [](const json&) { return json{{"ok", false}}; }));
    EXPECT_EQ(send(R"({"cmd":"echo","say":"hi"})")["echo"], "hi");
    EXPECT_TRUE(send(R"({"cmd":"state"})")["ok"].get<bool>()) << "the driver's own stays";
    // With the game stopped an added command is refused before its handler answers, while restart
    // still works and brings the game back.
    rt->stop();
    EXPECT_NE(send(R"({"cmd":"echo"})")["error"].get<std::string>().find("not running"),
              std::string::npos);
    EXPECT_TRUE(send(R"({"cmd":"restart"})")["ok"].get<bool>());
}

// The tap's press falls in the first frame, at whose end the scene is replaced. The release in the
// second frame then meets a new button that was never pressed, so the counter stays at 0.
TEST_F(DriverTest, LoadHappensAtTheEndOfTheNextFrame) {
    send(R"({"cmd":"load","scene":"demo"})");
    send(R"({"cmd":"tap","object":"demoButton"})");
    send(R"({"cmd":"frames","n":2})");
    EXPECT_EQ(state()["demo"]["counter"], "Clicks 0") << "the reload dropped the old scene";
    // The given numbers are handed out in order, so the first draw from 0 to 5 gives 4.
    send(R"({"cmd":"random","next":[4,2]})");
    EXPECT_EQ(rt->random().range(0, 5), 4);
}

TEST_F(DriverTest, AdsSetsTheSimulatedNetworksOutcomeAndListsItsAds) {
    EXPECT_FALSE(send(R"({"cmd":"ads","list":true})")["ok"].get<bool>()) << "no network to set";
    // The ads command works on the simulated network only, so it was refused until this one was
    // put in place.
    rt->setAdNetwork(std::make_unique<engine::SimulatedAdNetwork>(*rt));
    auto ad = rt->ads().createRewardedAd("unit-a");
    ad->load({});
    json answer = send(R"({"cmd":"ads","outcome":"close"})");
    EXPECT_EQ(answer["ads"], json({{"outcome", "close"}, {"showing", false}}));
    // Gives the simulated load time to finish; the list below expects the ad to be loaded by then.
    send(R"({"cmd":"frames","n":60})");
    answer = send(R"({"cmd":"ads","list":true})");
    EXPECT_EQ(answer["ads"]["outcome"], "close") << "kept";
    EXPECT_EQ(
        answer["ads"]["list"],
        json::array({{{"id", 1}, {"unit", "unit-a"}, {"state", "loaded"}, {"destroyed", false}}}));
    ad->show();
    EXPECT_EQ(state()["ads"], json({{"showing", true}, {"outcome", "close"}}));
    for (const char* bad : {R"({"cmd":"ads","outcome":"maybe"})", R"({"cmd":"ads","outcome":3})",
                            R"({"cmd":"ads","list":"yes"})"}) {
        json error = send(bad);
        EXPECT_FALSE(error["ok"].get<bool>()) << bad;
        EXPECT_NE(error["error"].get<std::string>().find("ads: "), std::string::npos) << bad;
    }
    EXPECT_EQ(send(R"({"cmd":"ads"})")["ads"]["outcome"], "close") << "a bad line changes nothing";
}

// Each of these ended the run before (exit 134 on an uncaught type error, a wrapped index or
// int, or a silent default); now each is a clear error and the run goes on.
TEST_F(DriverTest, EveryFieldIsCheckedAndNoLineEndsTheRun) {
    // The expect cases below need a state to look into; without it they would fail with "no state
    // yet" before their index was read.
    send(R"({"cmd":"state"})");
    // The numbers sit at or past the edge of a type. 18446744073709551616 is 2^64 and would wrap
    // to index 0, 2147483648 is one more than a 32-bit int holds, 4294967296 would wrap to 0 in 32
    // bits, and 18446744073709551615 would become -1. 1e39 is beyond a float but not a double, so
    // it parses and is refused by the command, while 1e400 is beyond a double and fails in the
    // parser.
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {R"({"cmd":"key","name":"escape","down":"yes"})", "key: down must be true or false"},
        {R"({"cmd":"set_pref","key":"k","type":7,"value":1})", "set_pref: type must be"},
        {R"({"cmd":"set_pref","key":"k","type":null,"value":1})", "set_pref: type must be"},
        {R"({"cmd":"expect","path":"audio[18446744073709551616]","eq":1})", "bad index"},
        {R"({"cmd":"expect","path":"audio[99999999999999999999999999]","eq":1})", "bad index"},
        {R"({"cmd":"set_pref","key":"k","type":"int","value":18446744073709551615})",
         "32-bit whole number"},
        {R"({"cmd":"set_pref","key":"k","type":"int","value":2147483648})", "32-bit whole number"},
        {R"({"cmd":"set_pref","key":"k","type":"float","value":1e39})", "32-bit float"},
        {R"({"cmd":"random","next":[4294967296]})", "random: next"},
        {R"({"cmd":"random","next":[18446744073709551615]})", "random: next"},
        {R"({"cmd":"frames","n":"5"})", "frames: n must be a number"},
        {R"({"cmd":"frames","dt":[1]})", "frames: dt must be a number"},
        {R"({"cmd":"press","x":1e400,"y":1})", "malformed JSON"},
        {R"({"cmd":7})", "missing \"cmd\""},
    };
    for (const auto& c : cases) {
        json answer = send(c.line);
        EXPECT_FALSE(answer["ok"].get<bool>()) << c.line;
        EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos)
            << c.line << " -> " << answer["error"];
    }
    // The set_pref cases all use the key "k", so this one lookup covers them.
    EXPECT_FALSE(rt->prefs().has("k")) << "no refused value was stored";
    EXPECT_TRUE(send(R"({"cmd":"frames","n":2})")["ok"].get<bool>()) << "still running";
}

TEST_F(DriverTest, ALineOverOneMebibyteIsRefusedAndTheNextOneRuns) {
    // The padding alone is as long as the limit, so the JSON around it takes the line over
    // whatever the limit is. The line is otherwise a valid command, which leaves its length as the
    // only reason to refuse it.
    std::string huge =
        R"({"cmd":"state","pad":")" + std::string(frontend::Driver::kMaxLineBytes, 'x') + "\"}";
    std::istringstream in(huge + "\n" + R"({"cmd":"frames","n":1})" + "\n");
    std::ostringstream out, err;
    EXPECT_EQ(driver->run(in, out, err), 1);
    std::istringstream answers(out.str());
    std::string first, second;
    std::getline(answers, first);
    std::getline(answers, second);
    EXPECT_NE(first.find("a line over 1 MiB is refused"), std::string::npos)
        << first.substr(0, 200);
    // The second answer being ok shows that reading resumed after the long line's end and did not
    // take its remainder for another command.
    EXPECT_TRUE(json::parse(second)["ok"].get<bool>()) << second;
}

// A write that fails (a full disk; /dev/full fails every write) is an error, not ok.
TEST_F(DriverTest, ASnapshotThatCannotBeWrittenSaysSo) {
    send(R"({"cmd":"frames","n":1})");
    // Linux opens /dev/full normally and fails the writes with ENOSPC, whose system text is looked
    // for below.
    json answer = send(R"({"cmd":"snapshot","path":"/dev/full"})");
    EXPECT_FALSE(answer["ok"].get<bool>());
    EXPECT_NE(answer["error"].get<std::string>().find("No space left on device"), std::string::npos)
        << answer;
}

// A disk that fills in the middle of the picture (a file size limit stands in for it): the
// error is told and no cut picture is left under the name.
TEST_F(DriverTest, ASnapshotCutShortByAFullDiskLeavesNoFile) {
    send(R"({"cmd":"frames","n":1})");
    const fs::path shot = dir / "shot.png";
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Copied so that only the soft limit changes. Lowering the hard limit too would keep an
    // unprivileged process from raising it again.
    struct rlimit small = before;
    small.rlim_cur = 4096;
    // Passing the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, which is what the driver has to
    // report. The picture must be larger than 4096 bytes for this to happen.
    auto* const oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const json answer = send(R"({"cmd":"snapshot","path":")" + shot.string() + R"("})");
    // The limit and the handler are put back before any check, so that a failed check cannot leave
    // them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(answer["ok"].get<bool>()) << answer;
    EXPECT_NE(answer["error"].get<std::string>().find("cannot write " + shot.string()),
              std::string::npos)
        << answer;
    EXPECT_FALSE(fs::exists(shot)) << fs::file_size(shot) << " bytes left";
}

}  // namespace
