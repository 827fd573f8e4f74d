// A game recorded in a real window under Xvfb, with the mouse and the keyboard, replays headless
// to the same final state, and a changed copy is caught (window_recording_test.sh).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_folder.h"

namespace {

bool have(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(WindowRecording, UnderXvfbAGameReplaysToItsFinalStateAndAChangedOneIsCaught) {
    for (const char* tool : {"xvfb-run", "xdotool", "python3"}) {
        if (have(tool)) continue;
        if (std::getenv("CI")) FAIL() << tool << " is missing (scripts/setup installs it)";
        GTEST_SKIP() << tool << " is missing";
    }
    test_support::TempFolder dir("upmerge-window-recording");
    const std::string script =
        std::string(UPMERGE_SOURCE_DIR) + "/tests/sim/window_recording_test.sh";
    const std::string cmd = "bash '" + script + "' '" + UPMERGE_BINARY + "' '" +
                            dir.path().string() + "' >'" + (dir / "script").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << test_support::readText(dir / "script") << test_support::readText(dir / "log");
}

}  // namespace
