/*
 * Runs a table of cases in which the same value is given once to the JSON library and once,
 * through a small function, to the text writer, then compares the two texts byte for byte. The
 * library's compact dump is the reference, so spacing, number format and escapes must all agree.
 * Scalars are tried alone first; the last two cases chain calls to cover separators and nesting.
 */
#include "game/summary/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using nlohmann::json;

std::string dumped(const json& j) {
    // Indent -1 gives one line without spaces, and false leaves UTF-8 such as \xc3\xbc unescaped.
    // The replace handler matters for "x\xff": the default one throws on invalid UTF-8, while this
    // one puts U+FFFD in its place.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Each value written by the text writer reads as the JSON library's own dump of it.
TEST(JsonTextTest, ValuesReadAsTheLibraryWritesThem) {
    struct Case {
        const char* what;
        // A float is widened to double here, so 0.1f is expected as 0.10000000149011612, not 0.1.
        // NaN and infinity dump as null.
        json expected;
        void (*write)(game::JsonText&);
    } cases[] = {
        {"float 0", json(0.0f), [](game::JsonText& j) { j.value(0.0f); }},
        {"minus 0", json(-0.0), [](game::JsonText& j) { j.value(-0.0); }},
        {"grid x", json(-248.0f), [](game::JsonText& j) { j.value(-248.0f); }},
        {"tenth as float", json(0.1f), [](game::JsonText& j) { j.value(0.1f); }},
        {"half", json(123456.5), [](game::JsonText& j) { j.value(123456.5); }},
        {"tiny", json(1e-7), [](game::JsonText& j) { j.value(1e-7); }},
        {"just under 1e15", json(999999999999999.0),
         [](game::JsonText& j) { j.value(999999999999999.0); }},
        {"1e15", json(1e15), [](game::JsonText& j) { j.value(1e15); }},
        {"1e300", json(1e300), [](game::JsonText& j) { j.value(1e300); }},
        {"nan", json(std::nan("")), [](game::JsonText& j) { j.value(std::nan("")); }},
        {"infinity", json(-INFINITY), [](game::JsonText& j) { j.value(-INFINITY); }},
        {"int min", json(std::numeric_limits<std::int64_t>::min()),
         [](game::JsonText& j) { j.value(std::numeric_limits<std::int64_t>::min()); }},
        {"uint max", json(std::numeric_limits<std::uint64_t>::max()),
         [](game::JsonText& j) { j.value(std::numeric_limits<std::uint64_t>::max()); }},
        {"bool", json(false), [](game::JsonText& j) { j.value(false); }},
        {"null", json(nullptr), [](game::JsonText& j) { j.null(); }},
        {"plain", json("Best: 120"), [](game::JsonText& j) { j.value("Best: 120"); }},
        {"quote and backslash", json("a\"b\\c"), [](game::JsonText& j) { j.value("a\"b\\c"); }},
        {"controls", json("\n\t\x01\x7f"), [](game::JsonText& j) { j.value("\n\t\x01\x7f"); }},
        {"utf-8", json("gem \xc3\xbc"), [](game::JsonText& j) { j.value("gem \xc3\xbc"); }},
        {"bad utf-8", json("x\xff"), [](game::JsonText& j) { j.value("x\xff"); }},
        // Each kind after a comma, and a key that needs escaping: the separator is written in
        // the same reservation of room as the value.
        {"each kind after a comma",
         json::parse(R"([0,true,false,-0.0,2.5,-248.0,7,"s","a\u0001",null,1e300,[],{"q\"k":1}])"),
         [](game::JsonText& j) {
             j.beginArray();
             j.value(0);
             j.value(true);
             j.value(false);
             j.value(-0.0);
             j.value(2.5);
             j.value(-248.0f);
             j.value(7u);
             j.value("s");
             j.value("a\x01");
             j.null();
             j.value(1e300);
             // An empty array followed by a sibling must give [],{ with the comma after the
             // closing bracket.
             j.beginArray();
             j.endArray();
             j.beginObject();
             j.field("q\"k", 1);
             j.endObject();
             j.endArray();
         }},
        {"nesting", json::parse(R"({"a":[1,{"b":null},[]],"c":{},"d":"e"})"),
         [](game::JsonText& j) {
             // Keys go in alphabetically because the library's object sorts its own: written as c,
             // a, d, the same content would fail the comparison.
             j.beginObject();
             j.key("a").beginArray();
             j.value(1);
             j.beginObject();
             j.key("b").null();
             j.endObject();
             // Follows a closed object inside the outer array, so a comma is due here:
             // {"b":null},[].
             j.beginArray();
             j.endArray();
             j.endArray();
             j.key("c").beginObject();
             j.endObject();
             j.field("d", "e");
             j.endObject();
         }},
    };
    for (const Case& c : cases) {
        // Text already in the string must survive, which shows that the writer appends.
        std::string text = "before ";
        game::JsonText j(text);
        c.write(j);
        // The string is compared only after the flush.
        j.flush();
        EXPECT_EQ(text, "before " + dumped(c.expected)) << c.what;
    }
}

}  // namespace
