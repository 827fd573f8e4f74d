#include "sim/balance/bots.h"

#include <random>
#include <vector>

namespace sim {

namespace {

// Any column with room, each as likely as the next.
class RandomBot : public Bot {
  public:
    explicit RandomBot(uint64_t seed) : gen_(seed) {}
    int column(Session&, const BoardView& v) override {
        std::vector<int> open;
        for (int c = 0; c < BoardView::kColumns; ++c)
            if (v.room(c)) open.push_back(c);
        if (open.empty()) return 0;
        std::uniform_int_distribution<size_t> pick(0, open.size() - 1);
        return open[pick(gen_)];
    }

  private:
    std::mt19937_64 gen_;
};

// Greedy: the best throw now, by greedyValue; ties go to the leftmost column.
class GreedyBot : public Bot {
  public:
    int column(Session&, const BoardView& v) override {
        int best = -1;
        double bestValue = 0;
        for (int c = 0; c < BoardView::kColumns; ++c) {
            if (!v.room(c)) continue;
            double value = greedyValue(v, c);
            if (best < 0 || value > bestValue) {
                best = c;
                bestValue = value;
            }
        }
        return best < 0 ? 0 : best;
    }
};

}  // namespace

bool endsTheGame(const BoardView& v, int c) {
    const int row = v.landing[c];
    return row == BoardView::kRows - 1 && v.at(c, row - 1) != v.current;
}

double greedyValue(const BoardView& v, int c) {
    const int row = v.landing[c], s = v.current;
    if (!v.room(c)) return -2e9;
    if (endsTheGame(v, c)) return -1e9;
    const int up = v.at(c, row - 1), left = v.at(c - 1, row), right = v.at(c + 1, row);
    const int merges = (up == s) + (left == s) + (right == s);
    if (merges > 0) {
        // Two or three neighbours make two steps; bigger merges are worth more.
        const int made = s + (merges == 1 ? 1 : 2);
        return 1000 + 200 * merges + 10 * made - row;
    }
    double value = -10.0 * row;
    if (up != BoardView::kEmpty) {
        if (up == s + 1)
            value += 30;  // under its double: the next equal block chains upwards
        else if (up < s)
            value -= 25.0 * (s - up);  // a bigger block under a smaller one blocks the column
        else
            value -= 5.0 * (up - s - 1);
    }
    if (left == s + 1) value += 10;
    if (right == s + 1) value += 10;
    return value;
}

int rescueColumn(const BoardView& v) {
    int best = -1;
    double bestValue = 0;
    for (int c = 0; c < BoardView::kColumns; ++c) {
        if (v.landing[c] == 0) continue;
        BoardView after = v;
        after.landing[c] -= 1;
        after.cell[c][after.landing[c]] = BoardView::kEmpty;
        double value = greedyValue(after, c);
        if (best < 0 || value > bestValue) {
            best = c;
            bestValue = value;
        }
    }
    return best;
}

std::unique_ptr<Bot> makeLookaheadBot(const PlayOptions& options);

std::unique_ptr<Bot> makeBot(BotKind kind, uint64_t seed, const PlayOptions& options) {
    switch (kind) {
        case BotKind::Random:
            // Apart from the game's own stream, which starts from the same seed.
            return std::make_unique<RandomBot>(seed ^ 0x9e3779b97f4a7c15ull);
        case BotKind::Greedy:
            return std::make_unique<GreedyBot>();
        case BotKind::Lookahead:
            return makeLookaheadBot(options);
        case BotKind::Monkey:  // plays on its own (monkey.h), never through a column choice
            break;
    }
    return std::make_unique<GreedyBot>();
}

}  // namespace sim
