// The state's `fields`: only the top-level fields asked for, and a clear error for a bad list.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/game_fixture.h"

namespace {

using nlohmann::json;

class StateFieldsTest : public test_support::GameFixture {
  protected:
    // Starts `scene` and steps two frames before anything is asked, so the states compared are
    // those of a scene that has already run. The tables call it again for each row or scene.
    void open(const std::string& scene) {
        options.driver = true;
        startProcess(scene);
        send(R"({"cmd":"frames","n":2})");
    }
    // A set leaves out order and repeats, which lets a list name its fields in any order and
    // twice: next, board, current, board must come back as three keys.
    static std::set<std::string> keys(const json& o) {
        std::set<std::string> out;
        for (auto it = o.begin(); it != o.end(); ++it) out.insert(it.key());
        return out;
    }
};

TEST_F(StateFieldsTest, AnswersOnlyTheFieldsAskedFor) {
    struct Case {
        const char* scene;
        const char* fields;
        std::set<std::string> answered;
    } cases[] = {
        {"Oyun_Ekrani", R"(["board"])", {"board"}},
        {"Oyun_Ekrani", R"(["next","board","current","board"])", {"board", "current", "next"}},
        {"Oyun_Ekrani", R"(["scene","frame","labels"])", {"scene", "frame", "labels"}},
        {"Oyun_Ekrani", R"([])", {}},
        {"Ana_Ekran", R"(["board","buttons"])", {"buttons"}},  // no board on the main screen
        {"howtoplay", R"(["tutorial","music"])", {"tutorial", "music"}},
        {"howtoplay", R"(["frame"])", {"frame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.fields);
        open(c.scene);
        // No frame is stepped between the full state and the short one, so the values can be
        // compared one by one. The key sets are compared as well, because the value loop alone
        // would not notice a field too many.
        const json full = send(R"({"cmd":"state"})")["state"];
        const json answer = send(std::string(R"({"cmd":"state","fields":)") + c.fields + "}");
        ASSERT_TRUE(answer["ok"].get<bool>()) << answer;
        EXPECT_EQ(keys(answer["state"]), c.answered);
        for (const std::string& k : c.answered) EXPECT_EQ(answer["state"][k], full[k]) << k;
    }
}

// Every field a full state holds, on every screen, can be asked for by itself.
TEST_F(StateFieldsTest, EachFieldOfAFullStateCanBeAskedForAlone) {
    for (const char* scene : {"Ana_Ekran", "Oyun_Ekrani", "howtoplay", "demo"}) {
        SCOPED_TRACE(scene);
        open(scene);
        // Without this first request `full` would hold sounds and log lines that are handed over
        // once, and the single-field answers after it could not equal it.
        send(R"({"cmd":"state"})");  // the sounds and log lines so far handed over
        const json full = send(R"({"cmd":"state"})")["state"];
        for (auto it = full.begin(); it != full.end(); ++it) {
            const json one = send(R"({"cmd":"state","fields":[")" + it.key() + "\"]}");
            ASSERT_TRUE(one["ok"].get<bool>()) << it.key() << ": " << one;
            // A list of one name and value pair builds an object with one member, so this equality
            // rules out a further field as well as a wrong value.
            EXPECT_EQ(one["state"], json({{it.key(), it.value()}}));
        }
    }
}

TEST_F(StateFieldsTest, ABadListIsAnErrorAndChangesNothing) {
    struct Case {
        const char* fields;
        const char* error;
    } cases[] = {
        {R"("board")", "fields must be a list"},
        {R"({"board":true})", "fields must be a list"},
        {R"(["board",1])", "fields must be a list"},
        {R"([null])", "fields must be a list"},
        {R"(["board","boards"])", "no field \"boards\""},
    };
    open("Oyun_Ekrani");
    // Empties the log, so that the line written below is the only one waiting. The scene-only
    // request after it becomes the last state answered, the one `expect` reads further down.
    send(R"({"cmd":"state","fields":["log"]})");
    send(R"({"cmd":"state","fields":["scene"]})");
    rt->log().info("kept for the next state that shows the log");
    for (const Case& c : cases) {
        const json answer = send(std::string(R"({"cmd":"state","fields":)") + c.fields + "}");
        EXPECT_FALSE(answer["ok"].get<bool>()) << c.fields;
        // A missing error reads as an empty string and fails the search instead of throwing.
        EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos)
            << c.fields << " -> " << answer;
    }
    EXPECT_TRUE(send(R"({"cmd":"expect","path":"scene","eq":"Oyun_Ekrani"})")["ok"].get<bool>())
        << "the last state stays the one answered";
    EXPECT_FALSE(send(R"({"cmd":"expect","path":"board","eq":[]})")["ok"].get<bool>())
        << "expect reads the fields answered, no others";
    // Neither the five refused lists nor this board-only answer may use up the waiting log line;
    // the next request must still find exactly one.
    EXPECT_EQ(send(R"({"cmd":"state","fields":["board"]})")["state"].count("log"), 0u);
    EXPECT_EQ(send(R"({"cmd":"state","fields":["log"]})")["state"]["log"].size(), 1u)
        << "the log is handed over only to an answer that shows it";
}

}  // namespace
