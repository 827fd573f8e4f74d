/*
 * Compares the game's state after a frame with what the frame before left, and answers with the
 * first broken rule as text. afterFrame reads the store and the game's statics, checks them
 * against the remembered members, adds the resting-board and way-forward checks, then remembers
 * the new values. It has to run once after each frame, since a skipped one would merge two changes
 * into one. storeIntegrity stands apart: it opens the database file itself and keeps nothing.
 */
#include "sim/safe_point_watch.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>

#include "engine/digest.h"
#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/keys.h"
#include "game/summary/way_forward.h"

namespace sim {

namespace {

std::string number(float v) {
    return std::to_string(static_cast<long long>(v));
}

}  // namespace

SafePointWatch::SafePointWatch(engine::Runtime& rt) : rt_(rt) {}

std::string SafePointWatch::wayForward(engine::Runtime& rt) {
    return game::wayForward(rt);
}

std::string SafePointWatch::restingBoardFault() {
    KoordKontrol* k = KoordKontrol::instance;
    if (!k || !k->boardTouch() || k->turnRunning() || k->yarimturbool) return "";
    const auto& list = OyunYonet::oyundaBloklarList;
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j) {
            const engine::Object *a = list[i].get(), *b = list[j].get();
            if (!a || !b || a->tag != b->tag) continue;
            const float dx = a->localPosition.x - b->localPosition.x;
            const float dy = a->localPosition.y - b->localPosition.y;
            const float c = board::kCell;
            // Positions are compared exactly: neighbours share one coordinate and differ by one
            // kCell in the other, so diagonal pairs pass. A pair is visited once, as j starts
            // after i, hence both signs.
            if ((dx == 0 && (dy == c || dy == -c)) || (dy == 0 && (dx == c || dx == -c)))
                return "a board at rest keeps two " + a->tag + " side by side";
        }
    return "";
}

std::string SafePointWatch::storeIntegrity(const engine::Runtime& rt) {
    if (rt.options().memoryStore) return "";
    const std::string path = rt.data().file("prefs.sqlite3").string();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::string why = "the store does not open: " + std::string(sqlite3_errmsg(db));
        // SQLite can hand back a handle even when the open fails, so it is closed here too, after
        // its message is copied.
        sqlite3_close(db);
        return why;
    }
    std::string answer;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            if (const unsigned char* t = sqlite3_column_text(st, 0)) {
                if (!answer.empty()) answer += "; ";
                answer += reinterpret_cast<const char*>(t);
            }
    } else {
        answer = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // A sound database gives the single row "ok". A step that fails before giving a row leaves the
    // answer empty, which is still reported as a fault.
    return answer == "ok" ? "" : "integrity_check: " + answer;
}

std::string SafePointWatch::restingDigest() {
    KoordKontrol* k = KoordKontrol::instance;
    if (!k) return "";
    std::vector<std::string> tags;
    std::vector<float> xs, ys;
    k->restingBoard(tags, xs, ys);
    return engine::digestOf(SaveSystem::encode(tags, xs, ys));
}

std::string SafePointWatch::afterFrame() {
    engine::KeyValueStore& store = rt_.prefs();
    const float diamonds = AS_Yonetim::elmasrak;
    const std::string digest = store.getString(keys::kayitozeti.name);
    const int32_t preview = AS_Yonetim::shownextblock;
    const int32_t gameOvers = AS_Yonetim::goversayi;
    const bool gameOver = KoordKontrol::gameoverbool;
    const bool claimFlying = OyunYonet::claimanimoynatbool;
    const float best = store.getFloat(keys::rekorrak.name);
    const bool sameScene = !first_ && scene_ == rt_.sceneName();
    // What the spend bought is on disk when the saved board is the board as it stands now.
    const bool saved = digest == restingDigest();

    std::string fault;
    // Keeps the first fault. An empty why changes nothing, so a check's result can be passed in
    // without testing it.
    auto fail = [&fault](const std::string& why) {
        if (fault.empty()) fault = why;
    };
    if (sameScene && OyunYonet::instance) {
        if (diamonds < diamonds_ && !saved && !(preview == 1 && preview_ == 0))
            fail("diamonds " + number(diamonds_) + " -> " + number(diamonds) +
                 " spent in a frame that saved nothing they bought");
        if (claimFlying_ && !claimFlying && diamonds > diamonds_ && !saved)
            fail("a milestone's diamonds were granted without saving the board");
        // A restart's Yes clears the count; anything else only raises it with a game over.
        if (gameOvers > gameOvers_ && !(gameOvers == gameOvers_ + 1 && gameOver && !gameOver_))
            fail("the game-over count rose " + std::to_string(gameOvers_) + " -> " +
                 std::to_string(gameOvers) + " without a new game over");
    }
    if (!first_ && best < best_)
        fail("the stored best fell " + number(best_) + " -> " + number(best));
    fail(restingBoardFault());

    if (wayForward(rt_).empty())
        sinceWayForward_ = 0;
    else
        sinceWayForward_ += rt_.time().deltaTime();
    // One frame with a way forward sets the sum back to 0, so the limit applies to an unbroken
    // stretch.
    if (sinceWayForward_ > kStuckSeconds) fail("stuck: " + wayForward(rt_));

    first_ = false;
    scene_ = rt_.sceneName();
    diamonds_ = diamonds;
    preview_ = preview;
    gameOvers_ = gameOvers;
    gameOver_ = gameOver;
    claimFlying_ = claimFlying;
    // The highest value seen is kept, so after a fall from 500 to 300 the fault repeats on later
    // frames until the store is back at 500.
    best_ = std::max(best_, best);
    return fault;
}

}  // namespace sim
