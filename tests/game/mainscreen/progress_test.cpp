#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/storage.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/keys.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A store and a data folder of its own per test; the shared statics start as a fresh process.
class ProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AS_Yonetim::resetStatics();
        folder = engine::DataFolder(root);
    }
    void TearDown() override { AS_Yonetim::resetStatics(); }
    void writeOldBoardFile() { std::ofstream(folder.file("player.bin")) << "old board"; }
    // A store as a player who has played leaves it: a game screen was opened and saved.
    void storeOfAPlayer(std::optional<int32_t> kayitlioyun) {
        store.setInt(keys::ilkoyun.name, 1);
        if (kayitlioyun) store.setInt(keys::kayitlioyun.name, *kayitlioyun);
        store.setFloat(keys::kpuanrak.name, 4321.0f);
        store.setFloat(keys::kuebsayi.name, 2048.0f);
        store.setFloat(keys::rekorrak.name, 99000.0f);
        store.setFloat(keys::elmasrak.name, 730.0f);
        store.setInt(keys::goversayi.name, 2);
        store.setInt(keys::shownextblock.name, 1);
        store.setInt(keys::bloksayibas.name, 3);
        store.setInt(keys::bloksayison.name, 9);
        store.setInt(keys::musiconoff.name, 0);
        store.setInt(keys::soundonoff.name, 0);
    }

    test_support::TempFolder temp{"upmerge-progress"};
    const fs::path& root = temp.path();
    engine::DataFolder folder;
    engine::MemoryStore store;
    engine::Log log;
};

TEST_F(ProgressTest, FreshProcessFieldsAreThoseOfANewPlayer) {
    AS_Yonetim::puanrak = 5;
    AS_Yonetim::elmasrak = 1;
    AS_Yonetim::muzikdurdubool = true;
    AS_Yonetim::resetStatics();
    EXPECT_EQ(AS_Yonetim::puanrak, 0.0f);
    EXPECT_EQ(AS_Yonetim::rekorrak, 0.0f);
    EXPECT_EQ(AS_Yonetim::elmasrak, 500.0f);
    EXPECT_EQ(AS_Yonetim::uebsayi, 32.0f);
    EXPECT_EQ(AS_Yonetim::goversayi, 0);
    EXPECT_EQ(AS_Yonetim::shownextblock, 0);
    EXPECT_EQ(AS_Yonetim::bloksayiBas, 0);
    EXPECT_EQ(AS_Yonetim::bloksayiSon, 5);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_EQ(AS_Yonetim::soundOnOff, 1);
    EXPECT_FALSE(AS_Yonetim::muzikdurdubool);
}

TEST_F(ProgressTest, FirstLaunchSeedsSomeKeysAndShowsDefaultsOfOthers) {
    AS_Yonetim::loadAtMainScreen(store, folder, &log);

    EXPECT_EQ(AS_Yonetim::elmasrak, 500.0f);
    EXPECT_EQ(AS_Yonetim::rekorrak, 0.0f);
    EXPECT_EQ(AS_Yonetim::puanrak, 0.0f);
    EXPECT_EQ(AS_Yonetim::uebsayi, 32.0f);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_EQ(AS_Yonetim::soundOnOff, 1);

    EXPECT_EQ(store.getString(keys::ekran.name), "Ana_Ekran");
    EXPECT_EQ(store.getFloat(keys::kpuanrak.name, -1), 0.0f);
    EXPECT_EQ(store.getFloat(keys::kuebsayi.name), 32.0f);
    EXPECT_TRUE(store.has(keys::goversayi.name));
    EXPECT_EQ(store.getInt(keys::goversayi.name, -1), 0);
    EXPECT_TRUE(store.has(keys::bloksayibas.name));
    EXPECT_EQ(store.getInt(keys::bloksayison.name), 5);
    // Shown but not stored.
    for (const char* key : {keys::elmasrak.name, keys::rekorrak.name, keys::musiconoff.name,
                            keys::soundonoff.name, keys::ilkoyun.name, keys::kayitlioyun.name})
        EXPECT_FALSE(store.has(key)) << key;
    EXPECT_TRUE(log.pending().empty());
}

