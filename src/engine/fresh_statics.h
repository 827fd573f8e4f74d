#pragma once
#include <functional>
#include <vector>

namespace engine {

// A class's process-wide statics as a fresh process holds them, to put back when the process
// starts again in place. The values are those of the statics' own definitions: made at load, by
// an object defined after them in the same file, so each value is written once. The class names
// its statics in one walk, `template <class Visit> static void forEachStatic(Visit&& visit)`
// calling `visit("name", staticMember)` for each; anything that wants them all (a test comparing
// two processes) walks the same list.
template <class Owner>
class FreshStatics {
  public:
    FreshStatics() {
        Owner::forEachStatic([this](const char*, auto& member) {
            restore_.push_back([&member, fresh = member] { member = fresh; });
        });
    }

    // Every static back to its value at load.
    void reset() const {
        for (const auto& restore : restore_) restore();
    }

  private:
    std::vector<std::function<void()>> restore_;
};

}  // namespace engine
