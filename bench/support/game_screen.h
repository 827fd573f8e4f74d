#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "game/board/block_parts.h"
#include "game/game.h"
#include "game/gamescreen/OyunYonet.h"

namespace bench_support {

// The game screen (or another scene) on a data folder of its own (removed at the end), created
// but not yet stepped.
class GameScreen {
  public:
    explicit GameScreen(const std::string& name, const std::string& scene = "Oyun_Ekrani")
        : dir_(std::filesystem::temp_directory_path() /
               ("upmerge-bench-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        rt = std::make_unique<engine::Runtime>(
            engine::Runtime::Options{.data = engine::DataFolder(dir_), .memoryStore = true});
        game::registerGame(*rt);
        ok = rt->start(scene, error);
    }
    ~GameScreen() {
        rt.reset();
        std::filesystem::remove_all(dir_);
    }
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // Takes the front of the pool onto the board at a cell (column 0 … 4 from the left, row
    // 0 … 6 from the top), showing a ladder step; empty when the pool has run dry.
    engine::ObjectRef place(int step, int column, int row) {
        auto& pool = OyunYonet::disardaBloklarList;
        if (pool.empty() || !OyunYonet::instance) return {};
        engine::ObjectRef ref = pool.front();
        pool.erase(pool.begin());
        engine::Object* b = ref.get();
        block_parts::dress(*b, step);
        b->setParent(OyunYonet::instance->oyunalani.get());
        b->localPosition = {-248.0f + 124.0f * column, 372.0f - 124.0f * row, 0};
        OyunYonet::oyundaBloklarList.push_back(ref);
        return ref;
    }

    std::unique_ptr<engine::Runtime> rt;
    bool ok = false;
    std::string error;

  private:
    std::filesystem::path dir_;
};

}  // namespace bench_support
