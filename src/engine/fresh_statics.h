#pragma once
#include <functional>
#include <vector>

namespace engine {

// A class's process-wide statics as a fresh process holds them, to put back when the process
// starts again in place. The values are those of the statics' own definitions, so each is written
// once: the one FreshStatics<Owner> object, defined after them in the same file, copies them at
// load. The class names its statics in one walk, `template <class Visit> static void
// forEachStatic(Visit&& visit)` calling `visit("name", staticMember)` for each; anything that
// wants them all (a test comparing two processes) walks the same list.
template <class Owner>
class FreshStatics {
  public:
    FreshStatics() {
        Owner::forEachStatic([](const char*, auto& member) {
            restore().push_back([&member, fresh = member] { member = fresh; });
        });
    }

    // Every static back to its value at load.
    static void reset() {
        for (const auto& r : restore()) r();
    }

  private:
    static std::vector<std::function<void()>>& restore() {
        static std::vector<std::function<void()>> list;
        return list;
    }
};

}  // namespace engine
