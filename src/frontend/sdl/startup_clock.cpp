#include "frontend/sdl/startup_clock.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#ifdef __linux__
#include <unistd.h>
#endif

namespace frontend {

double msSinceProcessStart() {
#ifdef __linux__
    std::ifstream stat("/proc/self/stat"), uptime("/proc/uptime");
    std::string line;
    double up = 0;
    if (!std::getline(stat, line) || !(uptime >> up)) return -1;
    // Field 22 is the start time in clock ticks after boot; the command name (field 2) may hold
    // spaces, so count from its closing parenthesis.
    size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long ticks = 0;
    if (!(rest >> ticks)) return -1;
    long hz = sysconf(_SC_CLK_TCK);
    if (hz <= 0) return -1;
    return up * 1000 - static_cast<double>(ticks) * 1000 / hz;
#else
    return -1;
#endif
}

std::string firstFrameLine() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "window: first frame presented at unix ms %lld, %.0f ms after start", ms,
                  msSinceProcessStart());
    return buf;
}

}  // namespace frontend
