// The command line's definition: the one file that compiles the parser's headers.
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "engine/user_folder.h"
#include "game/game.h"
#include "sim/play_options.h"

namespace cli {

namespace {

// Two to five decimal digits, the whole of `text`.
bool sizeDigits(const std::string& text) {
    if (text.size() < 2 || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A seed as the command line takes it: decimal digits that fit in 64 bits. CLI11 alone would
// take "-1" as the largest seed and clamp a longer number to it, both without a word.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || text[0] < '0' || text[0] > '9' || ec != std::errc() || stop != end)
            return "a seed is a whole number from 0 to 18446744073709551615, not " + text;
        return {};
    },
    "0..18446744073709551615");

// Seconds of game time: a finite number above 0 (the time is counted in frames of an int, which
// the bots' own limit keeps in range).
const CLI::Validator kSeconds(
    [](std::string& text) -> std::string {
        double value = 0;
        const char* end = text.data() + text.size();
        auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || stop != end || !std::isfinite(value) || !(value > 0))
            return "the stall time is a number of seconds above 0, not " + text;
        return {};
    },
    "SECONDS > 0");

}  // namespace

bool parseScreenSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    std::string w = text.substr(0, x), h = text.substr(x + 1);
    if (!sizeDigits(w) || !sizeDigits(h)) return false;
    width = std::stoi(w);
    height = std::stoi(h);
    return true;
}

int parseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App app{"Upmerge: throw blocks up, merge equal neighbours."};
    app.set_version_flag("--version", std::string("upmerge ") + UPMERGE_VERSION);
    app.add_flag("--headless", out.headless, "Run without a window, driven by JSON lines on stdin");
    app.add_option("--script", out.script, "Read driver commands from this file (with --headless)")
        ->check(CLI::ExistingFile);
    app.add_option("--data-dir", out.dataDir,
                   "Folder for settings and the board file (default: $XDG_DATA_HOME/upmerge, "
                   "or ~/.local/share/upmerge)");
    app.add_option("--seed", out.seed, "Random seed (0: from the clock in the window, 1 headless)")
        ->check(kSeed);
    app.add_option("--scene", out.scene, "First scene");
    app.add_option("--screen", out.screen, "Headless view size WxH in pixels")
        ->default_str("720x1280");
    app.add_option("--font", out.font, "TrueType font for labels");
    app.add_option("--frames", out.frames, "Quit the window after N frames")
        ->check(CLI::PositiveNumber);
    app.add_option("--games", out.gamesOutcome,
                   "How a sign-in to the games service ends: ok or fail")
        ->check(CLI::IsMember({"ok", "fail"}))
        ->default_str("ok");
    app.add_option("--games-player", out.gamesPlayer,
                   "The games service's display name (default: the login name)");
    app.add_option("--games-server", out.gamesServer,
                   "The online leaderboard's server (http://HOST:PORT), remembered in the data "
                   "folder; \"local\" goes back to this machine's own");
    app.add_option("--ads", out.adsOutcome,
                   "How the simulated ads end: reward, close (before the reward), fail (to "
                   "show) or unfilled (never load)")
        ->check(CLI::IsMember({"reward", "close", "fail", "unfilled"}))
        ->default_str("reward");
    app.add_option("--snapshot-at", out.snapshot, "Save the window's frame N as a PNG: N FILE")
        ->expected(2);

    app.add_option("--record", out.recordFile,
                   "Record the game (seed, every input with its frame, frame times) to FILE");

    auto* replay = app.add_subcommand("replay", "Play a recording headless, print the final state");
    replay->add_option("FILE", out.replayFile, "The recording")->required();
    replay->add_flag("--check", out.replayCheck,
                     "Compare the state with the recorded one every 60 frames; name the first "
                     "frame that differs");

    auto* simulate = app.add_subcommand("sim", "Let bots play whole games headless; report");
    sim::SimCommand& simCommand = out.sim;
    std::string simBot = "greedy", simRevive = "never", simClaim = "plain", simSmash = "never";
    bool simPreview = false, simNoBar = false;
    simulate->add_option("--games", simCommand.run.games, "Games to play")
        ->check(CLI::Range(uint64_t{1}, uint64_t{100000000}));
    simulate
        ->add_option("--bot", simBot,
                     "random, greedy, lookahead, or monkey (random taps, keys and app "
                     "events, every frame checked)")
        ->check(CLI::IsMember({"random", "greedy", "lookahead", "monkey"}));
    simulate->add_option("--seed", simCommand.run.seed, "Seed of the first game (game i: +i)")
        ->check(kSeed);
    simulate->add_option("--jobs", simCommand.run.jobs, "Worker processes")
        ->check(CLI::Range(1, 256));
    simulate->add_option("--revive", simRevive, "never, or diamonds when the balance allows")
        ->check(CLI::IsMember({"never", "diamonds"}));
    simulate->add_option("--claim", simClaim, "The milestone button: plain or x3")
        ->check(CLI::IsMember({"plain", "x3"}));
    simulate->add_option("--smash", simSmash, "never, or rescue when every throw would end it")
        ->check(CLI::IsMember({"never", "rescue"}));
    simulate->add_flag("--preview", simPreview, "Buy the next-block preview when affordable");
    simulate
        ->add_option("--depth", simCommand.run.play.depth,
                     "lookahead: throws searched (the second only with the preview)")
        ->check(CLI::Range(1, 3));
    simulate
        ->add_option("--max-throws", simCommand.run.play.maxThrows,
                     "Stop a game at this many throws (capped)")
        ->check(CLI::PositiveNumber);
    simulate
        ->add_option("--stall", simCommand.run.play.stallSeconds,
                     "Seconds of game time without change before a game counts as stuck")
        ->check(kSeconds);
    simulate->add_option("--ignore", simCommand.run.play.ignore,
                         "A panel the bot never answers (makes a game stuck on purpose)");
    simulate->add_option("--out", simCommand.out,
                         "Write games.csv, diamonds.csv and report.html into this folder");
    simulate->add_option("--record", simCommand.record, "With --games 1: record the game");
    simulate->add_flag("--no-progress", simNoBar, "No progress bar on the terminal");

    app.add_flag("--reduced-motion", out.reducedMotion,
                 "No particles, glows or flashes (the settings switch, for this run)");
    // What --scene takes and where the game keeps its data, worked out only when asked for.
    app.footer([&out] {
        std::string text = "Scenes (--scene):\n";
        for (const auto& [name, what] : game::sceneList())
            text += "  " + name + std::string(name.size() < 13 ? 13 - name.size() : 1, ' ') + what +
                    "\n";
        text += "Data folder (settings and the board file): ";
        // Named, not made: asking for help moves and creates nothing.
        std::string folder = out.dataDir;
        if (folder.empty())
            folder = engine::userDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        text += folder.empty() ? std::string("none (") + engine::kNoUserDataFolder + ")" : folder;
        text +=
            "\nIn the window: drag or Left/Right/1-5 to aim, release or Space to throw; F1 for "
            "every key.";
        return text;
    });

    auto* save = app.add_subcommand("save", "Read or write a board file");
    save->require_subcommand(1);
    std::string dumpFile, writeFile;
    auto* dump = save->add_subcommand("dump", "Print a board file as JSON");
    dump->add_option("FILE", dumpFile, "The board file")->required();
    auto* write = save->add_subcommand("write", "Write a board file from JSON on stdin");
    write->add_option("FILE", writeFile, "The board file")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    if (*replay) {
        out.command = CommandLine::Command::Replay;
    } else if (*simulate) {
        out.command = CommandLine::Command::Sim;
        simCommand.run.play.bot = *sim::parseBot(simBot);
        simCommand.run.play.revive = *sim::parseRevive(simRevive);
        simCommand.run.play.claim = *sim::parseClaim(simClaim);
        simCommand.run.play.smash = *sim::parseSmash(simSmash);
        simCommand.run.play.buyPreview = simPreview;
        simCommand.progressBar = !simNoBar;
        if (!simCommand.record.empty() && simCommand.run.games != 1) {
            std::cerr << "upmerge: sim --record records one game: add --games 1\n";
            return 2;
        }
    } else if (*dump) {
        out.command = CommandLine::Command::SaveDump;
        out.saveFile = dumpFile;
    } else if (*write) {
        out.command = CommandLine::Command::SaveWrite;
        out.saveFile = writeFile;
    }
    return -1;
}

}  // namespace cli
