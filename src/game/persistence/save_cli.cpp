/*
 * Converts a board file to one line of JSON and JSON back to a board file, for use from the
 * command line. Dumping goes through SaveSystem::decode and writing through parseBoard, checkBoard
 * and encode, so the tools share the game's own format and limits. parseBoard judges only the
 * shape of the JSON; ladder tags and equal lengths are left to checkBoard. Neither tool touches
 * the lists in VeriKumesi: each works on a local SavedBoard.
 */
#include "game/persistence/save_cli.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/atomic_file.h"
#include "engine/float_chars.h"
#include "game/persistence/SaveSystem.h"

namespace {

// JSON numbers in the shortest form that reads back as the same 32-bit float ("124", "0.1").
void putFloats(std::ostream& out, const std::vector<float>& values) {
    out << '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        char buf[32];
        auto end = engine::floatChars(buf, buf + sizeof buf, values[i]);
        if (i) out << ',';
        // Written by length, from buf up to the returned end, so no terminating zero is needed.
        out.write(buf, end - buf);
    }
    out << ']';
}

bool readFloats(const nlohmann::json& doc, const char* key, std::vector<float>& values,
                std::string& error) {
    // The key must already be present: parseBoard checks for all three before it calls this.
    const nlohmann::json& list = doc[key];
    if (!list.is_array()) {
        error = std::string("\"") + key + "\" must be an array of numbers";
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Range-check as double first: narrowing an out-of-range double is undefined.
        const double d = list[i].is_number() ? list[i].get<double>() : NAN;
        // Anything that is not a number became NAN above, so this one test covers wrong types and
        // range alike: "5" in quotes and 1e39 are both refused, while 0.1 passes and is rounded to
        // the nearest float.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            error = std::string(key) + "[" + std::to_string(i) +
                    "] must be a number within 32-bit float range";
            return false;
        }
        values.push_back(static_cast<float>(d));
    }
    return true;
}

bool parseBoard(std::istream& in, SavedBoard& board, std::string& error) {
    // A board is a few KiB; refuse to buffer an endless pipe.
    constexpr std::size_t kMaxInput = 4 * SaveSystem::kMaxFileBytes;
    std::string text;
    char buf[4096];
    // The last read usually comes up short and sets the fail state, yet its bytes still count,
    // hence the gcount test. An input of 5000 bytes arrives as 4096, then 904, and the next read
    // returns 0 and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Tested after each chunk, so the text passes the limit of 4194304 bytes by at most one
        // buffer before the input is refused.
        if (text.size() > kMaxInput) {
            error = "input is over " + std::to_string(kMaxInput) + " bytes";
            return false;
        }
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.g. "parse error at line 1, column 9: syntax error ..."
        std::string what = e.what();
        // The library puts its own bracketed exception name in front of the message; the text
        // after "] " is what a user needs, and the whole message is used if that mark is absent.
        const std::size_t at = what.find("] ");
        error =
            "input is not valid JSON: " + (at == std::string::npos ? what : what.substr(at + 2));
        return false;
    }
    // The key checks below need an object; an array or a bare number is valid JSON too and is
    // turned away here.
    if (!doc.is_object()) {
        error = "input must be a JSON object {\"tags\":[...],\"xs\":[...],\"ys\":[...]}";
        return false;
    }
    for (const auto& item : doc.items()) {
        // Extra keys are refused instead of skipped, so a misspelling such as "tag" is named in
        // the message.
        if (item.key() != "tags" && item.key() != "xs" && item.key() != "ys") {
            error = "unknown key \"" + item.key() + "\" (expected tags, xs, ys)";
            return false;
        }
    }
    for (const char* key : {"tags", "xs", "ys"}) {
        if (!doc.contains(key)) {
            error = std::string("missing \"") + key + "\"";
            return false;
        }
    }
    const nlohmann::json& tags = doc["tags"];
    if (!tags.is_array()) {
        error = "\"tags\" must be an array of strings";
        return false;
    }
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (!tags[i].is_string()) {
            error = "tags[" + std::to_string(i) + "] must be a string";
            return false;
        }
        // The board fills up as parsing goes on, so after a failure it may hold part of the input;
        // saveWrite returns without using it.
        board.tags.push_back(tags[i].get<std::string>());
    }
    // Y values are read only if the X values passed, so error keeps the first problem found.
    return readFloats(doc, "xs", board.xs, error) && readFloats(doc, "ys", board.ys, error);
}

}  // namespace

int saveDump(const std::string& file, std::ostream& out, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    switch (engine::readFileCapped(file, SaveSystem::kMaxFileBytes, bytes, error)) {
        case engine::ReadStatus::Ok:
            break;
        case engine::ReadStatus::Missing:
            err << "save dump: " << file << ": no such file\n";
            return 1;
        // Covers every other status, the oversized file included; the reason is the text
        // readFileCapped left in error.
        default:
            err << "save dump: " << error << '\n';
            return 1;
    }
    SavedBoard board;
    error = SaveSystem::decode(bytes, board);
    if (!error.empty()) {
        err << "save dump: " << file << ": " << error << '\n';
        return 1;
    }
    // The note goes to err, so out carries nothing but the JSON and can be fed back to saveWrite.
    if (board.ignoredBytes > 0)
        err << "save dump: " << file << ": " << board.ignoredBytes
            << " bytes after the three lists ignored\n";
    // decode checked every tag against the ladder, so they are plain ASCII.
    out << "{\"tags\":" << nlohmann::json(board.tags).dump() << ",\"xs\":";
    putFloats(out, board.xs);
    out << ",\"ys\":";
    putFloats(out, board.ys);
    out << "}\n";
    // The stream remembers a failed write, so a full disk or closed pipe that has shown up by now
    // gives a non-zero exit.
    return out ? 0 : 1;
}

int saveWrite(const std::string& file, std::istream& in, std::ostream& err) {
    SavedBoard board;
    std::string error;
    if (!parseBoard(in, board, error)) {
        err << "save write: " << error << '\n';
        return 1;
    }
    // Has to precede encode, which relies on lists that pass; parseBoard would let through two
    // tags with three X values.
    error = SaveSystem::checkBoard(board.tags, board.xs, board.ys);
    if (!error.empty()) {
        err << "save write: " << error << '\n';
        return 1;
    }
    if (!engine::writeFileAtomic(file, SaveSystem::encode(board.tags, board.xs, board.ys), error)) {
        err << "save write: " << error << '\n';
        return 1;
    }
    return 0;
}
