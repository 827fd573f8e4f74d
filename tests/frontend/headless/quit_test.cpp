// The game's own quit (the main screen's Exit, then Yes) run through the real binary: the
// headless run ends there with exit status 0, runs no frame after it, and nothing is stored.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

using nlohmann::json;

class QuitProcess : public ::testing::Test {
  protected:
    // Runs `upmerge --headless` on the test's data folder with these lines on stdin; returns the
    // exit status and fills the answers.
    int run(const std::vector<std::string>& lines, const std::string& args = "") {
        {
            std::ofstream script(temp / "script");
            for (const auto& l : lines) script << l << '\n';
        }
        std::string cmd = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                          std::string(UPMERGE_BINARY) + "' --headless --data-dir '" +
                          (temp / "data").string() + "' " + args + " <'" +
                          (temp / "script").string() + "' >'" + (temp / "out").string() + "' 2>'" +
                          (temp / "err").string() + "'";
        int status = std::system(cmd.c_str());
        answers.clear();
        std::ifstream out(temp / "out");
        for (std::string l; std::getline(out, l);) answers.push_back(json::parse(l));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test_support::TempFolder temp{"upmerge-quit"};
    std::vector<json> answers;
};

TEST_F(QuitProcess, ExitYesEndsTheRunWithStatusZeroAndStoresNothing) {
    ASSERT_EQ(run({
                  R"({"cmd":"frames","n":2})",
                  R"({"cmd":"prefs"})",
                  R"({"cmd":"tap","object":"exitB"})",
                  R"({"cmd":"frames","n":2})",
                  R"({"cmd":"tap","object":"exitYesB"})",
                  R"({"cmd":"frames","n":30})",
                  // Never reached: the game has quit.
                  R"({"cmd":"state"})",
                  R"({"cmd":"expect","path":"scene","eq":"nowhere"})",
              }),
              0)
        << test_support::readText(temp / "err");
    ASSERT_EQ(answers.size(), 6u);
    const json before = answers[1]["prefs"];
    EXPECT_EQ(answers[4]["tap"]["hit"], "exitYesB");
    // The press goes in at frame 5 and the release, which clicks, at frame 6: the last one run.
    EXPECT_EQ(answers[5]["frame"], 6);

    // What the quit left in the store, read by a scene that stores nothing itself.
    ASSERT_EQ(run({R"({"cmd":"prefs"})"}, "--scene demo"), 0);
    EXPECT_EQ(answers[0]["prefs"], before);
}

}  // namespace
