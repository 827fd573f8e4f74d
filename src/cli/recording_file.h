#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Runtime;
}
namespace sim {
class Recorder;
}

namespace cli {

// --record FILE: the file is opened before the game starts, so a bad path is told at once. The
// recording outlives the runtime it listens to.
class RecordingFile {
  public:
    RecordingFile();
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // Empty when recording (or not asked to), else the message.
    std::string open(const std::string& file);
    // Null when not recording.
    sim::Recorder* recorder() const { return recorder_.get(); }
    // The services' wall clock, each reading recorded when recording; `clock` itself otherwise.
    std::function<int64_t()> clock(std::function<int64_t()> clock);
    // Listens to `rt` from its start on; nothing when not recording.
    void attach(engine::Runtime& rt);
    // After the game: writes what is left and closes the file. Empty when every line reached it
    // (or nothing was recorded), else what went wrong; it was told on stderr when it happened.
    std::string finish();

  private:
    std::string file_;
    std::ofstream out_;
    std::unique_ptr<sim::Recorder> recorder_;
};

}  // namespace cli
