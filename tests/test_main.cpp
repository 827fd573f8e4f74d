#include <SDL.h>
#include <gtest/gtest.h>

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

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);
    return RUN_ALL_TESTS();
}
