// The main screen as a player meets it: the first start, the labels, the routes to the other
// screens, the settings and exit panels, the back key and the offer that is not in yet.
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/prefs.h"
#include "game/mainscreen/AS_Notice.h"
#include "game/persistence/keys.h"
#include "main_screen_fixture.h"

namespace main_screen_test {
namespace {

using Prefs = std::map<std::string, engine::PrefValue>;

// Drives the main screen with taps, the back key and counted frames, then checks the labels, the
// panels, the running scene and the store. The fixture's SetUp has already started a process when
// a test body begins, but no frame has run. A test that needs other stored values writes them
// through rt->prefs() first and then calls startProcess() again on the same data folder. Several
// tests compare the whole store with prefs().all(), so a single stray key fails them.
class MainScreenTest : public MainScreenFixture {
  protected:
    // The store as a player who has opened the game screen leaves it, then a new process.
    void relaunchWith(const Prefs& stored) {
        // Without this key the new process counts as a first run, which clears the progress keys:
        // a stored rekorrak of 1000 would show as 0.
        rt->prefs().setInt(keys::ilkoyun.name, 1);
        for (const auto& [key, value] : stored) {
            // Integers and floats keep their type in the store. A string matches neither branch
            // and is skipped.
            if (auto* i = std::get_if<int32_t>(&value))
                rt->prefs().setInt(key, *i);
            else if (auto* f = std::get_if<float>(&value))
                rt->prefs().setFloat(key, *f);
        }
        startProcess();
    }
};

TEST_F(MainScreenTest, AFreshInstallOpensHereWithANewPlayersNumbersAndOnlyTheFirstRunKeys) {
    EXPECT_EQ(rt->sceneName(), "Ana_Ekran");
    EXPECT_EQ(text("asElmasText"), "500");
    EXPECT_EQ(text("asRekorText"), "0");
    // The comparison is exact in keys and types: int32_t{0} and 0.0f are different values here.
    // elmasrak is absent although the label shows 500, because that is a default which is shown
    // but not stored.
    const Prefs seeded = {{"ekran", std::string("Ana_Ekran")},
                          {"kpuanrak", 0.0f},
                          {"kuebsayi", 32.0f},
                          {"goversayi", int32_t{0}},
                          {"bloksayibas", int32_t{0}},
                          {"bloksayison", int32_t{5}}};
    EXPECT_EQ(rt->prefs().all(), seeded);
    // Both switches on, no panel, the main buttons ready; the first frame changes none of it.
    frames(1);
    EXPECT_EQ(picture("musicOnOffB"), "music");
    EXPECT_EQ(picture("soundOnOffB"), "sound");
    EXPECT_FALSE(shown("panelSettings"));
    EXPECT_FALSE(shown("panelExit"));
    EXPECT_TRUE(mainButtons(true));
    EXPECT_EQ(rt->prefs().all(), seeded);
}

// The numbers are floats as in the store; 1234567 is still exact in a float, so its last digits
// can be checked.
struct LabelCase {
    const char* name;
    float rekorrak, elmasrak;
    const char* rekorText;
    const char* elmasText;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of LabelCase.
// Failures then print the case's name rather than its bytes.
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

class Labels : public MainScreenTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(Labels, ShowWholeNumbersWithPointsBetweenThousands) {
    const LabelCase& c = GetParam();
    relaunchWith({{"rekorrak", c.rekorrak}, {"elmasrak", c.elmasrak}});
    EXPECT_EQ(text("asRekorText"), c.rekorText);
    EXPECT_EQ(text("asElmasText"), c.elmasText);
}

INSTANTIATE_TEST_SUITE_P(Cases, Labels,
                         ::testing::Values(LabelCase{"Zero", 0, 0, "0", "0"},
                                           LabelCase{"Thousands", 1000, 12000, "1.000", "12.000"},
                                           LabelCase{"Millions", 1234567, 500, "1.234.567", "500"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainScreenTest, TheFirstPlayGoesThroughTheTutorialAndLaterOnesStraightToTheGame) {
    tap("playB");
    EXPECT_EQ(rt->sceneName(), "howtoplay");
    tap("skipB");
    EXPECT_EQ(rt->sceneName(), "Oyun_Ekrani");
    EXPECT_EQ(rt->prefs().getInt(keys::ilkoyun.name), 1);

    // Same process, with ilkoyun now 1: the play button has to skip the tutorial without a
    // restart.
    load("Ana_Ekran");
    tap("playB");
    EXPECT_EQ(rt->sceneName(), "Oyun_Ekrani");

    // Also in the next process.
    startProcess();
    EXPECT_EQ(rt->sceneName(), "Ana_Ekran");
    tap("playB");
    EXPECT_EQ(rt->sceneName(), "Oyun_Ekrani");
}

TEST_F(MainScreenTest, AnAppEndedDuringTheTutorialLeadsThroughItAgainAtTheNextPlay) {
    tap("playB");
    EXPECT_EQ(rt->sceneName(), "howtoplay");
    startProcess();
    tap("playB");
    EXPECT_EQ(rt->sceneName(), "howtoplay");
    // Opening the tutorial does not store the key; in the test above it is there once the game
    // screen has opened.
    EXPECT_FALSE(rt->prefs().has(keys::ilkoyun.name));
}

struct StoreCase {
    const char* name;
    // Integers only: the test reads each value with std::get<int32_t>, which throws on another
    // type.
    Prefs stored;  // on top of a fresh install's store
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

class HowToPlay : public MainScreenTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(HowToPlay, OpensTheTutorialWhateverTheKeysHold) {
    // Written directly, since relaunchWith would set ilkoyun and the FreshInstall case would no
    // longer be one.
    for (const auto& [key, value] : GetParam().stored)
        rt->prefs().setInt(key, std::get<int32_t>(value));
    startProcess();
    tap("howToPlayB");
    EXPECT_EQ(rt->sceneName(), "howtoplay");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HowToPlay,
    ::testing::Values(StoreCase{"FreshInstall", {}},
                      StoreCase{"AfterTheFirstGame", {{"ilkoyun", int32_t{1}}}},
                      StoreCase{"WithASavedGame", {{"ilkoyun", int32_t{1}}, {"kayitlioyun", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainScreenTest, SettingsSwitchesTheMainButtonsOffUntilItCloses) {
    frames(1);
    tap("settingsB");
    EXPECT_TRUE(shown("panelSettings"));
    // True only if all four are off. A missing button also counts as off, so the check for all
    // four on after closing is what shows that they exist.
    EXPECT_TRUE(mainButtons(false));
    EXPECT_TRUE(interactable("musicOnOffB")) << "the switches work while the panel is open";
    EXPECT_TRUE(interactable("howToPlayB")) << "not one of the four";
    tap("settingsCloseB");
    EXPECT_FALSE(shown("panelSettings"));
    EXPECT_TRUE(mainButtons(true));
}

TEST_F(MainScreenTest, AHeldBackKeyKeepsTheExitPanelOpenOnEveryFrame) {
    frames(1);
    key(true);
    for (int i = 0; i < 5; ++i) {
        frames(1);
        EXPECT_TRUE(shown("panelExit")) << "frame " << i;
        EXPECT_TRUE(mainButtons(false)) << "frame " << i;
    }
    // Not even No closes it while the key is down: the next step opens it again in that frame.
    tap("exitNoB");
    EXPECT_TRUE(shown("panelExit"));
    EXPECT_TRUE(mainButtons(false));

    key(false);
    // Several frames, so that a late reaction to the release would show too.
    frames(3);
    EXPECT_TRUE(shown("panelExit")) << "letting go leaves it open";
    EXPECT_TRUE(mainButtons(false));
    tap("exitNoB");
    EXPECT_FALSE(shown("panelExit"));
    EXPECT_TRUE(mainButtons(true));
}

TEST_F(MainScreenTest, TheBackKeyOverSettingsAndNoBringsTheButtonsBackUnderTheOpenSettings) {
    frames(1);
    tap("settingsB");
    key(true);
    frames(1);
    // Released before No is tapped, because a key still down would open the exit panel again.
    key(false);
    EXPECT_TRUE(shown("panelExit"));
    EXPECT_TRUE(shown("panelSettings"));
    tap("exitNoB");
    EXPECT_FALSE(shown("panelExit"));
    EXPECT_TRUE(shown("panelSettings"));
    // No switches the four on without regard to the settings panel, which had switched them off
    // itself.
    EXPECT_TRUE(mainButtons(true));
}

TEST_F(MainScreenTest, ExitYesQuitsAtOnceAndStoresNothing) {
    frames(1);
    tap("exitB");
    EXPECT_TRUE(shown("panelExit"));
    EXPECT_TRUE(mainButtons(false));
    EXPECT_FALSE(rt->quitRequested());
    const Prefs before = rt->prefs().all();
    tap("exitYesB");
    // Quitting only raises a request; the runtime is still there, so its store can be compared
    // afterwards.
    EXPECT_TRUE(rt->quitRequested());
    EXPECT_EQ(rt->prefs().all(), before);
    EXPECT_FALSE(rt->prefs().dirty());
}

TEST_F(MainScreenTest, ExitNoClosesThePanel) {
    frames(1);
    tap("exitB");
    tap("exitNoB");
    EXPECT_FALSE(shown("panelExit"));
    EXPECT_TRUE(mainButtons(true));
    EXPECT_FALSE(rt->quitRequested());
}

struct NoticeCase {
    const char* name;
    const char* button;
    const char* message;
};

void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name;
}

class Offers : public MainScreenTest, public ::testing::WithParamInterface<NoticeCase> {};

// With no ad to show (no ad network here), the offer says so for a moment and changes nothing.
TEST_P(Offers, SayTheyAreNotThereAndChangeNothing) {
    frames(1);
    const Prefs before = rt->prefs().all();
    tap(GetParam().button);
    EXPECT_TRUE(shown("asNotice"));
    EXPECT_EQ(text("asNoticeText"), GetParam().message);
    // The field and the label are checked separately, as either could change without the other.
    EXPECT_EQ(AS_Yonetim::elmasrak, 500.0f);
    EXPECT_EQ(text("asElmasText"), "500");
    // elmasrak is not in a fresh store, so even storing the unchanged 500 would add a key and fail
    // here.
    EXPECT_EQ(rt->prefs().all(), before);
    EXPECT_EQ(rt->sceneName(), "Ana_Ekran");
    // Shown for two seconds from the click, then gone.
    frames(static_cast<int>(AS_Notice::kSeconds * 60) - 1);
    // Two seconds at 60 fps are 120 frames: after 119 the notice still shows, and the next one
    // hides it.
    EXPECT_TRUE(shown("asNotice"));
    frames(1);
    EXPECT_FALSE(shown("asNotice"));
}

// Another offer needs only a row here, with a unique name of letters, digits or underscores, as it
// becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(Cases, Offers,
                         ::testing::Values(NoticeCase{"FreeDiamonds", "free100AdB",
                                                      "No ad available"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace main_screen_test
