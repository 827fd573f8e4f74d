#include "frontend/sdl/snapshot.h"

namespace frontend {

bool saveSnapshot(engine::Runtime&, const std::string&, std::string& error) {
    error = "snapshot: the painter is not built yet";
    return false;
}

}  // namespace frontend
