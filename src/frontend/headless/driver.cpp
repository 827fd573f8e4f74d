/*
 * Drives the game without a window by JSON commands, one to a line, each answered by a JSON object
 * whose "ok" tells whether it worked. Control goes from run, which reads the lines, to handle,
 * which parses them and counts failures, to command, which looks the name up in a table and calls
 * its handler on the runtime. The frames and way_forward commands move the game on through step,
 * which also ends a pending tap. The text of the last state answer is kept, and expect tests
 * against that, not against the live game, so a state command has to come first.
 */
#include "frontend/headless/driver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <set>

#include "engine/ads_simulated.h"
#include "engine/app_event_names.h"
#include "engine/pref_json.h"
#include "engine/runtime.h"
#include "frontend/sdl/snapshot.h"
#include "game/game.h"
#include "game/summary/way_forward.h"
#include "sim/replay/game_commands.h"

namespace frontend {

using nlohmann::json;

json driverError(const std::string& message) {
    return sim::commandError(message);
}

namespace {

json vec(const engine::Vec3& v) {
    return json::array({v.x, v.y, v.z});
}

json colour(const engine::Color& c) {
    return json::array({c.r, c.g, c.b, c.a});
}

// A value of `cmd` as a number, or nullopt when absent or of another type.
std::optional<double> number(const json& cmd, const char* key) {
    auto it = cmd.find(key);
    if (it == cmd.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// The first field of `cmd` among `keys` that is there but not of the kind `is` accepts, for a
// clear error instead of a default silently used.
const char* wrongKind(const json& cmd, std::initializer_list<const char*> keys,
                      bool (json::*is)() const noexcept) {
    // A field that is absent passes; null comes back when nothing is wrong. For frames with "n"
    // given as "5", a string, the result is "n".
    for (const char* k : keys)
        if (auto it = cmd.find(k); it != cmd.end() && !((*it).*is)()) return k;
    return nullptr;
}

// Resolves "a.b[0].c" inside a JSON value; null pointer when the path leads nowhere.
const json* resolve(const json& root, const std::string& path, std::string& error) {
    // Walks the path from left to right with `cur` at the value reached so far; an empty path
    // gives the root itself. For "a.b[0].c" it steps to key a, key b, element 0 and key c.
    const json* cur = &root;
    size_t i = 0;
    while (i < path.size()) {
        // A dot only separates, so leading or doubled dots change nothing: ".a..b" leads where
        // "a.b" does.
        if (path[i] == '.') {
            ++i;
            continue;
        }
        if (path[i] == '[') {
            size_t end = path.find(']', i);
            if (end == std::string::npos) {
                error = "unclosed [ in path";
                return nullptr;
            }
            std::string idx = path.substr(i + 1, end - i - 1);
            size_t n = 0;
            const auto [at, ec] = std::from_chars(idx.data(), idx.data() + idx.size(), n);
            // The whole text between the brackets must be digits: "1x" stops early at the x, "-1"
            // does not parse as an unsigned number, and one too large for size_t sets ec.
            if (idx.empty() || ec != std::errc() || at != idx.data() + idx.size()) {
                error = "bad index [" + idx + "] in path";
                return nullptr;
            }
            if (!cur->is_array() || n >= cur->size()) {
                error = "no element [" + idx + "] at " + path.substr(0, i);
                return nullptr;
            }
            cur = &(*cur)[n];
            i = end + 1;
            continue;
        }
        // The key runs up to the next dot or bracket, and `i` is then left on that separator for
        // the next round to handle.
        size_t end = path.find_first_of(".[", i);
        std::string key = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
        if (!cur->is_object() || !cur->contains(key)) {
            error = "no key \"" + key + "\" at " + (i ? path.substr(0, i) : std::string("top"));
            return nullptr;
        }
        cur = &(*cur)[key];
        i = end == std::string::npos ? path.size() : end;
    }
    return cur;
}

// The tolerance grows with the size of `b`, the wanted value, but is never below 0.0001: against
// 1000 a difference of 0.1 still passes, against 0.5 only one of 0.0001.
bool numbersClose(const json& a, const json& b) {
    double x = a.get<double>(), y = b.get<double>();
    return x == y || std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(y));
}

// Compares by content at every depth, so numbers inside arrays and objects get the same tolerance,
// and an integer can equal a float. Values of different kinds fall through to the plain comparison
// at the end.
bool jsonEqual(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return numbersClose(a, b);
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!jsonEqual(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        // With equal sizes, finding each key of `a` in `b` is enough to show that both have the
        // same keys.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !jsonEqual(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

}  // namespace

Driver::Driver(engine::Runtime& runtime, std::string firstScene)
    : rt_(runtime), firstScene_(std::move(firstScene)) {
    // Wraps a member function as a table entry. The entries hold `this`, so the driver has to stay
    // at its address for as long as they are used.
    auto method = [this](json (Driver::*m)(const json&)) -> Handler {
        return [this, m](const json& cmd) { return (this->*m)(cmd); };
    };
    auto pointerOf = [this](std::string kind) -> Handler {
        return [this, kind](const json& cmd) { return pointer(cmd, kind); };
    };
    // The driver's own commands go in first. The game commands are added below with emplace, which
    // does not replace an entry, so on a shared name the driver's own one stays.
    commands_ = {
        {"frames", method(&Driver::frames)},
        {"way_forward", method(&Driver::wayForward)},
        {"press", pointerOf("press")},
        {"move", pointerOf("move")},
        {"release", pointerOf("release")},
        {"tap", method(&Driver::tap)},
        {"key", method(&Driver::key)},
        {"app", method(&Driver::app)},
        {"restart", [this](const json&) { return restart(); }},
        {"state", method(&Driver::state)},
        {"object", method(&Driver::object)},
        {"prefs", [this](const json&) { return prefs(); }},
        {"snapshot", method(&Driver::snapshot)},
        {"expect", method(&Driver::expect)},
    };
    // The commands a recording keeps, as a replay carries them out.
    for (const auto& [name, run] : sim::gameCommands())
        commands_.emplace(name, [this, run = run](const json& cmd) { return run(rt_, cmd); });
}

// False when the name is already taken; the command that was there is kept.
bool Driver::addCommand(const std::string& name, Handler handler) {
    return commands_.emplace(name, std::move(handler)).second;
}

// Runs one frame and then lets go of a press that tap left behind. The release comes after the
// frame so that the game gets a frame with the pointer down.
void Driver::step(float dt) {
    rt_.frame(dt);
    if (releaseAfterNextFrame_) {
        releaseAfterNextFrame_ = false;
        rt_.input().release();
    }
}

json Driver::frames(const json& cmd) {
    if (const char* k = wrongKind(cmd, {"n", "dt"}, &json::is_number))
        return driverError(std::string("frames: ") + k + " must be a number");
    double n = number(cmd, "n").value_or(1);
    double dt = number(cmd, "dt").value_or(1.0 / 60.0);
    // Comparing with the floor refuses fractions such as 2.5. Zero is allowed and runs no frame,
    // which just reads the clock.
    if (n < 0 || n > 1e7 || n != std::floor(n))
        return driverError("frames: n must be 0 to 10000000");
    if (!(dt > 0) || dt > 10) return driverError("frames: dt must be above 0 and at most 10");
    // A game that has quit runs no more frames; the run ends after this answer.
    for (long i = 0; i < static_cast<long>(n) && !rt_.quitRequested() && !stopRequested(); ++i)
        step(static_cast<float>(dt));
    // The frame count lets the sender see that fewer frames ran than were asked for, as after a
    // quit.
    return {{"ok", true}, {"frame", rt_.time().frameCount()}, {"time", rt_.time().time()}};
}

// Steps the game until game::wayForward gives an empty reason, and fails with the last reason if
// the time runs out first.
json Driver::wayForward(const json& cmd) {
    if (const char* k = wrongKind(cmd, {"within"}, &json::is_number))
        return driverError(std::string("way_forward: ") + k + " must be a number");
    const double within = number(cmd, "within").value_or(10);
    if (!(within >= 0) || within > 3600)
        return driverError("way_forward: within must be 0 to 3600 seconds");
    // Frames run until the player can move the game on, as a player would wait for it.
    std::string why = game::wayForward(rt_);
    long n = 0;
    // Seconds become frames of a sixtieth: the default of 10 allows 600 frames, and 0 only asks
    // the question without running any.
    const long limit = std::lround(within * 60);
    for (; !why.empty() && n < limit && !rt_.quitRequested(); ++n) {
        step(1.0f / 60.0f);
        why = game::wayForward(rt_);
    }
    // A game that quit while waiting is not stuck, so that counts as success even with a reason
    // left over.
    if (!why.empty() && !rt_.quitRequested())
        return driverError("way_forward: stuck after " + std::to_string(n) + " frames: " + why);
    return {{"ok", true}, {"frames", n}};
}

// Serves press, move and release, told apart by `kind`. A release needs no position, so it is
// answered before x and y are looked at.
json Driver::pointer(const json& cmd, const std::string& kind) {
    if (kind == "release") {
        rt_.input().release();
        return {{"ok", true}};
    }
    auto x = number(cmd, "x"), y = number(cmd, "y");
    if (!x || !y) return driverError(kind + ": x and y must be numbers");
    if (!std::isfinite(*x) || !std::isfinite(*y))
        return driverError(kind + ": x and y must be finite");
    auto& in = rt_.input();
    // The far edges are outside: in a view 400 wide, x may be 399.5 but not 400.
    if (*x < 0 || *y < 0 || *x >= in.screenWidth() || *y >= in.screenHeight())
        return driverError(kind + ": pointer outside the view (" +
                           std::to_string(static_cast<int>(in.screenWidth())) + "x" +
                           std::to_string(static_cast<int>(in.screenHeight())) + ")");
    engine::Vec2 p{static_cast<float>(*x), static_cast<float>(*y)};
    if (kind == "press")
        in.press(p);
    else
        in.move(p);
    return {{"ok", true}};
}

// Presses at the place on the screen where the named object stands and leaves the release to step.
// The tap is therefore complete only after a later command has run a frame.
json Driver::tap(const json& cmd) {
    if (!cmd.contains("object") || !cmd["object"].is_string())
        return driverError("tap: object must be a name");
    std::string name = cmd["object"];
    engine::Object* o = rt_.find(name);
    if (!o) return driverError("tap: no object named \"" + name + "\" in " + rt_.sceneName());
    engine::Vec2 p = rt_.input().toScreen(o->worldPosition());
    auto& in = rt_.input();
    if (p.x < 0 || p.y < 0 || p.x >= in.screenWidth() || p.y >= in.screenHeight())
        return driverError("tap: \"" + name + "\" is outside the view");
    // What lies under the point may be another object that covers the named one. The press is made
    // either way, and the answer names what was hit, or null, so a script can tell.
    engine::Object* hit = rt_.root() ? in.hitTest(*rt_.root(), p) : nullptr;
    in.press(p);
    releaseAfterNextFrame_ = true;
    json answer = {{"x", p.x}, {"y", p.y}, {"hit", hit ? json(hit->name()) : json(nullptr)}};
    return {{"ok", true}, {"tap", answer}};
}

// The fields the driver writes itself; the game's come from the game.
constexpr const char* kDriverFields[] = {"scene", "frame", "time", "audio", "log", "ads"};

// Writes the wanted fields as JSON text, the game's first and then the driver's. The writer gives
// null for a field that was not asked for, which is why each one is tested before it is filled.
json Driver::state(const json& cmd) {
    // Built once, on the first call, from both lists of names. Being a sorted set, it also gives
    // the error message its names in a fixed order.
    static const std::set<std::string> known = [] {
        std::set<std::string> all(std::begin(kDriverFields), std::end(kDriverFields));
        for (const std::string& f : game::stateFields()) all.insert(f);
        return all;
    }();
    if (auto it = cmd.find("fields"); it != cmd.end()) {
        const char* kList = "state: fields must be a list of field names";
        if (!it->is_array()) return driverError(kList);
        // The names are all checked before the writer starts, so a refused request leaves the text
        // of the last good state in place for expect.
        std::vector<std::string> fields;
        for (const json& f : *it) {
            if (!f.is_string()) return driverError(kList);
            const std::string& name = f.get_ref<const std::string&>();
            if (!known.count(name)) {
                std::string names;
                for (const std::string& k : known) names += (names.empty() ? "" : ", ") + k;
                return driverError("state: no field \"" + name + "\" (fields: " + names + ")");
            }
            fields.push_back(name);
        }
        writer_.start(std::move(fields));
    } else {
        writer_.start();
    }
    game::writeState(writer_, rt_, index_);
    if (auto* j = writer_.field("scene")) j->value(rt_.sceneName());
    if (auto* j = writer_.field("frame")) j->value(rt_.time().frameCount());
    if (auto* j = writer_.field("time")) j->value(rt_.time().time());
    // The sounds and log lines are handed over only to an answer that shows them.
    if (auto* j = writer_.field("audio")) {
        j->beginArray();
        for (auto& p : rt_.audio().drainPlayed()) {
            j->beginObject();
            j->field("clip", p.clip);
            j->field("volume", p.volume);
            j->endObject();
        }
        j->endArray();
    }
    if (auto* j = writer_.field("log")) {
        j->beginArray();
        for (const std::string& line : rt_.log().drain()) j->value(line);
        j->endArray();
    }
    // Only the simulated network has these values to show; with another one the field is left out
    // even when asked for by name.
    if (auto* simulated = dynamic_cast<engine::SimulatedAdNetwork*>(&rt_.ads()))
        if (auto* j = writer_.field("ads")) {
            j->beginObject();
            j->field("outcome", engine::adOutcomeName(simulated->outcome()));
            j->field("showing", simulated->showing());
            j->endObject();
        }
    lastStateText_.clear();
    writer_.finish(lastStateText_);
    // The text has changed, so the parsed copy is out of date; lastState parses again when
    // somebody needs it.
    lastStateRead_ = false;
    haveState_ = true;
    // Under handle the text itself becomes the answer, which spares parsing it here and writing it
    // out again. A direct call to command gets the parsed state instead.
    if (answerAsText_) {
        stateAnswered_ = true;
        return {{"ok", true}};
    }
    return {{"ok", true}, {"state", lastState()}};
}

// Parses the kept text on first use and then returns the same value until the next state command.
// References into it, such as the one expect holds, last only that long.
const json& Driver::lastState() {
    if (!lastStateRead_) lastState_ = json::parse(lastStateText_);
    lastStateRead_ = true;
    return lastState_;
}

json Driver::object(const json& cmd) {
    if (!cmd.contains("name") || !cmd["name"].is_string())
        return driverError("object: name must be a string");
    engine::Object* o = rt_.find(cmd["name"]);
    if (!o)
        return driverError("object: no object named \"" + cmd["name"].get<std::string>() + "\"");
    json j = {{"name", o->name()},
              {"active", o->activeSelf()},
              {"shown", o->activeInHierarchy()},
              {"local", vec(o->localPosition)},
              {"world", vec(o->worldPosition())},
              {"scale", vec(o->localScale)},
              {"tag", o->tag},
              {"parent", o->parent() ? json(o->parent()->name()) : json(nullptr)}};
    // From here on a field is present only when the object has the part it describes, so a missing
    // "text" means no label, not an empty one.
    if (engine::Text* t = o->label()) j["text"] = t->text;
    if (o->image()) j["colour"] = colour(o->image()->color);
    if (o->button()) j["interactable"] = o->button()->interactable;
    if (o->touchArea()) j["touch"] = o->touchArea()->enabled;
    if (o->light()) j["light"] = o->light()->enabled;
    if (o->particles()) j["particles"] = o->particles()->plays;
    if (o->animator()) j["animating"] = o->animator()->isPlaying();
    return {{"ok", true}, {"object", j}};
}

json Driver::prefs() {
    return {{"ok", true}, {"prefs", engine::prefsJson(rt_.prefs().all())}};
}

// Checks one value of the last state answer. After running more frames a script must send state
// again, and a field left out of that answer cannot be found here.
json Driver::expect(const json& cmd) {
    if (!haveState_) return driverError("expect: no state yet (send {\"cmd\":\"state\"} first)");
    if (!cmd.contains("path") || !cmd["path"].is_string())
        return driverError("expect: path must be a string");
    std::string path = cmd["path"], error;
    const json* got = resolve(lastState(), path, error);
    std::string op;
    // When several comparisons are given, the last one in this list is used: "eq" together with
    // "gt" tests "gt".
    for (const char* k : {"eq", "ne", "lt", "gt"})
        if (cmd.contains(k)) op = k;
    if (op.empty()) return driverError("expect: give one of eq, ne, lt, gt");
    const json& want = cmd[op];
    if (!got) return driverError("expect " + path + ": " + error);
    bool pass;
    if (op == "eq")
        pass = jsonEqual(*got, want);
    else if (op == "ne")
        pass = !jsonEqual(*got, want);
    else {
        if (!got->is_number() || !want.is_number())
            return driverError("expect " + path + ": " + op + " compares numbers, got " +
                               got->dump());
        // The order tests are exact, without the tolerance of "eq": 0.99995 against 1 passes both
        // "eq" and "lt".
        pass = op == "lt" ? got->get<double>() < want.get<double>()
                          : got->get<double>() > want.get<double>();
    }
    if (!pass)
        return driverError("expect failed: " + path + " " + op + " " + want.dump() + ", got " +
                           got->dump());
    return {{"ok", true}};
}

// A key by the name the window gives it ("Left", "Space", "Return", "F1", "Tab" …; "escape" is
// the back key), going down (the default) or up, with shift held or not: what the window's event
// router hands the game for the same key.
json Driver::key(const json& cmd) {
    if (!cmd.contains("name") || !cmd["name"].is_string() || cmd["name"].get<std::string>().empty())
        return driverError("key: name must be a string");
    if (const char* k = wrongKind(cmd, {"down", "shift"}, &json::is_boolean))
        return driverError(std::string("key: ") + k + " must be true or false");
    std::string name = cmd["name"];
    if (name == "Escape") name = "escape";
    rt_.input().key(name, cmd.value("down", true), cmd.value("shift", false));
    return {{"ok", true}};
}

json Driver::app(const json& cmd) {
    // An absent event, one that is not a string and an unknown name all end up as nullopt and
    // share one error.
    const std::optional<engine::AppEvent> event =
        cmd.contains("event") && cmd["event"].is_string()
            ? engine::appEventNamed(cmd["event"].get_ref<const std::string&>())
            : std::nullopt;
    if (!event)
        return driverError("app: event must be quit, focus_lost, focus_gained, pause or resume");
    // As the window does: a press held while the app goes away comes to nothing, keys are up.
    if (*event == engine::AppEvent::FocusLost || *event == engine::AppEvent::Pause) {
        rt_.input().cancel();
        rt_.input().releaseKeys();
    }
    rt_.postAppEvent(*event);
    return {{"ok", true}};
}

json Driver::restart() {
    std::string error;
    rt_.stop();
    // A tap whose frame never came must not release a press made in the new run.
    releaseAfterNextFrame_ = false;
    if (!rt_.start(firstScene_, error)) return driverError("restart: " + error);
    return {{"ok", true}, {"scene", rt_.sceneName()}};
}

json Driver::snapshot(const json& cmd) {
    if (!cmd.contains("path") || !cmd["path"].is_string())
        return driverError("snapshot: path must be a string");
    std::string error;
    if (!saveSnapshot(rt_, cmd["path"], error)) return driverError(error);
    return {{"ok", true}, {"path", cmd["path"]}};
}

// Checks the command's shape, finds its handler and runs it. While the game is not running only
// restart is let through, since the other handlers work on a running game.
json Driver::command(const json& cmd) {
    if (!cmd.is_object()) return driverError("a command must be a JSON object");
    if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) return driverError("missing \"cmd\"");
    std::string c = cmd["cmd"];
    auto it = commands_.find(c);
    if (it == commands_.end()) return driverError("unknown command \"" + c + "\"");
    if (!rt_.running() && c != "restart")
        return driverError("the game is not running (send restart)");
    // Every field is checked by its command; this only keeps a check that was missed from
    // ending the run (the fuzz target treats such an answer as a find).
    json answer;
    try {
        answer = it->second(cmd);
    } catch (const std::exception& e) {
        return driverError(c + ": " + kUncheckedInput + ": " + e.what());
    }
    // The listener hears of a command after it has run, and only when it succeeded.
    if (listener_ && answer.value("ok", false)) listener_(cmd);
    return answer;
}

std::string Driver::handle(const std::string& line) {
    // Blank lines and comments are counted too, so the number in an error message matches the line
    // of the input.
    ++line_;
    if (line.size() > kMaxLineBytes) {
        ++failures_;
        return driverError("a line over 1 MiB is refused").dump();
    }
    size_t first = line.find_first_not_of(" \t\r");
    // The empty answer tells run to print nothing for a blank line or a comment.
    if (first == std::string::npos || line[first] == '#') return {};
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, which is
    // tested below.
    json cmd = json::parse(line, nullptr, false);
    // Both flags hold for this one command: the first lets state answer as text, the second
    // reports that it did.
    answerAsText_ = true;
    stateAnswered_ = false;
    json answer = cmd.is_discarded() ? driverError("malformed JSON") : command(cmd);
    answerAsText_ = false;
    if (!answer.value("ok", false)) ++failures_;
    // The state's text as written, in the place the JSON answer would hold it.
    if (stateAnswered_ && answer.value("ok", false)) {
        // A state text of {"frame":3} becomes {"ok":true,"state":{"frame":3}}; the extra byte
        // reserved is for the closing brace.
        constexpr std::string_view kHead = R"({"ok":true,"state":)";
        std::string text;
        text.reserve(kHead.size() + lastStateText_.size() + 1);
        text.append(kHead).append(lastStateText_).push_back('}');
        return text;
    }
    // Bytes that are not valid UTF-8 are replaced in the output, where the default setting would
    // throw.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// std::getline, but a line never grows past `cap` + 1 bytes in memory: the rest of a longer one
// is read and dropped, so one huge line cannot exhaust memory. False at the end of input.
bool readLine(std::istream& in, std::string& line, std::size_t cap) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (;;) {
        const int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline still counts as a line; false comes only when nothing
            // at all was left to read.
            return any;
        }
        any = true;
        if (c == '\n') return true;
        // One byte more than `cap` is kept on purpose: it lets handle see that the line was too
        // long and refuse it, instead of taking the cut text for a command.
        if (line.size() <= cap) line.push_back(static_cast<char>(c));
    }
}

}  // namespace

// Answers each line before reading the next, and stops at the end of input, on a signal or once
// the game has quit. The result is an exit status: 1 if any command has failed, else 0.
int Driver::run(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    // A signal cuts a waiting read short: the line read so far is not a command.
    while (!stopRequested() && readLine(in, line, kMaxLineBytes) && !stopRequested()) {
        // A count that has grown after handle marks this line as failed, so its error also goes to
        // `err` with the line number.
        int before = failures_;
        std::string answer = handle(line);
        if (answer.empty()) continue;
        // Flushed each time, so that a program at the other end can wait for the answer before it
        // sends the next command.
        out << answer << '\n' << std::flush;
        if (failures_ != before)
            err << "line " << line_ << ": " << json::parse(answer)["error"].get<std::string>()
                << '\n';
        if (rt_.quitRequested() || stopRequested()) break;
    }
    return failures_ == 0 ? 0 : 1;
}

}  // namespace frontend
