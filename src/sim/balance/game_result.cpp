/*
 * Turns a finished game's GameResult into JSON and CSV text and back. JSON carries the fields in
 * full between processes, while the games.csv side is driven by one table, kColumns, that pairs
 * each column's name with a writer and, unless the column is derived, a reader. The header and the
 * rows walk that table in order; reading takes a line cut up by split and looks its columns up by
 * name. The diamond balances go out as separate rows and are not read back here.
 */
#include "sim/balance/game_result.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>

#include "game/values/ladder.h"

namespace sim {

// A milestone as a pair: [value, throws].
void to_json(nlohmann::json& j, const Milestone& m) {
    j = {m.value, m.throws};
}

void from_json(const nlohmann::json& j, Milestone& m) {
    j.at(0).get_to(m.value);
    j.at(1).get_to(m.throws);
}

// Every field, each one required: a worker and its parent are the same build.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(GameResult, game, seed, bot, revive, claim, smash, preview,
                                   throws, score, highest, milestones, diamondsStart,
                                   diamondsEarned, diamondsSpent, diamondsEnd, revives, smashes,
                                   previews, actions, appEvents, seconds, frames, end, detail,
                                   diamonds)

nlohmann::json GameResult::toJson() const {
    return *this;
}

bool GameResult::fromJson(const nlohmann::json& j, GameResult& out) {
    try {
        // The whole value is built before the assignment, so a missing field or a wrong type
        // leaves out as it was.
        out = j.get<GameResult>();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace sim

namespace sim::csv {

namespace {

// Whole numbers held in floats (scores, values, diamonds) as plain digits.
std::string whole(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
}

// Quotes a text only when it needs it and doubles inner quotes: say "hi", now becomes "say ""hi"",
// now". A line break turns into a space because a row must stay on one line, so that break does
// not come back on reading.
std::string quoted(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c == '\n' ? ' ' : c;
    }
    return out + "\"";
}

std::string milestonesText(const std::vector<Milestone>& ms) {
    std::string s;
    for (const Milestone& m : ms) {
        if (!s.empty()) s += ' ';
        s += whole(m.value) + "@" + std::to_string(m.throws);
    }
    return s;
}

// The ladder's label of a value, from the ladder's own table (a parent process that plays no
// game has never built the lists).
std::string label(float value) {
    for (const ladder::Step& step : ladder::kSteps)
        if (step.number == value) return step.text;
    return "";
}

// Accepts a text only when all of it is one number in range: 12 passes, while 12x, a leading space
// and an empty text fail.
template <typename T>
bool number(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Reads text such as 64@12 128@30. It fails at the first bad item and keeps those before it in
// out. An empty text is a valid empty list, while two spaces in a row give an empty item and fail.
bool milestonesFrom(const std::string& s, std::vector<Milestone>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        size_t end = s.find(' ', i);
        if (end == std::string::npos) end = s.size();
        const std::string item = s.substr(i, end - i);
        size_t at = item.find('@');
        Milestone m;
        double value = 0;
        if (at == std::string::npos || !number(item.substr(0, at), value) ||
            !number(item.substr(at + 1), m.throws))
            return false;
        m.value = static_cast<float>(value);
        out.push_back(m);
        i = end + 1;
    }
    return true;
}

// One column of games.csv: its name, its text in a row, and how a row's text reads back (none
// for a column worked out from the others).
struct Column {
    const char* name;
    std::string (*write)(const GameResult& r);
    bool (*read)(const std::string& text, GameResult& r);
};

// The member pointer is a template argument, so each field gets its own plain function that fits
// Column's pointers.
template <auto Field>
std::string wholeText(const GameResult& r) {
    return std::to_string(r.*Field);
}

template <auto Field>
bool wholeFrom(const std::string& text, GameResult& r) {
    return number(text, r.*Field);
}

template <auto Field>
std::string floatText(const GameResult& r) {
    return whole(r.*Field);
}

template <auto Field>
bool floatFrom(const std::string& text, GameResult& r) {
    double d = 0;
    const bool ok = number(text, d);
    r.*Field = static_cast<float>(d);
    return ok;
}

// Goes into the row unquoted, so the field must hold no comma or quote; detail has its own writer
// for that reason.
template <auto Field>
std::string plainText(const GameResult& r) {
    return r.*Field;
}

template <auto Field>
bool plainFrom(const std::string& text, GameResult& r) {
    r.*Field = text;
    return true;
}

// A whole number, a float holding one, or a text column of one field.
template <auto Field>
constexpr Column wholeColumn(const char* name) {
    return {name, &wholeText<Field>, &wholeFrom<Field>};
}
template <auto Field>
constexpr Column floatColumn(const char* name) {
    return {name, &floatText<Field>, &floatFrom<Field>};
}
template <auto Field>
constexpr Column textColumn(const char* name) {
    return {name, &plainText<Field>, &plainFrom<Field>};
}

using R = GameResult;

// The order here is the order of columns in the file. Reading goes by name, so moving an entry
// changes the output but not what parses.
constexpr Column kColumns[] = {
    wholeColumn<&R::game>("game"),
    wholeColumn<&R::seed>("seed"),
    textColumn<&R::bot>("bot"),
    textColumn<&R::revive>("revive"),
    textColumn<&R::claim>("claim"),
    textColumn<&R::smash>("smash"),
    {"preview", [](const R& r) -> std::string { return r.preview ? "buy" : "never"; },
     [](const std::string& text, R& r) {
         // Any text other than buy reads as false, without an error.
         r.preview = text == "buy";
         return true;
     }},
    wholeColumn<&R::throws>("throws"),
    floatColumn<&R::score>("score"),
    floatColumn<&R::highest>("highest"),
    {"highest_block", [](const R& r) { return label(r.highest); }, nullptr},
    {"milestones", [](const R& r) { return milestonesText(r.milestones); },
     [](const std::string& text, R& r) { return milestonesFrom(text, r.milestones); }},
    floatColumn<&R::diamondsStart>("diamonds_start"),
    floatColumn<&R::diamondsEarned>("diamonds_earned"),
    floatColumn<&R::diamondsSpent>("diamonds_spent"),
    floatColumn<&R::diamondsEnd>("diamonds_end"),
    wholeColumn<&R::revives>("revives"),
    wholeColumn<&R::smashes>("smashes"),
    wholeColumn<&R::previews>("previews"),
    {"seconds",
     [](const R& r) -> std::string {
         // Three decimals go into the row, so 12.34567 reads back as 12.346; JSON keeps the exact
         // figure.
         char seconds[32];
         std::snprintf(seconds, sizeof seconds, "%.3f", r.seconds);
         return seconds;
     },
     [](const std::string& text, R& r) { return number(text, r.seconds); }},
    wholeColumn<&R::frames>("frames"),
    textColumn<&R::end>("end"),
    {"detail", [](const R& r) { return quoted(r.detail); }, &plainFrom<&R::detail>},
};

}  // namespace

std::string gamesHeader() {
    std::string s;
    for (const Column& c : kColumns) s += std::string(s.empty() ? "" : ",") + c.name;
    return s;
}

std::string gameRow(const GameResult& r) {
    std::string s;
    for (const Column& c : kColumns) {
        if (&c != kColumns) s += ',';
        s += c.write(r);
    }
    return s;
}

std::string diamondsHeader() {
    return "game,seed,throws,diamonds";
}

std::string diamondRows(const GameResult& r) {
    std::string s;
    // Game 3 with seed 7 and a balance of 50 at the start gives 3,7,0,50. Unlike gameRow, each row
    // ends its own line.
    for (const auto& [throws, balance] : r.diamonds)
        s += std::to_string(r.game) + "," + std::to_string(r.seed) + "," + std::to_string(throws) +
             "," + whole(balance) + "\n";
    return s;
}

// The text a,"b,c", gives three fields: a, then b,c, then an empty one. An empty line still gives
// one empty field, and a carriage return outside quotes is dropped so that CRLF files read the
// same.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuotes) {
            // A doubled quote inside quotes is one literal quote; skipping the second keeps it
            // from closing the field.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cur += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            inQuotes = true;
        } else if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

bool parseGameRow(const std::vector<std::string>& header, const std::vector<std::string>& fields,
                  GameResult& r) {
    if (fields.size() != header.size()) return false;
    bool ok = true;
    for (const Column& c : kColumns) {
        if (!c.read) continue;
        auto at = std::find(header.begin(), header.end(), c.name);
        // A failure does not stop the loop, so r may be partly filled when the result is false.
        if (at == header.end() || !c.read(fields[at - header.begin()], r)) ok = false;
    }
    return ok;
}

}  // namespace sim::csv