TEST_F(ProgressTest, FirstRunDeletesAnOldBoardFileAndEveryKey) {
    writeOldBoardFile();
    // Left by an earlier install that never opened the game screen.
    store.setInt(keys::kayitlioyun.name, 1);
    store.setFloat(keys::elmasrak.name, 9999.0f);

    EXPECT_TRUE(AS_Yonetim::firstRunReset(store, folder, &log));
    EXPECT_FALSE(fs::exists(folder.file("player.bin")));
    EXPECT_TRUE(store.all().empty());

    AS_Yonetim::loadProgress(store);
    EXPECT_EQ(AS_Yonetim::elmasrak, 500.0f);
    EXPECT_TRUE(log.pending().empty());
}

TEST_F(ProgressTest, FirstRunWithoutABoardFileOnlyClearsKeys) {
    store.setFloat(keys::elmasrak.name, 9999.0f);
    store.setInt(keys::kayitlioyun.name, 1);
    EXPECT_TRUE(AS_Yonetim::firstRunReset(store, folder, &log));
    EXPECT_TRUE(store.all().empty());
    EXPECT_TRUE(log.pending().empty());
}

// The switches are the player's settings: a first run clears the progress but keeps them exactly
// as stored, so a sound switched off before the first game is still off at the next start.
struct KeptSwitches {
    const char* name;
    std::map<std::string, engine::PrefValue> stored;
};

void PrintTo(const KeptSwitches& c, std::ostream* os) {
    *os << c.name;
}

class FirstRunSwitches : public ProgressTest, public ::testing::WithParamInterface<KeptSwitches> {};

