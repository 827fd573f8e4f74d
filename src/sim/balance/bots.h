#pragma once
#include <cstdint>
#include <memory>

#include "sim/balance/board_view.h"
#include "sim/balance/play_options.h"

namespace sim {

class Session;

// A player: it picks the column for each throw. Everything else a game asks of the player
// (panels, revives, smashes) is the same for every bot and lies with the game loop.
class Bot {
  public:
    virtual ~Bot() = default;
    // A column (0 … 4) with room for the current block; the view has room in at least one.
    virtual int column(Session& session, const BoardView& view) = 0;
};

// The bot of a kind. Each game's bot draws its own chances from the game's seed, apart from the
// game's random source, so a bot never changes what the game draws.
std::unique_ptr<Bot> makeBot(BotKind kind, uint64_t seed, const PlayOptions& options);

// The greedy bot's judgement of a throw into `column`, from the board alone: merges now count
// most, then keeping each column's values falling towards its end. Far below every other
// throw when it would end the game.
double greedyValue(const BoardView& view, int column);
// A throw into the column ends the game at once: it lands in the lowest row and nothing above
// it takes it up.
bool endsTheGame(const BoardView& view, int column);
// When every throw ends the game: the column whose lowest block a smash should take, so the
// next throw lands safely where it merges most; -1 when the board has no block.
int rescueColumn(const BoardView& view);

}  // namespace sim
