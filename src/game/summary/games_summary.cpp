// The driver's view of the games service on the screen: the sign-in error text and the
// leaderboard view with its rows.
#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "game/rewards/GPlayGames.h"
#include "game/rewards/LeaderboardPanel.h"
#include "game/summary/summary.h"

namespace game {

namespace {

std::string textOf(const engine::ObjectRef& holder) {
    engine::Object* o = holder.get();
    engine::Text* t = o ? o->label() : nullptr;
    return t ? t->text : "";
}

bool shown(const engine::ObjectRef& o) {
    return o && o->activeInHierarchy();
}

}  // namespace

void addGamesState(nlohmann::json& state, engine::Runtime& rt) {
    engine::Object* holder = rt.find("gPlayGames");
    GPlayGames* g = holder ? holder->behaviour<GPlayGames>() : nullptr;
    if (!g) return;
    nlohmann::json games = {
        {"signedIn", rt.games().isSignedIn()},
        {"error", {{"shown", shown(g->girisHataT)}, {"text", textOf(g->girisHataT)}}},
        {"fgpnext", g->fgpnext}};
    engine::Object* panel = g->leaderboardPanel.get();
    if (auto* view = panel ? panel->behaviour<LeaderboardPanel>() : nullptr) {
        nlohmann::json rows = nlohmann::json::array();
        for (size_t i = 0; i < view->rows.size(); ++i) {
            const LeaderboardPanel::Row& r = view->rows[i];
            if (!r.row || !r.row->activeSelf()) continue;
            rows.push_back({{"rank", textOf(r.rank)},
                            {"name", textOf(r.name)},
                            {"date", textOf(r.date)},
                            {"score", textOf(r.score)},
                            {"own", view->highlighted == static_cast<int>(i) + 1}});
        }
        games["view"] = {{"shown", panel->activeInHierarchy()},
                         {"subtitle", textOf(view->subtitle)},
                         {"yourBest", textOf(view->yourBest)},
                         {"empty", shown(view->empty)},
                         {"rows", rows}};
    }
    state["games"] = games;
}

}  // namespace game