TEST_P(FirstRunSwitches, AreKeptAsStored) {
    const KeptSwitches& c = GetParam();
    writeOldBoardFile();
    store.setFloat(keys::elmasrak.name, 9999.0f);
    store.setInt(keys::kayitlioyun.name, 1);
    for (const auto& [key, value] : c.stored) {
        if (auto* i = std::get_if<int32_t>(&value))
            store.setInt(key, *i);
        else
            store.setFloat(key, std::get<float>(value));
    }
    EXPECT_TRUE(AS_Yonetim::firstRunReset(store, folder, &log));
    EXPECT_EQ(store.all(), c.stored);
    EXPECT_FALSE(fs::exists(folder.file("player.bin")));

    // And the load reads them as it reads any stored switch: a value of another type, or one
    // that is neither 0 nor 1, reads as the switch's fallback, on.
    const int32_t music = keys::readSwitch(store, keys::musiconoff),
                  sound = keys::readSwitch(store, keys::soundonoff);
    AS_Yonetim::loadAtMainScreen(store, folder, &log);
    EXPECT_EQ(AS_Yonetim::elmasrak, 500.0f);
    EXPECT_EQ(AS_Yonetim::musicOnOff, music);
    EXPECT_EQ(AS_Yonetim::soundOnOff, sound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstRunSwitches,
    ::testing::Values(
        KeptSwitches{"BothOff", {{"musiconoff", int32_t{0}}, {"soundonoff", int32_t{0}}}},
        KeptSwitches{"SoundOffOnly", {{"soundonoff", int32_t{0}}}},
        KeptSwitches{"NeitherStored", {}},
        // Another value, or another type, is the store's business: put back unchanged.
        KeptSwitches{"OddValues", {{"musiconoff", int32_t{7}}, {"soundonoff", 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A store that was damaged and taken over may lack "ilkoyun" with the keys it lost: that is not a
// first run, and the board file stays.
TEST_F(ProgressTest, AStoreTakenOverFromADamagedOneIsNoFirstRun) {
    writeOldBoardFile();
    std::ofstream(root / "prefs.sqlite3", std::ios::binary) << std::string(4096, 'x');
    std::string error;
    auto damaged = engine::SqliteStore::open(root / "prefs.sqlite3", log, error);
    ASSERT_TRUE(damaged) << error;
    ASSERT_TRUE(damaged->recovered());
    damaged->setFloat(keys::elmasrak.name, 4321.0f);  // a value the game set since
    EXPECT_FALSE(AS_Yonetim::firstRunReset(*damaged, folder, &log));
    EXPECT_TRUE(fs::exists(folder.file("player.bin")));
    EXPECT_EQ(damaged->getFloat(keys::elmasrak.name), 4321.0f) << "no key is cleared";
    ASSERT_TRUE(damaged->commit());
    damaged.reset();
    auto again = engine::SqliteStore::open(root / "prefs.sqlite3", log, error);
    ASSERT_TRUE(again) << error;
    EXPECT_FALSE(again->recovered());
    EXPECT_FALSE(AS_Yonetim::firstRunReset(*again, folder, &log)) << "the next start knows it";
    EXPECT_TRUE(fs::exists(folder.file("player.bin")));
}

TEST_F(ProgressTest, AfterTheFirstGameNothingIsReset) {
    writeOldBoardFile();
    storeOfAPlayer(1);
    EXPECT_FALSE(AS_Yonetim::firstRunReset(store, folder, &log));
    EXPECT_TRUE(fs::exists(folder.file("player.bin")));
    EXPECT_EQ(store.getFloat(keys::elmasrak.name), 730.0f);
}

TEST_F(ProgressTest, AnUndeletableBoardFileIsLoggedAndTheKeysStillCleared) {
    fs::create_directories(folder.file("player.bin") / "inside");  // a folder cannot be removed
    store.setInt(keys::kayitlioyun.name, 1);
    EXPECT_TRUE(AS_Yonetim::firstRunReset(store, folder, &log));
    EXPECT_TRUE(store.all().empty());
    ASSERT_EQ(log.pending().size(), 1u);
    EXPECT_NE(log.pending()[0].find("player.bin"), std::string::npos);
}

struct SavedFlagCase {
    const char* name;
    bool present;
    int32_t value;
    bool resumes;
};

class SavedGameFlag : public ProgressTest, public ::testing::WithParamInterface<SavedFlagCase> {
  protected:
    void SetUp() override {
        ProgressTest::SetUp();
        storeOfAPlayer(GetParam().present ? std::optional<int32_t>(GetParam().value)
                                          : std::nullopt);
    }
};

TEST_P(SavedGameFlag, MainScreenReadsTheSavedScoreOnlyForASavedGame) {
    const SavedFlagCase& c = GetParam();
    AS_Yonetim::loadAtMainScreen(store, folder, &log);
    EXPECT_EQ(AS_Yonetim::puanrak, c.resumes ? 4321.0f : 0.0f);
    EXPECT_EQ(AS_Yonetim::uebsayi, c.resumes ? 2048.0f : 32.0f);
    // Read whatever the flag says.
    EXPECT_EQ(AS_Yonetim::rekorrak, 99000.0f);
    EXPECT_EQ(AS_Yonetim::elmasrak, 730.0f);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
    EXPECT_EQ(AS_Yonetim::soundOnOff, 0);
    // The main screen never loads these; a new game's spawn range starts from the bottom.
    EXPECT_EQ(AS_Yonetim::goversayi, 0);
    EXPECT_EQ(AS_Yonetim::bloksayiBas, 0);
    EXPECT_EQ(AS_Yonetim::bloksayiSon, 5);
    // Stored keys are kept, not overwritten with their seeds.
    EXPECT_EQ(store.getInt(keys::bloksayison.name), 9);
}

TEST_P(SavedGameFlag, GameScreenRestoresTheSevenFieldsOnlyForASavedGame) {
    const SavedFlagCase& c = GetParam();
    AS_Yonetim::shownextblock = 1;
    EXPECT_EQ(AS_Yonetim::restoreSavedGameFields(store), c.resumes);
    if (c.resumes) {
        EXPECT_EQ(AS_Yonetim::puanrak, 4321.0f);
        EXPECT_EQ(AS_Yonetim::uebsayi, 2048.0f);
        EXPECT_EQ(AS_Yonetim::elmasrak, 730.0f);
        EXPECT_EQ(AS_Yonetim::goversayi, 2);
        EXPECT_EQ(AS_Yonetim::shownextblock, 1);
        EXPECT_EQ(AS_Yonetim::bloksayiBas, 3);
        EXPECT_EQ(AS_Yonetim::bloksayiSon, 9);
    } else {
        EXPECT_EQ(AS_Yonetim::shownextblock, 0);
        EXPECT_EQ(AS_Yonetim::puanrak, 0.0f);
        EXPECT_EQ(AS_Yonetim::elmasrak, 500.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, SavedGameFlag,
                         ::testing::Values(SavedFlagCase{"One", true, 1, true},
                                           SavedFlagCase{"Zero", true, 0, false},
                                           SavedFlagCase{"Two", true, 2, false},
                                           SavedFlagCase{"Missing", false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, RestoreReadsAMissingKeyAsZero) {
    store.setInt(keys::kayitlioyun.name, 1);
    store.setFloat(keys::kpuanrak.name, 10.0f);
    ASSERT_TRUE(AS_Yonetim::restoreSavedGameFields(store));
    EXPECT_EQ(AS_Yonetim::puanrak, 10.0f);
    EXPECT_EQ(AS_Yonetim::elmasrak, 0.0f);
    EXPECT_EQ(AS_Yonetim::uebsayi, 0.0f);
    EXPECT_EQ(AS_Yonetim::bloksayiSon, 0);
}

TEST_F(ProgressTest, ClearingTheSavedGameKeepsTheDiamonds) {
    storeOfAPlayer(1);
    AS_Yonetim::restoreSavedGameFields(store);
    AS_Yonetim::elmasrak = 815.0f;  // changed since the last save
    AS_Yonetim::bloksayiBas = 3;

    AS_Yonetim::clearSavedGameKeys(store);

    EXPECT_EQ(store.getInt(keys::kayitlioyun.name, -1), 0);
    EXPECT_EQ(store.getFloat(keys::elmasrak.name), 815.0f);
    EXPECT_EQ(AS_Yonetim::elmasrak, 815.0f);
    EXPECT_EQ(AS_Yonetim::puanrak, 0.0f);
    EXPECT_EQ(store.getFloat(keys::kpuanrak.name, -1), 0.0f);
    EXPECT_EQ(AS_Yonetim::uebsayi, 32.0f);
    EXPECT_EQ(store.getFloat(keys::kuebsayi.name), 32.0f);
    EXPECT_EQ(store.getInt(keys::bloksayibas.name, -1), 0);
    EXPECT_EQ(store.getInt(keys::bloksayison.name), 5);
    EXPECT_EQ(AS_Yonetim::bloksayiBas, 3);  // left to the spawner
    EXPECT_EQ(AS_Yonetim::shownextblock, 0);
    EXPECT_EQ(store.getInt(keys::shownextblock.name, -1), 0);
    EXPECT_EQ(AS_Yonetim::goversayi, 0);
    EXPECT_EQ(store.getInt(keys::goversayi.name, -1), 0);
    EXPECT_FALSE(AS_Yonetim::restoreSavedGameFields(store));
}

struct MusicCase {
    const char* name;
    int32_t musicBefore;
    bool heldBefore;
    int32_t afterHold;
    bool heldAfterHold;
    int32_t afterRestore;
};

class MusicHoldRestore : public ProgressTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicHoldRestore, OnlyMusicAHoldSwitchedOffComesBack) {
    const MusicCase& c = GetParam();
    AS_Yonetim::musicOnOff = c.musicBefore;
    AS_Yonetim::muzikdurdubool = c.heldBefore;
    AS_Yonetim::musicHold(store);
    EXPECT_EQ(AS_Yonetim::musicOnOff, c.afterHold);
    EXPECT_EQ(AS_Yonetim::muzikdurdubool, c.heldAfterHold);
    EXPECT_FALSE(store.has(keys::musiconoff.name)) << "a hold stores nothing";
    AS_Yonetim::musicRestore(store);
    EXPECT_EQ(AS_Yonetim::musicOnOff, c.afterRestore);
    EXPECT_FALSE(AS_Yonetim::muzikdurdubool);
    if (c.heldAfterHold) {
        EXPECT_EQ(store.getInt(keys::musiconoff.name, -1), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicHoldRestore,
    ::testing::Values(MusicCase{"On", 1, false, 0, true, 1},
                      MusicCase{"SwitchedOffByPlayer", 0, false, 0, false, 0},
                      // Switched on by the player while held: the restore only clears the mark.
                      MusicCase{"OnWhileHeld", 1, true, 0, true, 1},
                      MusicCase{"OddStoredValue", 7, false, 7, false, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, MainScreenRestoresHeldMusicBeforeReadingTheSwitches) {
    storeOfAPlayer(1);
    AS_Yonetim::musicOnOff = 1;
    AS_Yonetim::musicHold(store);  // a panel on the game screen held it; then the player went home
    AS_Yonetim::loadAtMainScreen(store, folder, &log);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_EQ(store.getInt(keys::musiconoff.name), 1);
    EXPECT_FALSE(AS_Yonetim::muzikdurdubool);
}

// The hold is not the player's choice: an app that ends while a panel holds the music (the mark
// is lost with the process) starts again with the music on and its switch showing on.
TEST_F(ProgressTest, MusicHeldWhenTheAppEndedIsOnAtTheNextStart) {
    storeOfAPlayer(1);
    store.setInt(keys::musiconoff.name, 1);
    AS_Yonetim::musicOnOff = 1;
    AS_Yonetim::musicHold(store);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
    EXPECT_EQ(store.getInt(keys::musiconoff.name), 1) << "the hold stores nothing";
    AS_Yonetim::resetStatics();  // the process ends; the mark is not stored
    AS_Yonetim::loadAtMainScreen(store, folder, &log);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
}

struct OddSwitch {
    const char* name;
    const char* key;
    int32_t stored;
};
void PrintTo(const OddSwitch& c, std::ostream* os) {
    *os << c.name;
}

class OddSwitchValue : public ProgressTest, public ::testing::WithParamInterface<OddSwitch> {};

// A switch that holds neither 0 nor 1 reads as on, with one line naming its key, and a tap turns
// it off and on again as any switch.
TEST_P(OddSwitchValue, ReadsAsOnWithOneLineAndTurnsAgain) {
    const OddSwitch& c = GetParam();
    storeOfAPlayer(1);
    store.setInt(c.key, c.stored);
    store.setLog(&log);
    AS_Yonetim::loadAtMainScreen(store, folder, &log);
    const bool music = std::string(c.key) == keys::musiconoff.name;
    int32_t& value = music ? AS_Yonetim::musicOnOff : AS_Yonetim::soundOnOff;
    EXPECT_EQ(value, 1);
    std::vector<std::string> lines = log.drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string("\"") + c.key + "\" holds " + std::to_string(c.stored)),
              std::string::npos)
        << lines[0];
    const auto which = music ? AS_Yonetim::Switch::Music : AS_Yonetim::Switch::Sound;
    AS_Yonetim::toggleSwitch(store, which, {}, {}, {});
    EXPECT_EQ(value, 0);
    EXPECT_EQ(store.getInt(c.key), 0);
    AS_Yonetim::toggleSwitch(store, which, {}, {}, {});
    EXPECT_EQ(value, 1);
    AS_Yonetim::loadAtMainScreen(store, folder, &log);
    EXPECT_TRUE(log.drain().empty()) << "a stored 1 is a switch like any other";
}

INSTANTIATE_TEST_SUITE_P(Cases, OddSwitchValue,
                         ::testing::Values(OddSwitch{"MusicTwo", "musiconoff", 2},
                                           OddSwitch{"MusicMinusOne", "musiconoff", -1},
                                           OddSwitch{"SoundSeven", "soundonoff", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
