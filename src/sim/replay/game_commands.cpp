/*
 * Carries out the commands that change the game from outside its input, each as a function that
 * takes the runtime and the command's JSON. A caller looks the function up by name with
 * gameCommand and calls it. The handlers check their fields before they change the runtime, so a
 * command refused for a bad field has changed nothing, and they answer with ok and either a result
 * or an error message.
 */
#include "sim/replay/game_commands.h"

#include "engine/ads_simulated.h"
#include "engine/pref_json.h"
#include "engine/runtime.h"

namespace sim {

using nlohmann::json;

// Gives failed commands one shape of answer; the handlers put their command's name in front of the
// message.
json commandError(const std::string& message) {
    return {{"ok", false}, {"error", message}};
}

namespace {

json load(engine::Runtime& rt, const json& cmd) {
    if (!cmd.contains("scene") || !cmd["scene"].is_string())
        return commandError("load: scene must be a name");
    // Asked before loading, so an unknown name becomes an error answer and never reaches
    // loadScene.
    if (!rt.hasScene(cmd["scene"]))
        return commandError("load: unknown scene \"" + cmd["scene"].get<std::string>() + "\"");
    rt.loadScene(cmd["scene"]);
    return {{"ok", true}};
}

json random(engine::Runtime& rt, const json& cmd) {
    if (!cmd.contains("next") || !cmd["next"].is_array())
        return commandError("random: next must be a list of whole numbers");
    // Checks the whole list before the second loop queues anything: with [1, "x"] the 1 is not
    // queued either. An empty list is accepted and queues nothing.
    for (auto& v : cmd["next"])
        if (!engine::isInt32(v))
            return commandError("random: next must be a list of 32-bit whole numbers");
    for (auto& v : cmd["next"]) rt.random().queue(v.get<int>());
    return {{"ok", true}, {"queued", rt.random().queued()}};
}

json setPref(engine::Runtime& rt, const json& cmd) {
    if (!cmd.contains("key") || !cmd["key"].is_string() || cmd["key"].get<std::string>().empty())
        return commandError("set_pref: key must be a non-empty string");
    // The type may be left out, and an empty one is then passed on. A type that is there must be a
    // string, because cmd.value below throws on another kind.
    if (cmd.contains("type") && !cmd["type"].is_string())
        return commandError("set_pref: type must be \"int\", \"float\" or \"string\"");
    if (!cmd.contains("value")) return commandError("set_pref: value is missing");
    engine::PrefValue value;
    std::string why;
    // Fills `value` or explains the refusal in `why`; the store is written only after this
    // succeeds.
    if (!engine::prefFromJson(cmd.value("type", ""), cmd["value"], value, why))
        return commandError("set_pref: " + why);
    rt.prefs().setValue(cmd["key"], value);
    return {{"ok", true}};
}

json games(engine::Runtime& rt, const json& cmd) {
    // The settings exist only on the local service; with another one the cast gives null and the
    // command is refused.
    auto* local = dynamic_cast<engine::LocalGamesService*>(&rt.games());
    if (!local) return commandError("games: the games service in use has no settings");
    // The three switches are optional but must be booleans when given. Testing them all before the
    // setters run means a bad player name cannot leave the sign-in half changed.
    for (const char* k : {"signed_in", "sign_in_result", "list"})
        if (cmd.contains(k) && !cmd[k].is_boolean())
            return commandError(std::string("games: ") + k + " must be true or false");
    if (cmd.contains("player") && !cmd["player"].is_string())
        return commandError("games: player must be a string");
    if (cmd.contains("signed_in")) local->setSignedIn(cmd["signed_in"].get<bool>());
    if (cmd.contains("sign_in_result")) local->setSignInResult(cmd["sign_in_result"].get<bool>());
    if (cmd.contains("player")) local->setPlayerName(cmd["player"].get<std::string>());
    // Read back after the setters, so the answer shows the new state; a command without fields
    // simply reports it.
    json answer = {{"signed_in", local->isSignedIn()},
                   {"sign_in_result", local->signInResult()},
                   {"player", local->playerName()},
                   {"leaderboard_views", local->leaderboardViews()}};
    if (cmd.value("list", false)) {
        json signIns = json::array(), reports = json::array();
        for (const auto& r : local->signIns()) {
            json one = {{"frame", r.frame}, {"answered", r.answered}};
            // A sign-in still waiting has no result key, so that it is not mistaken for a refused
            // one.
            if (r.answered) one["result"] = r.result;
            signIns.push_back(one);
        }
        for (const auto& r : local->reports())
            reports.push_back({{"frame", r.frame},
                               {"leaderboard", r.leaderboard},
                               {"score", r.score},
                               {"taken", r.taken}});
        answer["sign_ins"] = signIns;
        answer["reports"] = reports;
    }
    return {{"ok", true}, {"games", answer}};
}

json ads(engine::Runtime& rt, const json& cmd) {
    auto* simulated = dynamic_cast<engine::SimulatedAdNetwork*>(&rt.ads());
    if (!simulated) return commandError("ads: the ad network in use has no settings (no ads load)");
    // Starts from the outcome in force, so a command without one sets the same value again below
    // and changes nothing.
    engine::AdOutcome outcome = simulated->outcome();
    // The string test comes first, so parseAdOutcome is only called on text.
    if (cmd.contains("outcome") &&
        (!cmd["outcome"].is_string() || !engine::parseAdOutcome(cmd["outcome"], outcome)))
        return commandError("ads: outcome must be \"reward\", \"close\", \"fail\" or \"unfilled\"");
    if (cmd.contains("list") && !cmd["list"].is_boolean())
        return commandError("ads: list must be true or false");
    // Waits until the list field has been checked too, so a bad list leaves the outcome alone.
    simulated->setOutcome(outcome);
    json answer = {{"outcome", engine::adOutcomeName(outcome)}, {"showing", simulated->showing()}};
    if (cmd.value("list", false)) {
        json list = json::array();
        for (const auto& ad : simulated->list())
            list.push_back({{"id", ad.id},
                            {"unit", ad.unit},
                            {"state", ad.state},
                            {"destroyed", ad.destroyed}});
        answer["list"] = list;
    }
    return {{"ok", true}, {"ads", answer}};
}

}  // namespace

const std::map<std::string, GameCommand>& gameCommands() {
    // Built at the first call and kept for the rest of the program, so references to it stay good.
    // A new command is added here under the name callers use.
    static const std::map<std::string, GameCommand> table = {
        {"random", &random}, {"load", &load}, {"set_pref", &setPref},
        {"games", &games},   {"ads", &ads},
    };
    return table;
}

// The name must match exactly, capitals included; the caller has to test for null before calling
// the result.
GameCommand gameCommand(const std::string& name) {
    auto it = gameCommands().find(name);
    return it == gameCommands().end() ? nullptr : it->second;
}

}  // namespace sim
