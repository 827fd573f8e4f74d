#pragma once
#include <string>

namespace engine {
class Object;
class Runtime;
}  // namespace engine

namespace game {

// The screen's music player "bgMusic": an object with its own audio source playing `clip`.
engine::Object& addMusicPlayer(engine::Runtime& rt, engine::Object& parent,
                               const std::string& clip);

}  // namespace game
