#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace sim {

struct Milestone {
    float value = 0;  // the new highest block
    int throws = 0;   // thrown before it opened
};

// What one simulated game came to: a row of games.csv, and its diamond balance over the game.
struct GameResult {
    uint64_t game = 0;  // the game's number in the run, from 0
    uint64_t seed = 0;  // plays the same game again, alone
    std::string bot, revive, claim, smash;
    bool preview = false;  // the bot buys the preview
    int throws = 0;
    float score = 0;
    float highest = 0;  // the highest block of the game
    std::vector<Milestone> milestones;
    float diamondsStart = 0, diamondsEarned = 0, diamondsSpent = 0, diamondsEnd = 0;
    int revives = 0, smashes = 0, previews = 0;
    int actions = 0, appEvents = 0;  // the monkey's actions, and the app events among them
    double seconds = 0;              // game time, as the game's clock counts it
    uint64_t frames = 0;
    // "over" (the game ended), "capped" (stopped at the throw limit), "stuck" (it stopped
    // advancing; `detail` says what the screen showed) or "broken" (the monkey's game did what
    // a game must never do; `detail` says what).
    std::string end;
    std::string detail;
    // The balance at the start and after every change, with the throws made by then.
    std::vector<std::pair<int, float>> diamonds;

    // Whole and exact, for a worker to hand a result to its parent.
    nlohmann::json toJson() const;
    static bool fromJson(const nlohmann::json& j, GameResult& out);
};

namespace csv {

// games.csv: the header line and one row a game. Numbers are written the same way everywhere,
// so equal runs give equal files byte for byte.
std::string gamesHeader();
std::string gameRow(const GameResult& r);
// diamonds.csv: game, seed, throws, balance: one row a change of the balance.
std::string diamondsHeader();
std::string diamondRows(const GameResult& r);

// Splits one line of a CSV file into its fields (quoted fields may hold commas and quotes).
std::vector<std::string> split(const std::string& line);
// Reads a games.csv row back; false when the row does not fit the header.
bool parseGameRow(const std::vector<std::string>& header, const std::vector<std::string>& fields,
                  GameResult& out);

}  // namespace csv

}  // namespace sim
