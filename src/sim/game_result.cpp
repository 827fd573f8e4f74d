/*
 * Turns the result of a played game into JSON and CSV text and reads both back. The JSON form
 * holds the diamond samples inside the result; the CSV form is one row per game, with the samples
 * in rows of their own that repeat the game and seed. Reading a CSV goes through split for the
 * header line and for a row, then parseGameRow, which finds fields by column name. Writing goes by
 * position instead, so gameRow and kColumns must stay in step.
 */
#include "sim/game_result.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>

#include "game/values/ladder.h"

namespace sim {

nlohmann::json GameResult::toJson() const {
    nlohmann::json ms = nlohmann::json::array(), ds = nlohmann::json::array();
    // Milestones and diamond samples become two-element arrays, such as [64, 10], which fromJson
    // reads back by index; swapping the order here would swap the meaning there.
    for (const Milestone& m : milestones) ms.push_back({m.value, m.throws});
    for (const auto& [t, b] : diamonds) ds.push_back({t, b});
    return {{"game", game},
            {"seed", seed},
            {"bot", bot},
            {"revive", revive},
            {"claim", claim},
            {"smash", smash},
            {"preview", preview},
            {"throws", throws},
            {"score", score},
            {"highest", highest},
            {"milestones", ms},
            {"diamondsStart", diamondsStart},
            {"diamondsEarned", diamondsEarned},
            {"diamondsSpent", diamondsSpent},
            {"diamondsEnd", diamondsEnd},
            {"revives", revives},
            {"smashes", smashes},
            {"previews", previews},
            {"actions", actions},
            {"appEvents", appEvents},
            {"seconds", seconds},
            {"frames", frames},
            {"end", end},
            {"detail", detail},
            {"diamonds", ds}};
}

// Fills a local result first and moves it into `out` only at the end, so a missing key or a wrong
// type, which the library reports by throwing, returns false and leaves `out` as it was.
bool GameResult::fromJson(const nlohmann::json& j, GameResult& out) {
    try {
        GameResult r;
        r.game = j.at("game");
        r.seed = j.at("seed");
        r.bot = j.at("bot");
        r.revive = j.at("revive");
        r.claim = j.at("claim");
        r.smash = j.at("smash");
        r.preview = j.at("preview");
        r.throws = j.at("throws");
        r.score = j.at("score");
        r.highest = j.at("highest");
        for (const auto& m : j.at("milestones")) r.milestones.push_back({m.at(0), m.at(1)});
        r.diamondsStart = j.at("diamondsStart");
        r.diamondsEarned = j.at("diamondsEarned");
        r.diamondsSpent = j.at("diamondsSpent");
        r.diamondsEnd = j.at("diamondsEnd");
        r.revives = j.at("revives");
        r.smashes = j.at("smashes");
        r.previews = j.at("previews");
        // These two may be absent and then count as 0, while a key read with at() must be there.
        r.actions = j.value("actions", 0);
        r.appEvents = j.value("appEvents", 0);
        r.seconds = j.at("seconds");
        r.frames = j.at("frames");
        r.end = j.at("end");
        r.detail = j.at("detail");
        for (const auto& d : j.at("diamonds")) r.diamonds.push_back({d.at(0), d.at(1)});
        out = std::move(r);
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace sim

namespace sim::csv {

namespace {

// The order is that of the fields in gameRow: a new column goes into both at the same place.
// parseGameRow repeats these names, so a renamed column changes there too.
constexpr const char* kColumns[] = {
    "game",
    "seed",
    "bot",
    "revive",
    "claim",
    "smash",
    "preview",
    "throws",
    "score",
    "highest",
    "highest_block",
    "milestones",
    "diamonds_start",
    "diamonds_earned",
    "diamonds_spent",
    "diamonds_end",
    "revives",
    "smashes",
    "previews",
    "seconds",
    "frames",
    "end",
    "detail",
};

// Whole numbers held in floats (scores, values, diamonds) as plain digits.
std::string whole(float v) {
    // The largest float has 39 digits before the point, so 64 bytes hold any finite value. One
    // million comes out as 1000000, never in exponent form.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
}

// Quotes only text that holds a comma, a quote or a newline. Inner quotes are doubled, so a "b", c
// becomes "a ""b"", c". A newline turns into a space to keep the row on one line, so it does not
// come back when read.
std::string quoted(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c == '\n' ? ' ' : c;
    }
    return out + "\"";
}

// Joins the pairs as value@throws with single spaces, for example 64@10 128@25; no comma can
// appear, so the field needs no quoting.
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
    // Compares floats exactly, so a value that is not itself a step of the ladder gets an empty
    // label.
    for (const ladder::Step& step : ladder::kSteps)
        if (step.number == value) return step.text;
    return "";
}

// True only when the whole text is one number that fits the type: empty text, a leading space or
// trailing characters fail.
template <typename T>
bool number(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Reads what milestonesText writes. Empty text is a valid empty list; an item without @ or with a
// bad number fails, and `out` then keeps the pairs read before it.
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
        // Steps over the space. For 64@10 128@25 the first item ends at 5, so the next starts at
        // 6; the last ends at 12, the length, and 13 stops the loop.
        i = end + 1;
    }
    return true;
}

}  // namespace

std::string gamesHeader() {
    std::string s;
    for (const char* c : kColumns) s += std::string(s.empty() ? "" : ",") + c;
    return s;
}

// Gives the row without a line end, as gamesHeader does; the caller adds it.
std::string gameRow(const GameResult& r) {
    char seconds[32];
    // Three decimals are kept, so 1.23456 is written as 1.235 and reads back as that.
    std::snprintf(seconds, sizeof seconds, "%.3f", r.seconds);
    // One entry per name in kColumns, in the same order. Only the detail goes through quoted; the
    // other texts are written as they are.
    const std::string fields[] = {
        std::to_string(r.game),
        std::to_string(r.seed),
        r.bot,
        r.revive,
        r.claim,
        r.smash,
        r.preview ? "buy" : "never",
        std::to_string(r.throws),
        whole(r.score),
        whole(r.highest),
        label(r.highest),
        milestonesText(r.milestones),
        whole(r.diamondsStart),
        whole(r.diamondsEarned),
        whole(r.diamondsSpent),
        whole(r.diamondsEnd),
        std::to_string(r.revives),
        std::to_string(r.smashes),
        std::to_string(r.previews),
        seconds,
        std::to_string(r.frames),
        r.end,
        quoted(r.detail),
    };
    std::string s;
    for (size_t i = 0; i < std::size(fields); ++i) {
        if (i) s += ',';
        s += fields[i];
    }
    return s;
}

std::string diamondsHeader() {
    return "game,seed,throws,diamonds";
}

// Unlike gameRow, this ends its rows with a newline, and a result without samples gives an empty
// string.
std::string diamondRows(const GameResult& r) {
    std::string s;
    for (const auto& [throws, balance] : r.diamonds)
        s += std::to_string(r.game) + "," + std::to_string(r.seed) + "," + std::to_string(throws) +
             "," + whole(balance) + "\n";
    return s;
}

// Undoes quoted for one line: 5,"a ""b""" gives the two fields 5 and a "b". The count is one more
// than the commas outside quotes, so an empty line gives one empty field.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuotes) {
            // A doubled quote stands for one quote; the extra step keeps its second half from
            // closing the field.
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
            // A carriage return outside quotes is dropped below, so lines ending in CR LF do not
            // spoil the last field.
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    // The last field has no comma after it, so it is added here, even when empty.
    out.push_back(cur);
    return out;
}

