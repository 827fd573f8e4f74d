#pragma once
#include <array>
#include <string_view>

namespace game {

// Every clip the game plays, with its length in seconds. The window synthesizes each of them at
// start-up; the runtime uses the lengths to tell when a one-shot has finished playing.
struct SoundClip {
    std::string_view name;
    float seconds;
    bool music;
};

inline constexpr std::array<SoundClip, 11> kSoundClips{{
    {"tikses", 0.09f, false},
    {"mergeSes", 0.28f, false},
    {"congratsSes", 0.9f, false},
    {"levelupSes", 1.2f, false},
    {"newBlockSes", 0.6f, false},
    {"noDiamondSes", 0.35f, false},
    {"patlatSes", 0.4f, false},
    {"gameOverSound", 1.4f, false},
    {"musicMain", 16.0f, true},
    {"musicGame", 16.0f, true},
    {"musicTutorial", 16.0f, true},
}};

}  // namespace game
