#pragma once
#include <string>

namespace engine {
class Runtime;
}

namespace frontend {

// Renders the runtime's current scene with the software painter (no display needed) and saves
// it as a PNG. Returns false with a one-line reason on failure.
bool saveSnapshot(engine::Runtime& runtime, const std::string& path, std::string& error);

}  // namespace frontend
