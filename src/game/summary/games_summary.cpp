// The driver's view of the games service on the screen: the sign-in error text and the
// leaderboard view with its rows.
#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "game/rewards/GPlayGames.h"
#include "game/rewards/LeaderboardPanel.h"
#include "game/summary/summary.h"

namespace game {

namespace {

// Gives an empty view both for a null reference and for an object without a label, so callers
// write "" instead of checking. The view borrows the label's characters and is meant to be written
// out at once.
std::string_view textOf(const engine::ObjectRef& holder) {
    engine::Object* o = holder.get();
    engine::Text* t = o ? o->label() : nullptr;
    return t ? std::string_view(t->text) : std::string_view();
}

bool shown(const engine::ObjectRef& o) {
    return o && o->activeInHierarchy();
}

// Keys go out in name order, as JsonText asserts in debug builds; a new field has to be slotted in
// by name.
void writeView(JsonText& j, engine::Object& panel, const LeaderboardPanel& view) {
    j.beginObject();
    j.field("empty", shown(view.empty));
    j.key("rows").beginArray();
    for (size_t i = 0; i < view.rows.size(); ++i) {
        const LeaderboardPanel::Row& r = view.rows[i];
        // The row's own switch is tested, not its visibility on screen, so a closed panel still
        // lists its rows and "shown" tells whether they can be seen.
        if (!r.row || !r.row->activeSelf()) continue;
        j.beginObject();
        j.field("date", textOf(r.date));
        j.field("name", textOf(r.name));
        // `highlighted` counts from 1 over all rows, skipped ones included: 3 marks index 2, and 0
        // marks none.
        j.field("own", view.highlighted == static_cast<int>(i) + 1);
        j.field("rank", textOf(r.rank));
        j.field("score", textOf(r.score));
        j.endObject();
    }
    j.endArray();
    j.field("shown", panel.activeInHierarchy());
    j.field("subtitle", textOf(view.subtitle));
    j.field("yourBest", textOf(view.yourBest));
    j.endObject();
}

}  // namespace

void writeGamesState(StateWriter& out, engine::Runtime& rt, const SceneIndex& index) {
    engine::Object* holder = index.games();
    GPlayGames* g = holder ? holder->behaviour<GPlayGames>() : nullptr;
    // Leaving before out.field() keeps "games" out of the answer altogether. Once field() has
    // returned a writer, a value must follow, or the finished text would hold a key with nothing
    // after it.
    if (!g) return;
    JsonText* j = out.field("games");
    if (!j) return;
    j->beginObject();
    j->key("error").beginObject();
    j->field("shown", shown(g->girisHataT));
    j->field("text", textOf(g->girisHataT));
    j->endObject();
    j->field("fgpnext", g->fgpnext);
    j->field("signedIn", rt.games().isSignedIn());
    engine::Object* panel = g->leaderboardPanel.get();
    if (auto* view = panel ? panel->behaviour<LeaderboardPanel>() : nullptr) {
        j->key("view");
        writeView(*j, *panel, *view);
    }
    j->endObject();
}

}  // namespace game
