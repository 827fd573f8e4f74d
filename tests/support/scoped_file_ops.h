#pragma once
// The board file's saves and loads through other file calls (a fault injector) for as long as
// this lives, and through the real ones again after, however the test leaves the scope.
#include "engine/atomic_file.h"
#include "game/persistence/save_unit.h"

namespace test_support {

class ScopedFileOps {
  public:
    explicit ScopedFileOps(engine::FileOps& ops) : before_(SaveUnit::fileOps) {
        SaveUnit::fileOps = &ops;
    }
    ~ScopedFileOps() { SaveUnit::fileOps = before_; }
    ScopedFileOps(const ScopedFileOps&) = delete;
    ScopedFileOps& operator=(const ScopedFileOps&) = delete;

  private:
    engine::FileOps* before_;
};

}  // namespace test_support
