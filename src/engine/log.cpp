#include "engine/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Log::info(const std::string& line) {
    // Bounded so a script that never drains the log cannot grow memory without end.
    if (pending_.size() >= 10000) pending_.erase(pending_.begin());
    pending_.push_back(line);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::once(const std::string& key, const std::string& line) {
    if (std::find(onceKeys_.begin(), onceKeys_.end(), key) != onceKeys_.end()) return;
    onceKeys_.push_back(key);
    info(line);
}

std::vector<std::string> Log::drain() {
    std::vector<std::string> out;
    out.swap(pending_);
    return out;
}

}  // namespace engine