// Columns may come in another order, and unknown ones are ignored; a missing column or a bad
// number gives false. Reading goes on after a failure, so `r` may then be partly filled. The
// highest_block column is not read, being derived from highest.
bool parseGameRow(const std::vector<std::string>& header, const std::vector<std::string>& fields,
                  GameResult& r) {
    // Equal sizes let an index found in the header be used on the fields.
    if (fields.size() != header.size()) return false;
    bool ok = true;
    auto field = [&](const char* name) -> const std::string* {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return &fields[i];
        ok = false;
        return nullptr;
    };
    auto num = [&](const char* name, auto& out) {
        if (const std::string* f = field(name); f && !number(*f, out)) ok = false;
    };
    // Goes through a double and narrows; when the column is missing or unreadable the float
    // becomes 0 and the row fails.
    auto flt = [&](const char* name, float& out) {
        double d = 0;
        num(name, d);
        out = static_cast<float>(d);
    };
    auto str = [&](const char* name, std::string& out) {
        if (const std::string* f = field(name)) out = *f;
    };
    num("game", r.game);
    num("seed", r.seed);
    str("bot", r.bot);
    str("revive", r.revive);
    str("claim", r.claim);
    str("smash", r.smash);
    std::string preview;
    str("preview", preview);
    // The reverse of the buy or never that gameRow writes; other text counts as false without
    // failing the row.
    r.preview = preview == "buy";
    num("throws", r.throws);
    flt("score", r.score);
    flt("highest", r.highest);
    if (const std::string* f = field("milestones"); f && !milestonesFrom(*f, r.milestones))
        ok = false;
    flt("diamonds_start", r.diamondsStart);
    flt("diamonds_earned", r.diamondsEarned);
    flt("diamonds_spent", r.diamondsSpent);
    flt("diamonds_end", r.diamondsEnd);
    num("revives", r.revives);
    num("smashes", r.smashes);
    num("previews", r.previews);
    num("seconds", r.seconds);
    num("frames", r.frames);
    str("end", r.end);
    str("detail", r.detail);
    return ok;
}

}  // namespace sim::csv
