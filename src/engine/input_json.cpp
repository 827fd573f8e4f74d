/*
 * Turns input events into the fields of a JSON recording line and back, and plays a read event
 * into an Input. One table ties each event kind to its text name and to the shape of its payload;
 * writing and reading both go by it, so they agree on names and fields. Reading checks the type of
 * each field it takes and fills the caller's event only once they have all passed. Playback calls
 * the same Input methods as a live frontend, so replayed events go through the same queues and
 * listener.
 */
#include "engine/input_json.h"

#include <string_view>

namespace engine {

namespace {

using Kind = InputEvent::Kind;

// What each kind carries besides its name.
enum class Carries { Nothing, Place, Key, Size };

struct KindName {
    Kind kind;
    const char* name;
    Carries carries;
};

// Names are matched by their exact text, so lines recorded under a name stop being readable once
// it is changed here. A new kind needs a row here and a case in deliver.
constexpr KindName kKinds[] = {
    {Kind::Press, "press", Carries::Place},
    {Kind::Move, "move", Carries::Place},
    {Kind::Hover, "hover", Carries::Place},
    {Kind::Release, "release", Carries::Nothing},
    {Kind::Cancel, "cancel", Carries::Nothing},
    {Kind::ReleaseKeys, "release_keys", Carries::Nothing},
    {Kind::HoverLeave, "hover_leave", Carries::Nothing},
    {Kind::Key, "key", Carries::Key},
    {Kind::SetKey, "set_key", Carries::Key},
    {Kind::View, "view", Carries::Size},
};

const KindName& named(Kind k) {
    for (const KindName& n : kKinds)
        if (n.kind == k) return n;
    // Every InputEvent::Kind has a row, so this is reached only for a value outside the enum.
    return kKinds[0];
}

bool isNumber(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number();
}

// An optional flag: absent reads as false.
bool flag(const nlohmann::json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // False means a field of the wrong type, not a flag that is off: the flag's value goes to
    // `out`, which keeps its default when the field is absent.
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

}  // namespace

void putInputEvent(nlohmann::ordered_json& line, const InputEvent& e) {
    const KindName& n = named(e.kind);
    line["input"] = n.name;
    switch (n.carries) {
        case Carries::Nothing:
            break;
        case Carries::Place:
            line["x"] = e.at.x;
            line["y"] = e.at.y;
            break;
        case Carries::Key:
            line["name"] = e.key;
            line["down"] = e.down;
            // Left out when false, since the reader takes a missing flag as false.
            if (e.kind == Kind::Key && e.shift) line["shift"] = true;
            if (e.kind == Kind::Key && e.repeat) line["repeat"] = true;
            break;
        case Carries::Size:
            line["w"] = e.at.x;
            line["h"] = e.at.y;
            break;
    }
}

bool inputEventFromJson(const nlohmann::json& line, InputEvent& out) {
    auto kind = line.find("input");
    // find gives end() on a value that is not an object, so the lookup may come before the
    // is_object test. get_ref throws on another type, so is_string has to be settled first.
    if (!line.is_object() || kind == line.end() || !kind->is_string()) return false;
    const std::string& name = kind->get_ref<const std::string&>();
    for (const KindName& n : kKinds) {
        if (name != n.name) continue;
        InputEvent e{n.kind, {}, {}};
        switch (n.carries) {
            case Carries::Nothing:
                break;
            case Carries::Place:
            case Carries::Size: {
                const char* x = n.carries == Carries::Place ? "x" : "w";
                const char* y = n.carries == Carries::Place ? "y" : "h";
                if (!isNumber(line, x) || !isNumber(line, y)) return false;
                // operator[] on a const json needs the key to exist, which isNumber has just made
                // sure of.
                e.at = {line[x].get<float>(), line[y].get<float>()};
                break;
            }
            case Carries::Key: {
                auto key = line.find("name");
                auto down = line.find("down");
                if (key == line.end() || !key->is_string() || down == line.end() ||
                    !down->is_boolean() || !flag(line, "shift", e.shift) ||
                    !flag(line, "repeat", e.repeat))
                    return false;
                e.key = key->get<std::string>();
                e.down = down->get<bool>();
                break;
            }
        }
        // `e` is filled apart and handed over only here, so a refused line leaves `out` as it was.
        out = std::move(e);
        return true;
    }
    return false;
}

// Press, move, release and cancel only join the queue and act at the next Input::deliver; hover,
// held keys and the view size change at once.
void deliver(Input& input, const InputEvent& e) {
    switch (e.kind) {
        case Kind::Press:
            input.press(e.at);
            break;
        case Kind::Move:
            input.move(e.at);
            break;
        case Kind::Hover:
            input.hover(e.at);
            break;
        case Kind::Release:
            input.release();
            break;
        case Kind::Cancel:
            input.cancel();
            break;
        case Kind::ReleaseKeys:
            input.releaseKeys();
            break;
        case Kind::HoverLeave:
            input.hoverLeave();
            break;
        case Kind::Key:
            input.key(e.key, e.down, e.shift, e.repeat);
            break;
        case Kind::SetKey:
            input.setKey(e.key, e.down);
            break;
        case Kind::View:
            input.setView(e.at.x, e.at.y);
            break;
    }
}

}  // namespace engine
