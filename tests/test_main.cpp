#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

// Tests never open a display or an audio device: SDL's dummy drivers stand in. Set here rather
// than through ctest's environment, which CMake 3.25 only applies one variable of.
class HeadlessEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    }
};

// Restart test: the snapshot of a brand-new process on a data folder (tests/game/restart_test.cpp).
int writeFreshProcessSnapshot(const char* folder, const char* out);

int main(int argc, char** argv) {
    if (const char* dir = std::getenv("UPMERGE_FRESH_SNAPSHOT_DIR")) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const char* out = std::getenv("UPMERGE_FRESH_SNAPSHOT_OUT");
        return out ? writeFreshProcessSnapshot(dir, out) : 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);
    return RUN_ALL_TESTS();
}
