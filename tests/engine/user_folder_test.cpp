#include "engine/user_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::prepareUserDataFolder;
using engine::userDataFolder;

struct FolderCase {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

class UserDataFolderChoice : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserDataFolderChoice, FollowsTheXdgRules) {
    const FolderCase& c = GetParam();
    EXPECT_EQ(userDataFolder(c.xdgDataHome, c.home), fs::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataFolderChoice,
    ::testing::Values(
        FolderCase{"XdgDataHomeSet", "/srv/data", "/home/ann", "/srv/data/upmerge"},
        FolderCase{"XdgDataHomeUnset", nullptr, "/home/ann", "/home/ann/.local/share/upmerge"},
        FolderCase{"XdgDataHomeEmpty", "", "/home/ann", "/home/ann/.local/share/upmerge"},
        // The XDG rules say a relative path is invalid and to be ignored.
        FolderCase{"XdgDataHomeRelative", "data", "/home/ann", "/home/ann/.local/share/upmerge"},
        FolderCase{"OnlyXdgDataHome", "/srv/data", nullptr, "/srv/data/upmerge"},
        FolderCase{"NeitherKnown", nullptr, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

unsigned mode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A home folder in a temporary place, with the folder an earlier build's SDL made in it.
class UserFolderMove : public ::testing::Test {
  protected:
    // The earlier folder as SDL made it (both levels owner-only), with a player's files.
    void makeEarlier() {
        fs::create_directories(earlier);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        fs::permissions(earlier, fs::perms::owner_all, fs::perm_options::replace);
        write(earlier / "prefs.sqlite3", "settings");
        write(earlier / "player.bin", "board");
    }

    test_support::TempFolder temp{"upmerge-user-folder"};
    fs::path folder = temp / "home/.local/share/upmerge";
    fs::path earlier = folder / "upmerge";
    fs::path moving = temp / "home/.local/share/upmerge.moving";
};

TEST_F(UserFolderMove, AFirstStartCreatesTheFolderAndItsParentsOwnerOnly) {
    engine::UserFolder got = prepareUserDataFolder(folder);
    EXPECT_EQ(got.path, folder);
    EXPECT_EQ(got.note, "");
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_EQ(mode(temp / "home/.local/share"), 0700u);
    EXPECT_EQ(mode(temp / "home/.local"), 0700u);
}

TEST_F(UserFolderMove, AnExistingFolderKeepsItsPermissions) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                    fs::perm_options::replace);
    EXPECT_EQ(prepareUserDataFolder(folder).path, folder);
    EXPECT_EQ(mode(folder), 0750u);
}

TEST_F(UserFolderMove, AnEarlierBuildsFolderMovesUpWithItsFilesAndPermissions) {
    makeEarlier();
    engine::UserFolder got = prepareUserDataFolder(folder);
    EXPECT_EQ(got.path, folder);
    EXPECT_NE(got.note.find("moved your data from " + earlier.string()), std::string::npos)
        << got.note;
    EXPECT_EQ(test_support::readText(folder / "prefs.sqlite3"), "settings");
    EXPECT_EQ(test_support::readText(folder / "player.bin"), "board");
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_FALSE(fs::exists(moving));
    EXPECT_EQ(mode(folder), 0700u);
    // Done once: the next start finds the data in place and says nothing.
    EXPECT_EQ(prepareUserDataFolder(folder).note, "");
}

TEST_F(UserFolderMove, AFolderWithDataOfItsOwnLeavesTheEarlierOneAlone) {
    makeEarlier();
    write(folder / "prefs.sqlite3", "newer settings");
    engine::UserFolder got = prepareUserDataFolder(folder);
    EXPECT_EQ(got.path, folder);
    EXPECT_EQ(got.note, "");
    EXPECT_EQ(test_support::readText(folder / "prefs.sqlite3"), "newer settings");
    EXPECT_EQ(test_support::readText(earlier / "prefs.sqlite3"), "settings");
    EXPECT_EQ(test_support::readText(earlier / "player.bin"), "board");
}

// A start cut off between the renames left the data in the waiting folder; the next one
// finishes the move, whether the emptied folder is still there or already removed.
TEST_F(UserFolderMove, AMoveCutShortIsFinishedOnTheNextStart) {
    for (bool emptiedFolderLeft : {true, false}) {
        SCOPED_TRACE(emptiedFolderLeft ? "empty folder left" : "folder removed");
        fs::remove_all(temp / "home");
        makeEarlier();
        fs::rename(earlier, moving);
        if (!emptiedFolderLeft) fs::remove(folder);
        engine::UserFolder got = prepareUserDataFolder(folder);
        EXPECT_EQ(got.path, folder);
        EXPECT_EQ(test_support::readText(folder / "prefs.sqlite3"), "settings");
        EXPECT_EQ(test_support::readText(folder / "player.bin"), "board");
        EXPECT_FALSE(fs::exists(moving));
        EXPECT_FALSE(fs::exists(earlier));
    }
}

TEST_F(UserFolderMove, AWaitingFolderBesideOneWithDataIsLeftAndNamed) {
    makeEarlier();
    fs::rename(earlier, moving);
    write(folder / "prefs.sqlite3", "newer settings");
    engine::UserFolder got = prepareUserDataFolder(folder);
    EXPECT_EQ(got.path, folder);
    EXPECT_NE(got.note.find(moving.string()), std::string::npos) << got.note;
    EXPECT_EQ(test_support::readText(moving / "prefs.sqlite3"), "settings");
    EXPECT_EQ(test_support::readText(folder / "prefs.sqlite3"), "newer settings");
}

// Something in the way of the move (here a file where the data would wait, which even root
// cannot rename a folder over): the earlier folder is played from where it is, untouched.
TEST_F(UserFolderMove, AMoveThatCannotStartPlaysFromTheEarlierFolder) {
    makeEarlier();
    write(moving, "in the way");
    engine::UserFolder got = prepareUserDataFolder(folder);
    EXPECT_EQ(got.path, earlier);
    EXPECT_NE(got.note.find("playing from there"), std::string::npos) << got.note;
    EXPECT_EQ(test_support::readText(earlier / "prefs.sqlite3"), "settings");
    EXPECT_EQ(test_support::readText(moving), "in the way");
}

}  // namespace
