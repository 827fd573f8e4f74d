#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Runtime;
}

namespace sim {

// The driver's commands that change the game other than through its input: "random", "load",
// "set_pref", "games" and "ads". The driver answers them with this table, a recorder keeps the
// lines this table names, and a replay carries them out through it, so the three cannot disagree.
// Each checks its fields and answers {"ok": true, …} or {"ok": false, "error": …}.
using GameCommand = nlohmann::json (*)(engine::Runtime& rt, const nlohmann::json& cmd);
const std::map<std::string, GameCommand>& gameCommands();
// The command of that name; null when it is none of them.
GameCommand gameCommand(const std::string& name);

// A command's failed answer.
nlohmann::json commandError(const std::string& message);

}  // namespace sim
