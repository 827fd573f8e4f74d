#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {
class Runtime;
}

namespace game {

// What the driver's state reports of the loaded scene, found once rather than searched for at
// every answer: the named labels, the panels and buttons, the music player and the games-service
// controller. The lookups are made again when the scene is another, when the tree has gained or
// lost objects (an ad's overlay, the tutorial's copies) or when one of the objects found is gone,
// so a kept index answers as a fresh one would. Objects get their buttons and panel images when
// they are built, so a tree of the same objects holds the same panels and buttons.
class SceneIndex {
  public:
    struct Entry {
        std::string name;
        engine::ObjectRef object;
        bool found = false;
    };

    // Checks the loaded scene (one walk over its tree) and looks up again what has changed.
    void update(engine::Runtime& rt);

    // The named labels in name order; those missing from the scene are not found.
    const std::vector<Entry>& labels() const { return labels_; }
    // The input-blocking images named "panel…" and the objects with a button, in name order;
    // of two of one name, the later in the tree.
    const std::vector<Entry>& panels() const { return panels_; }
    const std::vector<Entry>& buttons() const { return buttons_; }
    engine::Object* music() const { return music_.object.get(); }
    engine::Object* games() const { return games_.object.get(); }
    // How many times the lookups were made (for the tests of the index itself).
    int lookups() const { return lookups_; }

  private:
    void lookUp(engine::Object& root);
    bool stale() const;

    engine::ObjectRef root_;
    std::size_t count_ = 0;      // objects in the tree at the last lookup
    std::uintptr_t sum_ = 0;     // and the sum of their addresses: a changed tree shows in either
    std::uint64_t version_ = 0;  // the tree's version when they were counted
    std::vector<Entry> labels_, panels_, buttons_;
    Entry music_, games_;
    int lookups_ = 0;
};

}  // namespace game
