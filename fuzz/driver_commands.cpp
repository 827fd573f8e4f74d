// Feeds arbitrary lines to the headless driver's command parser over a running game: whatever
// comes in, every line gets one JSON answer, ok or a clear error, and the run goes on. A command
// that threw on input its checks let through answers "unchecked input": that is a find too.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "game/rewards/simulated_ads.h"
#include "support/game_process.h"

namespace {

using nlohmann::json;

void check(bool ok) {
    if (!ok) std::abort();
}

// One game for the whole run, as a long driver script would have: its state carries over.
struct Game : test_support::GameProcess {
    Game() {
        std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("upmerge-fuzz-driver-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        options.runtime = {.data = engine::DataFolder(dir), .memoryStore = true};
        options.driver = true;
        std::string error;
        check(start(game::firstScene(), error));
    }
    // The simulated ads, so the driver's ads command and the ad overlay are fuzzed too.
    void beforeStart() override { rewards::useSimulatedAds(*rt, engine::AdOutcome::Reward); }
};

// Commands handled over the whole run, printed when it ends (a figure for scripts/torture).
struct Count {
    long commands = 0;
    ~Count() { std::fprintf(stderr, "driver commands handled: %ld\n", commands); }
};

// Long runs of frames and snapshots (which write wherever they are told) are kept out; every
// other command runs as sent.
bool worthRunning(const std::string& line) {
    json cmd = json::parse(line, nullptr, false);
    if (!cmd.is_object()) return true;
    auto c = cmd.find("cmd");
    if (c == cmd.end() || !c->is_string()) return true;
    if (*c == "snapshot") return false;
    if (*c == "frames") {
        auto n = cmd.find("n");
        return n == cmd.end() || !n->is_number() || n->get<double>() <= 4;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game game;
    static Count count;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!worthRunning(line)) continue;
        const std::string answer = game.driver->handle(line);
        ++count.commands;
        if (answer.empty()) continue;
        json a = json::parse(answer, nullptr, false);
        check(a.is_object() && a.contains("ok") && a["ok"].is_boolean());
        if (!a["ok"].get<bool>()) {
            check(a.contains("error") && a["error"].is_string());
            // The driver's guard words it "<command>: unchecked input: …"; the same words inside
            // an answer that echoes what was sent (a path, a name) are no find.
            json cmd = json::parse(line, nullptr, false);
            auto c = cmd.is_object() ? cmd.find("cmd") : cmd.end();
            if (cmd.is_object() && c != cmd.end() && c->is_string()) {
                const std::string guard =
                    c->get<std::string>() + ": " + frontend::Driver::kUncheckedInput;
                check(a["error"].get<std::string>().rfind(guard, 0) != 0);
            }
        }
    }
    return 0;
}
