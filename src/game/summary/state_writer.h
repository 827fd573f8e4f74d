#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/summary/json_text.h"

namespace game {

// The driver's state as text: its top-level fields written in any order, by whichever part knows
// them, then put together in name order (as a JSON object keeps its keys). It can be asked for
// some fields only; the others are then neither built nor written. Kept between answers, it keeps
// its buffers.
class StateWriter {
  public:
    StateWriter() : text_(scratch_) {}
    StateWriter(const StateWriter&) = delete;
    StateWriter& operator=(const StateWriter&) = delete;

    // Starts an answer with every field, or with only those named.
    void start();
    void start(std::vector<std::string> fields);
    bool wants(std::string_view field) const;
    // Starts the top-level field `name` and returns where its value goes; null when the answer
    // does not want it. A field written twice keeps its last value.
    JsonText* field(std::string_view name);
    // Every top-level field of `state` (an object), as it stands.
    void fields(const nlohmann::json& state);
    // The state object, fields in name order, after what `out` holds.
    void finish(std::string& out);

  private:
    struct Piece {
        std::string name;
        std::size_t begin;
        std::size_t end;
    };
    void close();

    std::string scratch_;  // the fields' values one after another, and room for more
    JsonText text_;
    std::vector<Piece> pieces_;
    std::vector<std::size_t> order_;   // the pieces in name order, kept for its room
    std::vector<std::string> wanted_;  // empty: all
    bool all_ = true;
};

}  // namespace game
