#include "game/summary/scene_index.h"

#include <algorithm>
#include <string>

#include "engine/runtime.h"
#include "game/mainscreen/bgMusic.h"
#include "game/rewards/GPlayGames.h"

namespace game {

namespace {

// Labels a test or a script reads, by object name; the text is the first under the object.
// Names missing from the current scene are left out.
constexpr const char* kLabels[] = {
    "puantext",          "rekortext",          "elmastext",           "rewardText",
    "alpuanAnimText",    "combo_TMP",          "congratsAnim",        "smasHText",
    "nbBeforeBlockText", "nbNowBlockText",     "nbNextBlockText",     "noDiaText",
    "claimText",         "goverElmasText",     "goverPuanText",       "goverRekorText",
    "revElmasText",      "revElmasUzunText",   "bAdBeforeBlockText",  "bAdNowBlockText",
    "bAdNextBlockText",  "bElNowBlockText",    "bElNextBlockText",    "bAdElBeforeBlockText",
    "bAdElNowBlockText", "bAdElNextBlockText", "bAdElElNowBlockText", "bAdElElNextBlockText",
    "asElmasText",       "asRekorText",        "asNoticeText",        "goverSureText",
    "paAgainSureText",   "kisaMesajText",
};

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool gone(const SceneIndex::Entry& e) {
    return e.found && !e.object;
}

SceneIndex::Entry entry(std::string name, engine::Object* o) {
    return {std::move(name), o, o != nullptr};
}

// In name order, and of two of one name only the later in the tree (as a JSON object written in
// tree order keeps it).
void byName(std::vector<SceneIndex::Entry>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.name < b.name; });
    std::vector<SceneIndex::Entry> kept;
    for (size_t i = 0; i < list.size(); ++i)
        if (i + 1 == list.size() || list[i + 1].name != list[i].name)
            kept.push_back(std::move(list[i]));
    list = std::move(kept);
}

}  // namespace

void SceneIndex::update(engine::Runtime& rt) {
    engine::Object* root = rt.root();
    if (!root) {
        const int lookups = lookups_;
        *this = SceneIndex{};
        lookups_ = lookups;
        return;
    }
    // A tree whose version held has the same objects: it need not be counted again.
    if (root_.get() == root && root->treeVersion() == version_ && !stale()) return;
    std::size_t count = 0;
    std::uintptr_t sum = 0;
    engine::forEachInTree(*root, [&](engine::Object& o) {
        ++count;
        sum += reinterpret_cast<std::uintptr_t>(&o);
    });
    const bool same = root_.get() == root && count == count_ && sum == sum_ && !stale();
    root_ = root;
    count_ = count;
    sum_ = sum;
    version_ = root->treeVersion();
    if (!same) lookUp(*root);
}

bool SceneIndex::stale() const {
    for (const auto* list : {&labels_, &panels_, &buttons_})
        for (const Entry& e : *list)
            if (gone(e)) return true;
    return gone(music_) || gone(games_);
}

void SceneIndex::lookUp(engine::Object& root) {
    ++lookups_;
    labels_.clear();
    for (const char* name : kLabels) labels_.push_back(entry(name, root.find(name)));
    byName(labels_);
    panels_.clear();
    buttons_.clear();
    engine::forEachInTree(root, [&](engine::Object& o) {
        if (o.image() && o.image()->blocksInput && startsWith(o.name(), "panel"))
            panels_.push_back(entry(o.name(), &o));
        if (o.button()) buttons_.push_back(entry(o.name(), &o));
    });
    byName(panels_);
    byName(buttons_);
    engine::Object* music = root.find("bgMusic");
    music_ = entry("bgMusic", music && music->behaviour<bgMusic>() ? music : nullptr);
    engine::Object* games = root.find("gPlayGames");
    games_ = entry("gPlayGames", games && games->behaviour<GPlayGames>() ? games : nullptr);
}

}  // namespace game
