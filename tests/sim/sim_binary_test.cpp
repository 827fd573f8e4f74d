// The `upmerge` binary's recording, replay and sim commands, as a player or a designer runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_folder.h"

namespace {

// Runs the built binary through the shell and checks what a user would see: exit status, printed
// text and the files left behind. The helper sends each run's streams to files in the test's own
// temporary folder, and the tests then read them back. Tests chain runs through that folder: a
// recording written by one run is replayed by the next, and reports from several runs are
// compared. Output must be read before the next run, which overwrites it. The last suite feeds
// refused command lines through the same helper, one table row per test.
class Binary : public ::testing::Test {
  protected:
    // Runs `upmerge ARGS` (stdin from `input` when given), keeps stdout and stderr, returns the
    // exit status.
    int run(const std::string& args, const std::string& input = "") {
        // The arguments reach the shell as they are, so a caller puts its own quotes around paths;
        // only the binary and the two output files are quoted here.
        std::string cmd = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                          std::string(UPMERGE_BINARY) + "' " + args + " >'" +
                          (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        // With no input the command keeps the test's own stdin.
        if (!input.empty()) {
            // The stream is a temporary, closed at the end of this statement, so the text is on
            // disk before the command opens it.
            std::ofstream(dir / "in") << input;
            cmd += " <'" + (dir / "in").string() + "'";
        }
        int status = std::system(cmd.c_str());
        // A run that did not exit normally gives -1, which matches no exit status a test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string out() { return test_support::readText(dir / "out"); }
    std::string err() { return test_support::readText(dir / "err"); }
    std::string path(const std::string& name) { return (dir / name).string(); }

    test_support::TempFolder dir{"upmerge-binary"};
};

// Runs a and b repeat one command to catch chance differences; c changes only the number of jobs,
// to catch results that depend on how games are shared out.
TEST_F(Binary, TheSameSeedGivesTheSameCsvByteForByteWhateverTheJobs) {
    const std::string games = "sim --games 9 --seed 5 --max-throws 80 --no-progress";
    ASSERT_EQ(run(games + " --jobs 3 --out '" + path("a") + "'"), 0) << err();
    EXPECT_NE(out().find("sim: 9 games by the greedy bot on 3 jobs"), std::string::npos) << out();
    ASSERT_EQ(run(games + " --jobs 3 --out '" + path("b") + "'"), 0) << err();
    ASSERT_EQ(run(games + " --jobs 1 --out '" + path("c") + "'"), 0) << err();
    for (const char* file : {"games.csv", "diamonds.csv", "report.html"}) {
        SCOPED_TRACE(file);
        const std::string a = test_support::readText(dir / "a" / file);
        // Two empty texts would compare equal, so this keeps the comparisons below from passing on
        // nothing.
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, test_support::readText(dir / "b" / file));
        EXPECT_EQ(a, test_support::readText(dir / "c" / file));
    }
}

// Ignoring a panel that must be tapped leaves the bot with touch off and nothing to do. Both games
// get stuck, yet the run still writes its report and exits with 1.
TEST_F(Binary, AStuckGameIsReportedWithItsSeedAndTheRunEnds) {
    EXPECT_EQ(run("sim --games 2 --seed 20 --jobs 2 --ignore panelTapToContinue --no-progress "
                  "--out '" +
                  path("r") + "'"),
              1);
    EXPECT_NE(err().find("sim: game 0 (seed 20) stuck: nothing changed for 30 s of game time; "
                         "scene Oyun_Ekrani; panels: panelTapToContinue; touch off"),
              std::string::npos)
        << err();
    EXPECT_NE(err().find("sim:   alone: upmerge sim --games 1 --seed 20 --bot greedy --ignore "
                         "panelTapToContinue"),
              std::string::npos)
        << err();
    EXPECT_NE(out().find("sim: 2 games stuck"), std::string::npos) << out();
    const std::string html = test_support::readText(dir / "r" / "report.html");
    EXPECT_NE(html.find("Games that stopped advancing"), std::string::npos);
    // The second game, number 1, has seed 21: the given 20 plus its number.
    EXPECT_NE(html.find("<tr><td>1</td><td>21</td>"), std::string::npos);
}

// The script steps 3 + 2 + 100 + 30 = 135 frames, the total the replay reports. The press falls at
// frame 3, after the three opening frames.
TEST_F(Binary, AHeadlessRecordingReplaysAndOneChangedPressIsCaughtAtItsFrame) {
    const std::string script =
        "{\"cmd\":\"load\",\"scene\":\"Oyun_Ekrani\"}\n"
        "{\"cmd\":\"random\",\"next\":[1,1,2]}\n"
        "{\"cmd\":\"frames\",\"n\":3}\n"
        "{\"cmd\":\"press\",\"x\":360,\"y\":700}\n{\"cmd\":\"frames\",\"n\":2}\n"
        "{\"cmd\":\"release\"}\n{\"cmd\":\"frames\",\"n\":100}\n"
        "{\"cmd\":\"tap\",\"object\":\"pauseB\"}\n{\"cmd\":\"frames\",\"n\":30}\n"
        "{\"cmd\":\"state\"}\n";
    ASSERT_EQ(run("--headless --data-dir '" + path("data") + "' --record '" + path("r.jsonl") + "'",
                  script),
              0)
        << err();
    const std::string driverOut = out();
    // The search runs from the end to find the last state reply. It must also be the last thing
    // printed, as parsing fails on further text.
    const nlohmann::json state =
        nlohmann::json::parse(driverOut.substr(driverOut.rfind("{\"ok\":true,\"state\"")))["state"];

    ASSERT_EQ(run("replay '" + path("r.jsonl") + "' --check"), 0) << err();
    EXPECT_EQ(err(), "replay: 135 frames; all 3 checks agree with the recording\n");
    const nlohmann::json replayed = nlohmann::json::parse(out());
    EXPECT_EQ(replayed["board"], state["board"]);
    // The pause panel is open only if the tap on the button was replayed too.
    EXPECT_EQ(replayed["panels"]["panelPause"], true);
    EXPECT_EQ(replayed["current"], state["current"]);

    std::string text = test_support::readText(dir / "r.jsonl");
    const std::string press = "\"input\":\"press\",\"x\":360.0";
    // Without a match the replace below would throw instead of failing with a clear message.
    ASSERT_NE(text.find(press), std::string::npos);
    text.replace(text.find(press), press.size(), "\"input\":\"press\",\"x\":112.0");
    std::ofstream(dir / "changed.jsonl") << text;
    EXPECT_EQ(run("replay '" + path("changed.jsonl") + "' --check"), 1);
    // The press changes at frame 3, but the difference shows at the check on frame 60, so the
    // message also lists the inputs since the last check that agreed.
    EXPECT_NE(err().find("replay: frame 60 differs from the recording in: board (it agreed at "
                         "the start)\nreplay:   since then: frame 0 {\"driver\":{\"cmd\":\"load\""),
              std::string::npos)
        << err();
    EXPECT_NE(err().find("replay:   since then: frame 3 {\"input\":\"press\",\"x\":112.0"),
              std::string::npos)
        << err();
}

TEST_F(Binary, ABotsGameRecordedReplaysToTheSameEnd) {
    ASSERT_EQ(run("sim --games 1 --seed 3 --max-throws 40 --record '" + path("bot.jsonl") + "'"), 0)
        << err();
    ASSERT_EQ(run("replay '" + path("bot.jsonl") + "' --check"), 0) << err();
    const nlohmann::json end = nlohmann::json::parse(out());
    EXPECT_EQ(end["scene"], "Oyun_Ekrani");
    EXPECT_FALSE(end["board"].empty());
}

// A stall time of a year and more is as good as for ever: no game counts as stuck for it.
TEST_F(Binary, AStallTimePastWhatFramesCountIsNoStall) {
    // At 60 frames a second, 4e7 seconds is 2.4 billion frames, more than a signed 32-bit count
    // can hold (2,147,483,647).
    EXPECT_EQ(run("sim --games 2 --seed 3 --max-throws 30 --no-progress --stall 4e7"), 0) << err();
    EXPECT_EQ(out().find("stuck"), std::string::npos) << out();
}

struct BadLine {
    const char* name;
    const char* args;
    int code;
    const char* message;
};

// Binary already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base twice.
class BadCommandLines : public Binary, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadCommandLines, GetAClearMessage) {
    // The table is built before any test has its folder, so rows write DIR and the real path goes
    // in here, for arguments and message alike. Only the first DIR in a text is replaced.
    auto withDir = [this](std::string s) {
        const size_t d = s.find("DIR");
        if (d != std::string::npos) s.replace(d, 3, dir.path().string());
        return s;
    };
    EXPECT_EQ(run(withDir(GetParam().args)), GetParam().code);
    EXPECT_NE(err().find(withDir(GetParam().message)), std::string::npos) << err();
}

// Each row's name becomes part of a test name, so it must be unique and use only letters and
// digits. The last seed is 2 to the power 64, one past the largest allowed.
INSTANTIATE_TEST_SUITE_P(
    Sim, BadCommandLines,
    ::testing::Values(BadLine{"RecordingSeveralGames", "sim --games 2 --record DIR/x.jsonl", 2,
                              "upmerge: sim --record records one game: add --games 1"},
                      BadLine{"NoSuchRecording", "replay DIR/none.jsonl", 2,
                              "upmerge: cannot read the recording DIR/none.jsonl"},
                      BadLine{"NotARecording", "replay /etc/hostname", 2,
                              "upmerge: /etc/hostname: line 1: malformed JSON"},
                      BadLine{"UnwritableRecording", "--headless --record DIR/no/such/r.jsonl", 2,
                              "upmerge: cannot write the recording DIR/no/such/r.jsonl"},
                      BadLine{"UnwritableReportFolder", "sim --games 1 --out /proc/upmerge", 2,
                              "upmerge: cannot make the folder /proc/upmerge"},
                      BadLine{"UnknownBot", "sim --bot clever", 105,
                              "--bot: clever not in {random,greedy"},
                      BadLine{"StallNotANumber", "sim --games 1 --stall nan", 105,
                              "the stall time is a number of seconds above 0, not nan"},
                      BadLine{"StallWithoutEnd", "sim --games 1 --stall inf", 105,
                              "the stall time is a number of seconds above 0, not inf"},
                      BadLine{"SeedBelowZero", "--headless --seed -1", 105,
                              "a seed is a whole number from 0 to 18446744073709551615, not -1"},
                      BadLine{"SeedPast64Bits", "sim --games 1 --seed 18446744073709551616", 105,
                              "a seed is a whole number from 0 to 18446744073709551615, not "
                              "18446744073709551616"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return info.param.name; });

}  // namespace
