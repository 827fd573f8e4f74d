/*
 * Turns tags and numbers into ladder steps by linear search, and steps into list entries through
 * one bounds-checked read. The compound lookups chain the two: numberText(16000) finds step 13 and
 * returns "16k". A failed search passes kNoStep on to the read, which answers with the unknown
 * entry. The lists have to be built before any of this finds a value.
 */
#include "game/values/ladder.h"

#include <string>
#include <vector>

#include "engine/log.h"
#include "game/values/ladder_lists.h"

namespace ladder {
namespace {

// Lists that were never built are a different fault from a value that is not on the ladder;
// logging them apart tells a reader which one happened.
bool built(engine::Log* log) {
    // The tags stand for all four lists, which are built together.
    if (!lists().tags.empty()) return true;
    if (log) log->once("ladder.empty", "ladder: looked up before the ladder lists were built");
    return false;
}

template <typename T>
T entry(const std::vector<T>& list, int step, const T& fallback, engine::Log* log) {
    if (step >= 0 && static_cast<size_t>(step) < list.size()) return list[step];
    // kNoStep stays silent here because the search that produced it has already logged the cause;
    // a direct step such as 40 is logged.
    if (log && step != kNoStep)
        log->once("ladder.step", "ladder: step " + std::to_string(step) + " is outside the ladder");
    return fallback;
}

// One or two steps up from a tag; past the top it stays on the top step.
int stepUp(const std::string& tag, int by, engine::Log* log) {
    int step = stepOfTag(tag, log);
    if (step == kNoStep) return kNoStep;
    int last = static_cast<int>(lists().numbers.size()) - 1;
    // From "obl_512b", step 38, one up gives 39, the top; two up would give 40 and falls through
    // to the clamp.
    if (step + by <= last) return step + by;
    if (log)
        log->once("ladder.past-top",
                  "ladder: a merge from " + tag + " would pass the top step; it makes the top one");
    return last;
}

}  // namespace

int stepOfTag(const std::string& tag, engine::Log* log) {
    if (!built(log)) return kNoStep;
    const auto& tags = lists().tags;
    for (size_t i = 0; i < tags.size(); ++i)
        if (tags[i] == tag) return static_cast<int>(i);
    if (log) log->once("ladder.unknown-tag", "ladder: no step has the tag \"" + tag + "\"");
    return kNoStep;
}

int stepOfNumber(float number, engine::Log* log) {
    if (!built(log)) return kNoStep;
    const auto& numbers = lists().numbers;
    // Exact equality means 16000 finds step 13 while 16384, the true double of 8192, finds
    // nothing.
    for (size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] == number) return static_cast<int>(i);
    if (log)
        log->once("ladder.unknown-number",
                  "ladder: no step has the number " + std::to_string(number));
    return kNoStep;
}

std::string tagAt(int step, engine::Log* log) {
    return entry(lists().tags, step, std::string(), log);
}

float numberAt(int step, engine::Log* log) {
    return entry(lists().numbers, step, kUnknownNumber, log);
}

std::string textAt(int step, engine::Log* log) {
    return entry(lists().texts, step, std::string(), log);
}

engine::Color colorAt(int step, engine::Log* log) {
    return entry(lists().colours, step, kUnknownColor, log);
}

float tagNumber(const std::string& tag, engine::Log* log) {
    return numberAt(stepOfTag(tag, log), log);
}

float tagNumberUp1(const std::string& tag, engine::Log* log) {
    return numberAt(stepUp(tag, 1, log), log);
}

float tagNumberUp2(const std::string& tag, engine::Log* log) {
    return numberAt(stepUp(tag, 2, log), log);
}

std::string numberTag(float number, engine::Log* log) {
    return tagAt(stepOfNumber(number, log), log);
}

std::string numberText(float number, engine::Log* log) {
    return textAt(stepOfNumber(number, log), log);
}

engine::Color numberColor(float number, engine::Log* log) {
    return colorAt(stepOfNumber(number, log), log);
}

engine::Color paintColor(const engine::Color& stored) {
    return engine::Color{stored.r / 255.0f, stored.g / 255.0f, stored.b / 255.0f, 1.0f};
}

// An unknown number still paints: its white is stored as 255 like any ladder colour, so the
// division gives 1, 1, 1.
engine::Color numberPaintColor(float number, engine::Log* log) {
    return paintColor(numberColor(number, log));
}

}  // namespace ladder
