#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "game/summary/scene_index.h"
#include "game/summary/state_writer.h"

namespace engine {
class Runtime;
}

namespace frontend {

// The JSON-lines driver: one command a line in, one answer a line out. It never throws on a bad
// line; failed expects (and failed commands) make run() return non-zero at the end.
class Driver {
  public:
    // A longer line is refused whole.
    static constexpr std::size_t kMaxLineBytes = 1024 * 1024;
    // In the answer of a command that met input its checks let through.
    static constexpr const char* kUncheckedInput = "unchecked input";

    // Answers one command object; the command's name is already checked.
    using Handler = std::function<nlohmann::json(const nlohmann::json& cmd)>;

    Driver(engine::Runtime& runtime, std::string firstScene);
    // Adds a command by name. Returns false, and keeps the command there, when the name is taken.
    // Commands other than "restart" answer an error while the game is not running.
    bool addCommand(const std::string& name, Handler handler);
    // Handles one line and returns the answer (empty for a blank line).
    std::string handle(const std::string& line);
    nlohmann::json command(const nlohmann::json& cmd);
    int run(std::istream& in, std::ostream& out, std::ostream& err);
    int failures() const { return failures_; }
    // Hears every command that succeeded, after it ran (a recorder keeps those that change the
    // game other than through its input).
    using Listener = std::function<void(const nlohmann::json& cmd)>;
    void setCommandListener(Listener listener) { listener_ = std::move(listener); }
    // Asked between frames and between lines: true ends the run there, with no further frame
    // of the command under way and no further line read (a signal came).
    void setStopRequest(std::function<bool()> stop) { stop_ = std::move(stop); }
    bool stopRequested() const { return stop_ && stop_(); }

  private:
    nlohmann::json frames(const nlohmann::json& cmd);
    nlohmann::json wayForward(const nlohmann::json& cmd);
    nlohmann::json pointer(const nlohmann::json& cmd, const std::string& kind);
    nlohmann::json tap(const nlohmann::json& cmd);
    nlohmann::json key(const nlohmann::json& cmd);
    nlohmann::json app(const nlohmann::json& cmd);
    nlohmann::json restart();
    nlohmann::json state(const nlohmann::json& cmd);
    const nlohmann::json& lastState();
    nlohmann::json object(const nlohmann::json& cmd);
    nlohmann::json prefs();
    nlohmann::json snapshot(const nlohmann::json& cmd);
    nlohmann::json expect(const nlohmann::json& cmd);
    void step(float dt);

    std::map<std::string, Handler> commands_;
    Listener listener_;
    std::function<bool()> stop_;

    engine::Runtime& rt_;
    std::string firstScene_;
    // The state: what it reports is found once a scene (the index), its text written into kept
    // buffers, and the last answer kept as text, read as JSON only when an expect asks.
    game::SceneIndex index_;
    game::StateWriter writer_;
    std::string lastStateText_;
    nlohmann::json lastState_;
    bool lastStateRead_ = false;
    bool haveState_ = false;
    // While handle() runs a command: a state answer is spliced in as text, not built as JSON.
    bool answerAsText_ = false;
    bool stateAnswered_ = false;
    bool releaseAfterNextFrame_ = false;
    int failures_ = 0;
    int line_ = 0;
};

// Error answer helper shared by the driver's commands.
nlohmann::json driverError(const std::string& message);

}  // namespace frontend
