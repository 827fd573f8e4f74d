#pragma once
#include <string>
#include <vector>

namespace engine {

// The debug log. Lines are kept until the driver drains them, and echoed to stderr when asked,
// so a headless run and a window run see the same messages.
class Log {
  public:
    void info(const std::string& line);
    // Logs a line only the first time this key is seen: for faults that could repeat every frame.
    void once(const std::string& key, const std::string& line);
    std::vector<std::string> drain();
    const std::vector<std::string>& pending() const { return pending_; }
    void setEcho(bool echo) { echo_ = echo; }
    void clearOnceKeys() { onceKeys_.clear(); }

  private:
    std::vector<std::string> pending_;
    std::vector<std::string> onceKeys_;
    bool echo_ = false;
};

}  // namespace engine
