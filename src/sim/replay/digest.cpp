/*
 * Reduces the running game's state to a scene name and three hashes, and compares, writes and
 * reads such digests. stateDigest spells the board and the queue out as text, in list order, and
 * hashes that text; the progress is hashed from its JSON dump. A change to the text format changes
 * the hashes, so digests stored earlier would no longer match.
 */
#include "sim/replay/digest.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/digest.h"
#include "engine/float_chars.h"
#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/summary/summary.h"

namespace sim {

namespace {

// Floats as their shortest exact text, so equal values always hash alike.
void put(std::string& out, float v) {
    char buf[32];
    out.append(buf, engine::floatChars(buf, buf + sizeof buf, v));
    out += ' ';
}

// The space after each part keeps neighbours apart: without it, 1 then 23 would hash like 12 then
// 3.
void put(std::string& out, const std::string& s) {
    out += s;
    out += ' ';
}

// An empty reference leaves a dash rather than nothing, so an empty current block with a waiting
// next one differs from the reverse.
void putBlock(std::string& out, const engine::ObjectRef& ref) {
    if (engine::Object* b = ref.get())
        put(out, b->tag);
    else
        put(out, std::string("-"));
}

// Sixteen digits with leading zeros, so 255 ends in 00ff; the buffer's 17th byte is the
// terminator. Text keeps all 64 bits, which a JSON reader using doubles would round.
std::string hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Takes exactly the 16 digits hex writes; a shorter text or a stray character fails.
bool fromHex(const nlohmann::json& j, uint64_t& out) {
    if (!j.is_string()) return false;
    const std::string s = j;
    if (s.size() != 16) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

StateDigest stateDigest(engine::Runtime& rt) {
    StateDigest d;
    d.scene = rt.sceneName();
    std::string board, queue;
    // Off the game screen the board lists keep the last game's blocks, which still count: they
    // are what the next game screen starts from.
    for (const engine::ObjectRef& r : OyunYonet::oyundaBloklarList) {
        // Empty references add nothing here, so they do not count as a difference, unlike in the
        // queue.
        if (engine::Object* b = r.get()) {
            put(board, b->tag);
            put(board, b->localPosition.x);
            put(board, b->localPosition.y);
        }
    }
    putBlock(queue, KoordKontrol::blokumuz);
    putBlock(queue, KoordKontrol::sonrakiblokumuz);
    if (KoordKontrol* k = KoordKontrol::instance) {
        // The bar is written only when there is an instance, which tells an empty waiting list
        // from no list at all.
        queue += "| ";
        for (const engine::ObjectRef& r : k->araBloklarList) putBlock(queue, r);
    }
    d.board = engine::fnv1a(board);
    d.queue = engine::fnv1a(queue);
    d.progress = engine::fnv1a(game::progressSummary().dump());
    return d;
}

std::string StateDigest::differences(const StateDigest& o) const {
    std::string out;
    auto add = [&](bool differs, const char* name) {
        if (!differs) return;
        if (!out.empty()) out += ", ";
        out += name;
    };
    add(scene != o.scene, "scene");
    add(board != o.board, "board");
    add(queue != o.queue, "queue");
    add(progress != o.progress, "progress");
    return out;
}

nlohmann::json StateDigest::toJson() const {
    return {{"scene", scene},
            {"board", hex(board)},
            {"queue", hex(queue)},
            {"progress", hex(progress)}};
}

bool StateDigest::fromJson(const nlohmann::json& j, StateDigest& out) {
    if (!j.is_object() || !j.contains("scene") || !j["scene"].is_string()) return false;
    StateDigest d;
    d.scene = j["scene"];
    // A missing hash becomes a JSON null, which fromHex refuses, so `out` is set only when all the
    // parts are good.
    if (!fromHex(j.value("board", nlohmann::json()), d.board) ||
        !fromHex(j.value("queue", nlohmann::json()), d.queue) ||
        !fromHex(j.value("progress", nlohmann::json()), d.progress))
        return false;
    out = d;
    return true;
}

}  // namespace sim
