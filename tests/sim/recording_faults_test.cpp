// Recordings under faults, through the real binary: a recording that cannot be written to its
// end fails the run and says so, and replay reads one cut short up to its last whole line; a
// recording cannot make a replay run for ever (a huge run of frames, a settings database made
// to recurse or to run a trigger); what a recording holds is printed escaped.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "sim/replay/recording.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

class RecordingFaults : public ::testing::Test {
  protected:
    // Runs `upmerge ARGS` under bash with `limits` first (ulimit lines) and `wrapper` before it
    // (timeout), stdin from `input`.
    int run(const std::string& args, const std::string& input = "", const std::string& limits = "",
            const std::string& wrapper = "") {
        std::ofstream(dir / "in") << input;
        const std::string inner =
            limits + " exec " + wrapper + " env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
            std::string(UPMERGE_BINARY) + "' " + args + " <'" + (dir / "in").string() + "' >'" +
            (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const std::string cmd = "bash -c \"" + inner + "\"";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string err() { return test_support::readText(dir / "err"); }
    std::string out() { return test_support::readText(dir / "out"); }
    std::string path(const std::string& name) { return (dir / name).string(); }

    test_support::TempFolder dir{"upmerge-recording-faults"};
};

const char* const kPlay =
    "{\"cmd\":\"load\",\"scene\":\"Oyun_Ekrani\"}\n{\"cmd\":\"frames\",\"n\":3}\n"
    "{\"cmd\":\"press\",\"x\":360,\"y\":700}\n{\"cmd\":\"frames\",\"n\":2}\n"
    "{\"cmd\":\"release\"}\n{\"cmd\":\"frames\",\"n\":30000}\n";

TEST_F(RecordingFaults, ARecordingOntoAFullDeviceFailsTheRunAndSaysSo) {
    EXPECT_EQ(run("--headless --data-dir '" + path("data") + "' --record /dev/full", kPlay), 1);
    EXPECT_NE(err().find("upmerge: the recording /dev/full is incomplete"), std::string::npos)
        << err();
}

// The file may grow to 64 KiB only (the disk is full there), so the recording stops in the
// middle of a line; the replay plays it up to the line before.
TEST_F(RecordingFaults, ARecordingCutByAFullDiskReplaysUpToItsLastWholeLine) {
    const std::string limits = "ulimit -f 64; trap '' XFSZ;";
    EXPECT_EQ(run("--headless --data-dir '" + path("data") + "' --record '" + path("r.jsonl") + "'",
                  kPlay, limits),
              1);
    EXPECT_NE(err().find("the recording could not be written at frame"), std::string::npos)
        << err();
    const std::string text = test_support::readText(dir / "r.jsonl");
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(run("replay '" + path("r.jsonl") + "'"), 0) << err();
    if (text.back() != '\n') {
        EXPECT_NE(err().find("is cut short (the recording was cut off while it was written)"),
                  std::string::npos)
            << err();
    }
    const json state = json::parse(out());
    EXPECT_EQ(state["scene"], "Oyun_Ekrani");
    EXPECT_GT(state["frame"].get<int>(), 0);
}

// A header as the recorder writes one, holding `files` (name to bytes).
std::string header(const json& files, const json& prefs = json::object(),
                   const std::string& version = "test", const std::string& scene = "Oyun_Ekrani") {
    return json{{"upmerge", "upmerge-recording"},
                {"format", 1},
                {"version", version},
                {"seed", 1},
                {"scene", scene},
                {"view", {720, 1280}},
                {"prefs", prefs},
                {"files", files}}
        .dump();
}

// A settings database made with `sql`, as bytes.
std::vector<uint8_t> database(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_free(msg);
    sqlite3_close(db);
    return test_support::readBytes(file);
}

struct EndlessStore {
    const char* name;
    const char* sql;
    const char* said;
};

class EndlessStores : public RecordingFaults, public ::testing::WithParamInterface<EndlessStore> {};

// A bounded wait: today's replay never ends on these, and `timeout` ends it with 124.
TEST_P(EndlessStores, AreRefusedNotPlayedForEver) {
    const auto bytes = database(dir / "store.sqlite3", GetParam().sql);
    const json files = {{"prefs.sqlite3", sim::recording::toHex(bytes)}};
    const json prefs = {{"musiconoff", {{"type", "int"}, {"value", 1}}}};
    std::ofstream(dir / "r.jsonl")
        << header(files, prefs) << "\n{\"frame\":0,\"frames\":10,\"dt\":0.0166}\n";
    EXPECT_EQ(run("replay '" + path("r.jsonl") + "'", "", "", "timeout 60"), 2) << err();
    EXPECT_NE(err().find(GetParam().said), std::string::npos) << err();
}

INSTANTIATE_TEST_SUITE_P(
    Stores, EndlessStores,
    ::testing::Values(
        EndlessStore{"ARecursiveViewNamedPrefs",
                     "CREATE VIEW prefs AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                     "FROM c) SELECT 'k' AS key, 1 AS type, x AS value FROM c;",
                     "the recording's settings database cannot be used: \"prefs\" in"},
        EndlessStore{"ATriggerThatRecursesOnTheFirstWrite",
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                     "CREATE TRIGGER forever AFTER INSERT ON prefs BEGIN SELECT count(*) FROM "
                     "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x "
                     "FROM c); END;",
                     "holds a trigger (\"forever\"), which the game never makes"}),
    [](const ::testing::TestParamInfo<EndlessStore>& info) { return info.param.name; });

TEST_F(RecordingFaults, ARunOfFramesPastTheLimitIsRefusedBeforeAnyIsPlayed) {
    std::ofstream(dir / "r.jsonl")
        << header(json::object()) << "\n{\"frame\":0,\"frames\":2147483648,\"dt\":0.0166}\n";
    EXPECT_EQ(run("replay '" + path("r.jsonl") + "'", "", "", "timeout 60"), 2);
    EXPECT_NE(err().find("line 2: asks for 2147483648 frames, which would take the recording past "
                         "the 100000000 a replay plays"),
              std::string::npos)
        << err();
}

struct HostileText {
    const char* name;
    const char* version;
    const char* scene;
    const char* said;  // what stderr shows instead
};

class HostileTexts : public RecordingFaults, public ::testing::WithParamInterface<HostileText> {};

TEST_P(HostileTexts, ArePrintedEscaped) {
    std::ofstream(dir / "r.jsonl")
        << header(json::object(), json::object(), GetParam().version, GetParam().scene) << "\n";
    run("replay '" + path("r.jsonl") + "'");
    const std::string text = err() + out();
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos) << text;
    EXPECT_NE(text.find(GetParam().said), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HostileTexts,
    ::testing::Values(HostileText{"TheVersion", "1\x1b]0;owned\x07\x1b[2J", "Oyun_Ekrani",
                                  "recorded by upmerge 1\\x1b]0;owned\\x07\\x1b[2J, played by"},
                      HostileText{"TheSceneInAnError", "test",
                                  "\xc2\x9b"
                                  "2J\x1b[31m",
                                  "unknown scene \"\\u009b2J\\x1b[31m\""}),
    [](const ::testing::TestParamInfo<HostileText>& info) { return info.param.name; });

}  // namespace
