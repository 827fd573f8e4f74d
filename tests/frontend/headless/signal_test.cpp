// The signals that end a process (Ctrl-C, a kill, the terminal closing) end the game as the app's
// quit does: the quit reaches the game, which saves the board, and the process exits normally.
// Run through the real binary, headless and in a window (under SDL's dummy video driver).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

#include "game/persistence/SaveSystem.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

struct Ending {
    const char* name;
    int signal;
};

const Ending kEndings[] = {{"Interrupt", SIGINT}, {"Terminate", SIGTERM}, {"HangUp", SIGHUP}};

std::string endingName(const ::testing::TestParamInfo<Ending>& info) {
    return info.param.name;
}

bool has(const std::string& line, const char* part) {
    return line.find(part) != std::string::npos;
}

class HeadlessSignal : public ::testing::TestWithParam<Ending> {
  protected:
    test_support::TempFolder temp{"upmerge-signal"};
};

// One block thrown and landed since the game screen's own save at its start: only a save at
// the end keeps it.
TEST_P(HeadlessSignal, SavesTheBoardAsTheQuitDoesAndExitsNormally) {
    test_support::ChildProcess game(
        {UPMERGE_BINARY, "--headless", "--data-dir", (temp / "data").string()},
        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    for (const char* line : {R"({"cmd":"load","scene":"Oyun_Ekrani"})", R"({"cmd":"frames","n":1})",
                             R"({"cmd":"random","next":[0,0,1]})", R"({"cmd":"frames","n":2})",
                             R"({"cmd":"press","x":360,"y":600})", R"({"cmd":"frames","n":12})",
                             R"({"cmd":"release"})", R"({"cmd":"frames","n":90})",
                             R"({"cmd":"state","fields":["board"]})"})
        ASSERT_TRUE(game.write(line));
    ASSERT_TRUE(game.waitForLine([](const std::string& l) { return has(l, "\"board\""); }));
    ASSERT_TRUE(has(game.outLines.back(), "obl_2")) << game.outLines.back();
    // The driver now waits on its input: the signal comes to a blocked read.
    ASSERT_EQ(kill(game.pid(), GetParam().signal), 0);
    const int status = game.finish();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    SavedBoard board;
    ASSERT_EQ(
        SaveSystem::decode(test_support::readBytes(temp / "data" / SaveSystem::kFileName), board),
        "");
    EXPECT_EQ(board.tags, std::vector<std::string>{"obl_2"});
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessSignal, ::testing::ValuesIn(kEndings), endingName);

class WindowSignal : public ::testing::TestWithParam<Ending> {
  protected:
    test_support::TempFolder temp{"upmerge-window-signal"};
};

// The window's last frame carries the quit to the game (the recording shows it reached it), and
// the window closes as its close button closes it.
TEST_P(WindowSignal, ClosesTheWindowAsItsCloseButtonDoes) {
    const std::string recording = (temp / "r.jsonl").string();
    test_support::ChildProcess game({UPMERGE_BINARY, "--data-dir", (temp / "data").string(),
                                     "--scene", "Oyun_Ekrani", "--record", recording},
                                    {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    // The window's line about its renderer: the game has started, its loop is next.
    ASSERT_TRUE(game.waitForLine(
        [](const std::string& l) { return has(l, "window: ") && has(l, " renderer"); }, true));
    ASSERT_EQ(kill(game.pid(), GetParam().signal), 0);
    const int status = game.finish();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    bool closed = false;
    for (const std::string& l : game.errLines) closed = closed || has(l, "window: closed after");
    EXPECT_TRUE(closed);
    EXPECT_NE(test_support::readText(recording).find("\"app\":\"quit\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowSignal, ::testing::ValuesIn(kEndings), endingName);

}  // namespace
