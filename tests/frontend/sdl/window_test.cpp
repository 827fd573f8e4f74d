// The real `upmerge` binary in a window: under SDL's dummy video driver for the command line's
// paths, and under Xvfb with xdotool for input and the close button.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/sdl/app_icon.h"
#include "frontend/sdl/font_file.h"
#include "frontend/sdl/pixels.h"

namespace fs = std::filesystem;

namespace {

// Starts the built binary as a child process through the shell and judges it from outside: by its
// exit code, the text it printed and the picture it saved. Each test owns a temporary folder, in
// which run() leaves the output as "out" and "err" for read() to fetch, so a run has to come
// before the read and overwrites what the previous run left. The Xvfb tests go through a bash
// script instead, which gets the binary and the same folder as arguments; its own output lands in
// "script".
class WindowProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name together keep test processes that run side by side
        // out of each other's folders. An id can come round again, so a leftover folder of the
        // same name is removed before the new one is made.
        dir = fs::temp_directory_path() /
              ("upmerge-window-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game with `args` (and `env` before it), returns its exit code; stderr is kept.
    int run(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=dummy") {
        // `env` takes options as well as assignments, so `env` here may also be "-u NAME" to unset
        // a variable. `args` goes in unquoted for the shell to split; a caller quotes a path
        // inside it when it must stay one word.
        std::string cmd = "env " + env + " SDL_AUDIODRIVER=dummy '" + std::string(UPMERGE_BINARY) +
                          "' --data-dir '" + (dir / "data").string() + "' " + args + " >'" +
                          (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        int status = std::system(cmd.c_str());
        // std::system gives a wait status, not an exit code. A child killed by a signal shows up
        // as 128 plus the signal or as −1, depending on whether the shell outlives it, so a crash
        // can't pass for the 0, 1 or 2 the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string read(const std::string& name) {
        // A file that isn't there reads as an empty string, so a search in it fails the
        // expectation instead of throwing.
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool have(const std::string& tool) {
        return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
    }

    fs::path dir;
};

TEST_F(WindowProcess, RunsTheGivenFramesAndSavesTheAskedOne) {
    std::string shot = (dir / "frame.png").string();
    ASSERT_EQ(run("--scene demo --frames 6 --snapshot-at 4 '" + shot + "'"), 0) << read("err");
    EXPECT_NE(read("err").find("closed after 6 frames"), std::string::npos) << read("err");
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    // The samples below are in this picture's own pixels, so they hold only at this size.
    EXPECT_EQ(s->w, 450);
    EXPECT_EQ(s->h, 800);
    // The demo's orange tile at canvas (0, 100), a little off its label.
    EXPECT_PRED3(near, surfacePixel(s, 205, 318), Rgb({230, 105, 0}), 3)
        << surfacePixel(s, 205, 318);
    EXPECT_PRED3(near, surfacePixel(s, 5, 5), Rgb({18, 18, 23}), 3);
    SDL_FreeSurface(s);
}

TEST_F(WindowProcess, BadInputGetsAClearMessageAndNoCrash) {
    // The first two cases are refused arguments and end with 2; the other two fail with 1, for a
    // frame past the end of the run and for a missing display. The last one unsets the variables
    // that would lead SDL to a display or a driver, and the message must then point to --headless.
    struct Case {
        const char* args;
        const char* env;
        int code;
        const char* message;
    } cases[] = {
        {"--scene demo --font /no/such.ttf --frames 2", "SDL_VIDEODRIVER=dummy", 2,
         "cannot read the font /no/such.ttf"},
        {"--scene nowhere --frames 2", "SDL_VIDEODRIVER=dummy", 2, "unknown scene \"nowhere\""},
        {"--scene demo --frames 2 --snapshot-at 5 x.png", "SDL_VIDEODRIVER=dummy", 1,
         "frame 5 was never reached"},
        {"--scene demo --frames 2", "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY", 1,
         "--headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args, c.env), c.code);
        EXPECT_NE(read("err").find(c.message), std::string::npos) << read("err");
    }
}

TEST_F(WindowProcess, AnUnwritableSnapshotIsReportedAndTheGameStillEnds) {
    // Frame 2 of 3 is reached, so the failure is the write itself. The count of 3 further down
    // shows that the run went on to its end after it.
    EXPECT_EQ(run("--scene demo --frames 3 --snapshot-at 2 /no/such/dir/x.png"), 1);
    EXPECT_NE(read("err").find("cannot write /no/such/dir/x.png"), std::string::npos)
        << read("err");
    EXPECT_NE(read("err").find("closed after 3 frames"), std::string::npos);
}

TEST_F(WindowProcess, UnderXvfbTakesClicksAndDragsAndClosesOnTheCloseButton) {
    for (const char* tool : {"xvfb-run", "xdotool", "python3"}) {
        if (have(tool)) continue;
        // FAIL and GTEST_SKIP both return from the test, so the first missing tool ends it. Where
        // CI is set a missing tool is a failure, since a skip there would go unnoticed.
        if (std::getenv("CI")) FAIL() << tool << " is missing (scripts/setup installs it)";
        GTEST_SKIP() << tool << " is missing";
    }
    std::string script = std::string(UPMERGE_SOURCE_DIR) + "/tests/frontend/sdl/window_test.sh";
    std::string cmd = "bash '" + script + "' '" + UPMERGE_BINARY + "' '" + dir.string() + "' >'" +
                      (dir / "script").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read("script") << read("log");
    EXPECT_NE(read("log").find("window: closed after"), std::string::npos) << read("log");
}

TEST_F(WindowProcess, UnderXvfbTheWindowsIconIsTheLaunchersIcon) {
    for (const char* tool : {"xvfb-run", "xdotool", "xprop", "python3"}) {
        if (have(tool)) continue;
        if (std::getenv("CI")) FAIL() << tool << " is missing (scripts/setup installs it)";
        GTEST_SKIP() << tool << " is missing";
    }
    frontend::FontFile font;
    std::string error;
    ASSERT_TRUE(frontend::loadFont("", font, error)) << error;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(frontend::drawAppIcon(64, font, pixels, error)) << error;
    {
        // Width, height, then one decimal number per pixel, split by commas, the way xprop prints
        // a list of numbers. The inner block closes the stream, so the file is complete on disk
        // before the script starts.
        std::ofstream expected(dir / "expected");
        expected << "64, 64";
        for (uint32_t p : pixels) expected << ", " << p;
    }
    std::string script =
        std::string(UPMERGE_SOURCE_DIR) + "/tests/frontend/sdl/window_icon_test.sh";
    std::string cmd = "bash '" + script + "' '" + UPMERGE_BINARY + "' '" + dir.string() + "' >'" +
                      (dir / "script").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read("script") << read("log");
}

TEST_F(WindowProcess, UnderXvfbTheMainScreensPanelsWorkAndExitYesClosesCleanly) {
    for (const char* tool : {"xvfb-run", "xdotool", "python3"}) {
        if (have(tool)) continue;
        if (std::getenv("CI")) FAIL() << tool << " is missing (scripts/setup installs it)";
        GTEST_SKIP() << tool << " is missing";
    }
    std::string script =
        std::string(UPMERGE_SOURCE_DIR) + "/tests/frontend/sdl/main_screen_window_test.sh";
    std::string cmd = "bash '" + script + "' '" + UPMERGE_BINARY + "' '" + dir.string() + "' >'" +
                      (dir / "script").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    // The script's exit code alone decides here; its output and the log are printed only to
    // explain a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read("script") << read("log");
}

}  // namespace
