/*
 * Turns the text of a recording into a Recording and builds the header's JSON. read drives the
 * parsing: the first line that isn't blank goes through readHeader, the later ones through
 * readLine, and both report a failure by filling `why`, which read prefixes with the line number.
 * What is parsed gathers in a local Recording and reaches the caller only when the whole stream
 * has been accepted. The hex functions carry the data folder's files through the JSON header in
 * both directions.
 */
#include "sim/replay/recording.h"

#include <istream>
#include <type_traits>

#include "engine/ads_simulated.h"
#include "engine/app_event_names.h"
#include "engine/input_json.h"
#include "engine/pref_json.h"
#include "sim/replay/game_commands.h"

namespace sim::recording {

using nlohmann::json;

namespace {

// An optional field (a string, a flag or a 32-bit whole number): absent leaves `out` as it is.
// False, with `why` naming the field, when it is there but of another kind.
template <typename T>
bool optionalField(const json& j, const char* key, T& out, std::string& why) {
    // A key that is present with null counts as the wrong kind, not as absent.
    auto it = j.find(key);
    if (it == j.end()) return true;
    bool fits;
    const char* kind;
    if constexpr (std::is_same_v<T, std::string>) {
        fits = it->is_string();
        kind = "a string";
    } else if constexpr (std::is_same_v<T, bool>) {
        fits = it->is_boolean();
        kind = "true or false";
    } else {
        // The check has to come before get<T>(), which would convert a fraction or an oversized
        // number to int without complaint.
        fits = engine::isInt32(*it);
        kind = "a whole number";
    }
    if (!fits) {
        why = std::string("the field \"") + key + "\" must be " + kind;
        return false;
    }
    out = it->get<T>();
    return true;
}

// Entries go into `out` one by one, so after a false it still holds those before the bad one.
bool prefsFromJson(const json& j, std::map<std::string, engine::PrefValue>& out, std::string& why) {
    if (!j.is_object()) {
        why = "the stored settings in the header are not a key table";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const json& v = it.value();
        // This reason stands when the entry's shape fails the test below before prefFromJson is
        // called.
        std::string reason = "it needs a type and a value";
        engine::PrefValue value;
        // The order matters: operator[] on a const json must not be given a missing key, so
        // contains comes first.
        if (!v.is_object() || !v.contains("value") || !v.contains("type") ||
            !v["type"].is_string() || !engine::prefFromJson(v["type"], v["value"], value, reason)) {
            why = "the stored setting \"" + it.key() + "\" in the header: " + reason;
            return false;
        }
        out[it.key()] = std::move(value);
    }
    return true;
}

// Fills `h` as it goes and may leave it half set on false; read then drops it. The magic and the
// format are tested first, so that another kind of file or format is named as such and not
// reported as a missing field.
bool readHeader(const json& j, Header& h, std::string& why) {
    if (!j.is_object() || !j.contains("upmerge") || j["upmerge"] != kMagic) {
        why = "not an upmerge recording (its first line has no \"upmerge\": \"" +
              std::string(kMagic) + "\")";
        return false;
    }
    // A missing format becomes null, which differs from kFormat and shows in the message as
    // "recording format null".
    if (j.value("format", json()) != kFormat) {
        why = "recording format " + j.value("format", json()).dump() + ", this build reads " +
              std::to_string(kFormat);
        return false;
    }
    // value() returns a copy; binding it to a const reference keeps that copy alive to the end of
    // the function. A missing view is null and fails is_array below.
    const json& view = j.value("view", json());
    // The parser stores whole numbers from 0 up as unsigned, so a seed of -1 or 1.5 is refused
    // here. The size is tested before view[0] and view[1], which do no range check of their own.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned() || !j.contains("scene") ||
        !j["scene"].is_string() || !view.is_array() || view.size() != 2 || !view[0].is_number() ||
        !view[1].is_number()) {
        why = "the header needs seed, scene and view";
        return false;
    }
    if (!optionalField(j, "version", h.version, why) || !optionalField(j, "every", h.every, why) ||
        !optionalField(j, "reducedMotion", h.reducedMotion, why))
        return false;
    h.seed = j["seed"];
    h.scene = j["scene"];
    h.viewWidth = view[0];
    h.viewHeight = view[1];
    // Tested after the optional fields: an absent "every" has kept its default of 60 and passes, a
    // written 0 or -5 does not.
    if (h.every <= 0) {
        why = "the digest interval must be above 0";
        return false;
    }
    if (j.contains("prefs") && !prefsFromJson(j["prefs"], h.prefs, why)) return false;
    if (j.contains("files")) {
        const json& files = j["files"];
        if (!files.is_object()) {
            why = "the files in the header are not a table";
            return false;
        }
        for (auto it = files.begin(); it != files.end(); ++it) {
            std::vector<uint8_t> bytes;
            if (!it.value().is_string() || !fromHex(it.value(), bytes)) {
                why = "the file " + it.key() + " in the header is not hex";
                return false;
            }
            // The limit counts decoded bytes: 67,108,864 of them, or twice as many hex digits,
            // still pass.
            if (bytes.size() > kMaxFileBytes) {
                why = "the file " + it.key() + " in the header holds " +
                      std::to_string(bytes.size()) + " bytes, more than the " +
                      std::to_string(kMaxFileBytes) + " a recording keeps";
                return false;
            }
            h.files[it.key()] = std::move(bytes);
        }
    }
    // headerJson writes null when there was no such service, so null and a missing key both leave
    // h.games empty. The ads below follow the same rule.
    if (j.contains("games") && !j["games"].is_null()) {
        const json& g = j["games"];
        if (!g.is_object() || !g.value("signInSucceeds", json()).is_boolean() ||
            !g.value("player", json()).is_string()) {
            why = "the games service's settings need signInSucceeds and player";
            return false;
        }
        h.games = Header::Games{g["signInSucceeds"], g["player"]};
    }
    if (j.contains("ads") && !j["ads"].is_null()) {
        engine::AdOutcome outcome;
        // The parsed outcome serves only as a check; the word itself is kept. recordedRuntime
        // parses it again without looking at the result, so a word it doesn't know must be stopped
        // here.
        if (!j["ads"].is_string() || !engine::parseAdOutcome(j["ads"], outcome)) {
            why = "the ads' outcome must be reward, close, fail or unfilled";
            return false;
        }
        h.ads = j["ads"].get<std::string>();
    }
    return true;
}

// `frame` changes only on success; a negative or fractional number is refused.
bool frameOf(const json& j, uint64_t& frame) {
    if (!j.contains("frame") || !j["frame"].is_number_unsigned()) return false;
    frame = j["frame"];
    return true;
}

// The first key found in the order tested below decides the kind, so a line with both "frames" and
// "input" is a run of frames. Each false return sets `why` and success leaves it empty, which read
// relies on.
bool readLine(const json& j, Line& line, std::string& why) {
    if (!j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    if (j.contains("frames")) {
        if (!j["frames"].is_number_unsigned() || !j.contains("dt") || !j["dt"].is_number()) {
            why = "frames needs a count and a dt";
            return false;
        }
        line.kind = Line::Kind::Frames;
        line.count = j["frames"];
        line.dt = j["dt"];
        // Tested after the conversion to float: a dt such as 1e-50 is above 0 in the text but
        // becomes 0 here and is refused.
        if (!(line.dt > 0)) {
            why = "dt must be above 0";
            return false;
        }
        // The result is ignored, so a run of frames may lack its number. line.frame then stays 0,
        // which the replay accepts only while no frame has been played.
        frameOf(j, line.frame);
        return true;
    }
    if (!frameOf(j, line.frame)) {
        why = "no frame number";
        return false;
    }
    if (j.contains("input")) {
        line.kind = Line::Kind::Input;
        // Gets the whole line, since the fields of the event stand beside "input" and not inside
        // it.
        if (!engine::inputEventFromJson(j, line.input)) {
            why =
                "an input needs its kind and, as the kind asks, x and y, name and down, or w and h";
            return false;
        }
    } else if (j.contains("app")) {
        line.kind = Line::Kind::App;
        if (!j["app"].is_string()) {
            why = "an app event must be named";
            return false;
        }
        const std::optional<engine::AppEvent> app =
            engine::appEventNamed(j["app"].get_ref<const std::string&>());
        if (!app) {
            why = "unknown app event " + j["app"].dump();
            return false;
        }
        line.app = *app;
    } else if (j.contains("driver")) {
        line.kind = Line::Kind::Driver;
        // Only the shape is tested here; whether the command is known is decided by applyDriver
        // during the replay.
        if (!j["driver"].is_object() || !j["driver"].value("cmd", json()).is_string()) {
            why = "a driver line must hold a command";
            return false;
        }
    } else if (j.contains("clock")) {
        // Signed numbers are allowed, unlike for frames and seeds, so a reading before 1970 can be
        // kept.
        if (!j["clock"].is_number_integer()) {
            why = "a clock reading must be a whole number";
            return false;
        }
        line.kind = Line::Kind::Clock;
        line.clock = j["clock"];
        return true;
    } else if (j.contains("start")) {
        line.kind = Line::Kind::Start;
        if (!j["start"].is_string()) {
            why = "start needs a scene name";
            return false;
        }
        // Without a seed line.seed stays empty, and the replay starts the process without
        // reseeding its generator.
        if (j.contains("seed")) {
            if (!j["seed"].is_number_unsigned()) {
                why = "the field \"seed\" must be a whole number";
                return false;
            }
            line.seed = j["seed"].get<uint64_t>();
        }
    } else if (j.contains("digest") || j.contains("stop")) {
        // When a line has both keys, "stop" wins, here and in the choice of the digest below.
        line.kind = j.contains("stop") ? Line::Kind::Stop : Line::Kind::Digest;
        if (!StateDigest::fromJson(j.contains("stop") ? j["stop"] : j["digest"], line.digest)) {
            why = "a digest needs scene, board, queue and progress";
            return false;
        }
        // A missing state is null, and the replay then compares the digest alone.
        line.state = j.value("state", json());
        return true;
    } else {
        why = "no frames, input, app, driver, clock, digest, stop or start";
        return false;
    }
    // Input, App, Driver and Start get here. The replay takes the driver command and the scene
    // from this copy, and quotes it when it lists suspects.
    line.event = j;
    return true;
}

}  // namespace

// Uses ordered_json because plain json would sort the keys by name and no longer put "upmerge"
// first.
nlohmann::ordered_json headerJson(const Header& h) {
    using ojson = nlohmann::ordered_json;
    ojson files = ojson::object();
    for (const auto& [name, bytes] : h.files) files[name] = toHex(bytes);
    ojson games = nullptr;
    if (h.games) games = {{"signInSucceeds", h.games->signInSucceeds}, {"player", h.games->player}};
    ojson ads = nullptr;
    if (h.ads) ads = *h.ads;
    // In these brace lists, pairs that begin with a string become object members, while the two
    // floats of "view" become an array. The stored keys pass through text to become an ordered
    // value.
    return {{"upmerge", kMagic},
            {"format", kFormat},
            {"version", h.version},
            {"seed", h.seed},
            {"scene", h.scene},
            {"view", {h.viewWidth, h.viewHeight}},
            {"every", h.every},
            {"games", games},
            {"ads", ads},
            {"reducedMotion", h.reducedMotion},
            {"prefs", ojson::parse(engine::prefsJson(h.prefs).dump())},
            {"files", files}};
}

// Asks the same lookup that applyDriver uses, so a command accepted here is also found in a
// replay.
bool isRecordedCommand(const std::string& name) {
    return gameCommand(name) != nullptr;
}

// `out` is assigned only on success and `error` only on failure.
bool read(std::istream& in, Recording& out, std::string& error) {
    std::string text;
    int number = 0;
    bool haveHeader = false;
    uint64_t frames = 0;
    Recording r;
    while (std::getline(in, text)) {
        ++number;
        // Blank lines are skipped but counted, so the numbers in messages match those of an
        // editor. The \r covers files with Windows line ends.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions turned off, malformed text gives a discarded value.
        json j = json::parse(text, nullptr, false);
        std::string why;
        if (j.is_discarded()) {
            // The stream ended inside this line: a writer stopped in the middle of it.
            if (in.eof() && haveHeader) {
                r.note = "line " + std::to_string(number) +
                         " is cut short (the recording was cut off while it was written); "
                         "read up to line " +
                         std::to_string(number - 1);
                break;
            }
            why = in.eof() ? "malformed JSON (cut short?)" : "malformed JSON";
        } else {
            // A field of an unexpected type, past the checks above, is still only a bad line.
            try {
                if (!haveHeader) {
                    if (readHeader(j, r.header, why)) haveHeader = true;
                } else {
                    Line line;
                    if (readLine(j, line, why) && line.kind == Line::Kind::Frames) {
                        // Written as a subtraction because frames + count could wrap around, while
                        // `frames` never passes kMaxFrames. With 99,999,000 frames so far, a run
                        // of 1,000 is still accepted and one of 1,001 is refused.
                        if (line.count > kMaxFrames - frames)
                            why = "asks for " + std::to_string(line.count) +
                                  " frames, which would take the recording past the " +
                                  std::to_string(kMaxFrames) + " a replay plays";
                        else
                            frames += line.count;
                    }
                    if (why.empty()) r.lines.push_back(std::move(line));
                }
            } catch (const json::exception&) {
                why = "a value of the wrong kind";
            }
        }
        if (!why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // Reached only when the stream held nothing but blank lines; a bad header has already
    // returned.
    if (!haveHeader) {
        error = "an empty recording";
        return false;
    }
    out = std::move(r);
    return true;
}

// Two lowercase digits a byte, the high half first: 60 gives 3 and 12, written "3c".
std::string toHex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Takes digits of either case, and an empty text as no bytes. After a bad digit, `bytes` keeps
// what was decoded before it.
bool fromHex(const std::string& text, std::vector<uint8_t>& bytes) {
    if (text.size() % 2) return false;
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = value(text[i]), lo = value(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

}  // namespace sim::recording
