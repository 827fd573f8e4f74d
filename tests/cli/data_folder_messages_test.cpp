// A data folder the game cannot use, or none at all, is named with what to do about it, through
// the real binary: links that loop or lead nowhere (given with --data-dir or found under
// $XDG_DATA_HOME), and an environment with no home for the data.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* name;
    const char* linkAt;  // a symbolic link made in the test's folder (T), or null
    const char* linkTo;
    const char* env;  // before the command, as `env` takes it
    const char* args;
    int code;
    const char* said;  // in stderr, or with --help in stdout
};

class DataFolderMessages : public ::testing::TestWithParam<FolderCase> {
  protected:
    std::string withT(std::string s) {
        const std::string root = temp.path().string();
        for (size_t at = 0; (at = s.find("T/", at)) != std::string::npos; at += root.size())
            s.replace(at, 1, root);
        return s;
    }
    test_support::TempFolder temp{"upmerge-folder-messages"};
};

TEST_P(DataFolderMessages, NameTheFolderAndWhatToDo) {
    const FolderCase& c = GetParam();
    if (c.linkAt) {
        fs::create_directories(fs::path(withT(c.linkAt)).parent_path());
        fs::create_symlink(withT(c.linkTo), withT(c.linkAt));
    }
    // Started in the test's folder, so a folder made where it runs would show there.
    const std::string cmd = "cd '" + temp.path().string() + "' && env " + withT(c.env) +
                            " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + UPMERGE_BINARY +
                            "' " + withT(c.args) + " </dev/null >out 2>err";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    const std::string err = test_support::readText(temp / "err");
    const std::string out = test_support::readText(temp / "out");
    EXPECT_EQ(WEXITSTATUS(status), c.code) << err;
    EXPECT_NE((err + out).find(withT(c.said)), std::string::npos) << err << out;
    EXPECT_FALSE(fs::exists(temp / "upmerge-data"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderMessages,
    ::testing::Values(
        FolderCase{"ALoopGivenAsDataDir", "T/loop", "T/loop", "", "--headless --data-dir T/loop", 2,
                   "data folder T/loop is a symbolic link that loops (Too many levels of symbolic "
                   "links): remove the link, or give --data-dir another folder"},
        FolderCase{"ALoopAsTheXdgFolder", "T/xdg/upmerge", "T/xdg/upmerge", "XDG_DATA_HOME=T/xdg",
                   "--headless", 2, "data folder T/xdg/upmerge is a symbolic link that loops"},
        FolderCase{"ALoopOnTheWay", "T/loop", "T/loop", "", "--headless --data-dir T/loop/data", 2,
                   "data folder T/loop/data: a symbolic link on its path loops"},
        FolderCase{"ALinkToNowhere", "T/gone", "T/nowhere", "", "--headless --data-dir T/gone", 2,
                   "data folder T/gone is a symbolic link to T/nowhere, which does not exist: "
                   "create that folder, remove the link, or give --data-dir another folder"},
        FolderCase{"NoHomeNorXdgDataHome", nullptr, nullptr, "-u HOME -u XDG_DATA_HOME",
                   "--headless", 2,
                   "upmerge: no data folder: neither HOME nor XDG_DATA_HOME (an absolute path) is "
                   "set; set one of them, or give --data-dir DIR"},
        FolderCase{"HelpWithNoHome", nullptr, nullptr, "-u HOME -u XDG_DATA_HOME", "--help", 0,
                   "Data folder (settings and the board file): none (no data folder: neither "
                   "HOME"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

}  // namespace
