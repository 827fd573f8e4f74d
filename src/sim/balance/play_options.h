#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class BotKind { Random, Greedy, Lookahead, Monkey };
enum class RevivePolicy { Never, Diamonds };
enum class ClaimPolicy { Plain, X3 };
enum class SmashPolicy { Never, Rescue };

// How the bots play a game. Every game of a run plays by the same options; only the seed
// differs from game to game.
struct PlayOptions {
    BotKind bot = BotKind::Greedy;
    RevivePolicy revive = RevivePolicy::Never;  // diamonds: revive whenever the balance allows
    ClaimPolicy claim = ClaimPolicy::Plain;     // x3: the milestone's "Claim x3" button
    SmashPolicy smash = SmashPolicy::Never;     // rescue: smash when every throw would end it
    bool buyPreview = false;                    // buy the next-block preview when affordable
    float dt = 1.0f / 60.0f;                    // the fixed frame step
    int maxThrows = 100000;                     // a game this long stops as "capped"
    float stallSeconds = 30;  // game time without any change before a game counts as stuck
    int depth = 2;            // lookahead: throws searched (the second only with the preview)
    // Panels the bot never answers: a way to make a game stop advancing on purpose.
    std::vector<std::string> ignore;
    // Asked between frames; true ends the game there as "interrupted" (a signal came).
    std::function<bool()> stop;
};

// The stall time in frames of `dt`: at least one, and at most what an int counts, whatever the
// seconds (a year of game time is as good as for ever).
int stallFrames(const PlayOptions& o);

const char* botName(BotKind k);
const char* reviveName(RevivePolicy p);
const char* claimName(ClaimPolicy p);
const char* smashName(SmashPolicy p);
std::optional<BotKind> parseBot(const std::string& name);
std::optional<RevivePolicy> parseRevive(const std::string& name);
std::optional<ClaimPolicy> parseClaim(const std::string& name);
std::optional<SmashPolicy> parseSmash(const std::string& name);

}  // namespace sim
