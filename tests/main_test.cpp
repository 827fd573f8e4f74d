// The command line as a player's desktop runs it, through the real binary: the version, and the
// data folder it picks when no --data-dir is given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class CommandLine : public ::testing::Test {
  protected:
    // Runs the binary with `args` in a home of the test's own (XDG_DATA_HOME unset unless
    // `xdgDataHome` is given) with these lines on stdin; returns the exit status.
    int run(const std::string& args, const std::vector<std::string>& lines = {},
            const std::string& xdgDataHome = "") {
        {
            std::ofstream script(temp / "script");
            for (const auto& l : lines) script << l << '\n';
        }
        std::string env = "env -u XDG_DATA_HOME HOME='" + home.string() + "'";
        if (!xdgDataHome.empty()) env += " XDG_DATA_HOME='" + xdgDataHome + "'";
        std::string cmd = env + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                          std::string(UPMERGE_BINARY) + "' " + args + " <'" +
                          (temp / "script").string() + "' >'" + (temp / "out").string() + "' 2>'" +
                          (temp / "err").string() + "'";
        int status = std::system(cmd.c_str());
        answers.clear();
        std::ifstream out(temp / "out");
        for (std::string l; std::getline(out, l);)
            if (!l.empty() && l[0] == '{') answers.push_back(json::parse(l));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string out() const { return test_support::readText(temp / "out"); }
    std::string err() const { return test_support::readText(temp / "err"); }

    // The diamonds the store holds, by the driver's prefs command (the last answer).
    json storedDiamonds() const {
        if (answers.empty() || !answers.back().contains("prefs")) return nullptr;
        const json& prefs = answers.back()["prefs"];
        return prefs.contains("elmasrak") ? prefs["elmasrak"]["value"] : json();
    }

    test_support::TempFolder temp{"upmerge-command-line"};
    fs::path home = temp / "home";
    fs::path folder = home / ".local/share/upmerge";
    std::vector<json> answers;
};

unsigned mode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A player who has played (so the main screen keeps the store) and has 42 diamonds.
const std::vector<std::string> kStoreDiamonds = {
    R"({"cmd":"frames","n":1})",
    R"({"cmd":"set_pref","key":"ilkoyun","type":"int","value":1})",
    R"({"cmd":"set_pref","key":"elmasrak","type":"float","value":42})",
    R"({"cmd":"frames","n":1})",
};
const std::vector<std::string> kReadStore = {R"({"cmd":"frames","n":1})", R"({"cmd":"prefs"})"};

TEST_F(CommandLine, VersionIsTheProjectsVersion) {
    ASSERT_EQ(run("--version"), 0) << err();
    EXPECT_EQ(out(), std::string("upmerge ") + UPMERGE_VERSION + "\n");
}

TEST_F(CommandLine, TheDefaultDataFolderIsUnderTheHomesLocalShareOwnerOnly) {
    fs::create_directories(home);
    ASSERT_EQ(run("--headless", kStoreDiamonds), 0) << err();
    EXPECT_TRUE(fs::exists(folder / "prefs.sqlite3"));
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_EQ(mode(home / ".local/share"), 0700u);
    EXPECT_EQ(err(), "");
    ASSERT_EQ(run("--headless", kReadStore), 0) << err();
    EXPECT_EQ(storedDiamonds(), 42);
}

TEST_F(CommandLine, XdgDataHomePutsTheFolderElsewhere) {
    fs::path data = temp / "xdg";
    ASSERT_EQ(run("--headless", kStoreDiamonds, data.string()), 0) << err();
    EXPECT_TRUE(fs::exists(data / "upmerge/prefs.sqlite3"));
    EXPECT_FALSE(fs::exists(folder));
}

// A player of an earlier build has progress where SDL's per-user path put it; the first start
// of this one moves it into the new folder and plays on with it.
TEST_F(CommandLine, AnEarlierBuildsProgressIsMovedAndKept) {
    fs::path earlier = folder / "upmerge";
    fs::create_directories(earlier);
    ASSERT_EQ(run("--headless --data-dir '" + earlier.string() + "'", kStoreDiamonds), 0) << err();

    ASSERT_EQ(run("--headless", kReadStore), 0) << err();
    EXPECT_EQ(storedDiamonds(), 42) << out();
    EXPECT_NE(err().find("moved your data from " + earlier.string()), std::string::npos) << err();
    EXPECT_TRUE(fs::exists(folder / "prefs.sqlite3"));
    EXPECT_FALSE(fs::exists(earlier));

    ASSERT_EQ(run("--headless", kReadStore), 0) << err();
    EXPECT_EQ(storedDiamonds(), 42);
    EXPECT_EQ(err(), "");
}

TEST_F(CommandLine, AGivenDataFolderIsCreatedOwnerOnly) {
    ASSERT_EQ(run("--headless --data-dir '" + (temp / "mine").string() + "'", kStoreDiamonds), 0)
        << err();
    EXPECT_EQ(mode(temp / "mine"), 0700u);
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
