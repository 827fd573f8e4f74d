/*
 * Translates the bot options between their enum values and the words used for them, and turns the
 * stall time into a frame count. Each enum has one table that serves both directions: nameOf()
 * searches it by value and parse() by text, so a new enum value needs just one new row here.
 */
#include "sim/balance/play_options.h"

#include <limits>

namespace sim {

namespace {

template <typename T>
struct Named {
    T value;
    const char* name;
};

constexpr Named<BotKind> kBots[] = {{BotKind::Random, "random"},
                                    {BotKind::Greedy, "greedy"},
                                    {BotKind::Lookahead, "lookahead"},
                                    {BotKind::Monkey, "monkey"}};
constexpr Named<RevivePolicy> kRevives[] = {{RevivePolicy::Never, "never"},
                                            {RevivePolicy::Diamonds, "diamonds"}};
constexpr Named<ClaimPolicy> kClaims[] = {{ClaimPolicy::Plain, "plain"}, {ClaimPolicy::X3, "x3"}};
constexpr Named<SmashPolicy> kSmashes[] = {{SmashPolicy::Never, "never"},
                                           {SmashPolicy::Rescue, "rescue"}};

template <typename T, size_t N>
const char* nameOf(const Named<T> (&table)[N], T value) {
    for (const auto& row : table)
        if (row.value == value) return row.name;
    // A value without a row still gives a printable string, so callers never get a null pointer.
    return "?";
}

// The match is exact and case counts: "x3" gives ClaimPolicy::X3, while "X3" gives nullopt.
template <typename T, size_t N>
std::optional<T> parse(const Named<T> (&table)[N], const std::string& name) {
    for (const auto& row : table)
        if (name == row.name) return row.value;
    return std::nullopt;
}

}  // namespace

// The fraction is cut off: by default 30 s is divided by a float step slightly above 1/60, which
// gives just under 1800 and so 1799 frames.
int stallFrames(const PlayOptions& o) {
    const double frames = static_cast<double>(o.stallSeconds) / static_cast<double>(o.dt);
    if (!(frames >= 1)) return 1;  // NaN too
    // One below the top, so the count of still frames can pass it.
    constexpr int kMost = std::numeric_limits<int>::max() - 1;
    // The bound is tested before the cast, because converting a double too large for int is
    // undefined. A zero step gives infinity and ends here too.
    return frames >= static_cast<double>(kMost) ? kMost : static_cast<int>(frames);
}

const char* botName(BotKind k) {
    return nameOf(kBots, k);
}
const char* reviveName(RevivePolicy p) {
    return nameOf(kRevives, p);
}
const char* claimName(ClaimPolicy p) {
    return nameOf(kClaims, p);
}
const char* smashName(SmashPolicy p) {
    return nameOf(kSmashes, p);
}
std::optional<BotKind> parseBot(const std::string& name) {
    return parse(kBots, name);
}
std::optional<RevivePolicy> parseRevive(const std::string& name) {
    return parse(kRevives, name);
}
std::optional<ClaimPolicy> parseClaim(const std::string& name) {
    return parse(kClaims, name);
}
std::optional<SmashPolicy> parseSmash(const std::string& name) {
    return parse(kSmashes, name);
}

}  // namespace sim
