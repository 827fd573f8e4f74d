// The state's fields come out in name order whatever order the parts write them in, a field
// written twice keeps its last value, and an answer asked for some fields holds only those.
#include "game/summary/state_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Selection {
    const char* name;
    std::vector<std::string> fields;  // empty: all
    const char* expected;             // '#' stands for the answer's number
};

class StateWriterTest : public testing::TestWithParam<Selection> {};

TEST_P(StateWriterTest, WritesTheFieldsAskedForInNameOrder) {
    game::StateWriter w;
    // Twice over, as the driver keeps one writer between answers.
    for (int answer = 0; answer < 2; ++answer) {
        if (GetParam().fields.empty())
            w.start();
        else
            w.start(GetParam().fields);
        const char* order[] = {"time", "board", "scene", "labels", "board", "audio"};
        for (int i = 0; i < 6; ++i)
            if (game::JsonText* j = w.field(order[i])) j->value(i + 10 * answer);
        std::string out = "head ";
        w.finish(out);
        std::string expected = GetParam().expected;
        for (std::size_t at; (at = expected.find('#')) != std::string::npos;)
            expected.replace(at, 1, answer ? "1" : "");
        EXPECT_EQ(out, "head " + expected) << "answer " << answer;
    }
}

const Selection kSelections[] = {
    {"All", {}, R"({"audio":#5,"board":#4,"labels":#3,"scene":#2,"time":#0})"},
    {"Some", {"time", "board"}, R"({"board":#4,"time":#0})"},
    {"NoneWritten", {"progress"}, "{}"},
};

INSTANTIATE_TEST_SUITE_P(Selections, StateWriterTest, testing::ValuesIn(kSelections),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
