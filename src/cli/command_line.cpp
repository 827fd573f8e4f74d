// The command line's definition: the one file that compiles the parser's headers.
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "engine/user_folder.h"
#include "game/game.h"
#include "sim/balance/play_options.h"

namespace cli {

namespace {

// Two to five decimal digits, the whole of `text`.
bool sizeDigits(const std::string& text) {
    // Five digits at most keep std::stoi in parseScreenSize far inside an int: the largest side is
    // 99999.
    if (text.size() < 2 || text.size() > 5) return false;
    // std::stoi alone would also take " 72", "+72" or "72px"; testing each character leaves plain
    // digits only.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A seed as the command line takes it: decimal digits that fit in 64 bits. CLI11 alone would
// take "-1" as the largest seed and clamp a longer number to it, both without a word.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        uint64_t value = 0;
        // from_chars takes no minus sign for an unsigned type and reports overflow instead of
        // clamping. "12x" reads as 12 but stops at the x, so the comparison of `stop` with `end`
        // refuses it; 20 digits starting with a 2 fail through `ec`.
        const char* end = text.data() + text.size();
        auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || text[0] < '0' || text[0] > '9' || ec != std::errc() || stop != end)
            return "a seed is a whole number from 0 to 18446744073709551615, not " + text;
        // To CLI11 an empty string from a validator means the value is accepted; any other text is
        // the error message.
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
        // from_chars reads "inf" and "nan" as numbers, hence the isfinite test. "1.5" and "1e3"
        // pass, while "0", "-2" and "5s" are refused.
        if (ec != std::errc() || stop != end || !std::isfinite(value) || !(value > 0))
            return "the stall time is a number of seconds above 0, not " + text;
        return {};
    },
    "SECONDS > 0");

}  // namespace

// Splits at the first x, so "720x1280" gives 720 and 1280, while "720x1280x2" leaves "1280x2" as
// the height and fails. `width` and `height` are written only once both halves have passed, so a
// false result leaves the caller's values alone.
bool parseScreenSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    std::string w = text.substr(0, x), h = text.substr(x + 1);
    if (!sizeDigits(w) || !sizeDigits(h)) return false;
    width = std::stoi(w);
    height = std::stoi(h);
    return true;
}

namespace {

// The options of a game played here: the window's, the headless run's and the services' settings.
void addGameOptions(CLI::App& app, CommandLine& out) {
    // The options below are bound to fields of `out` by reference. CLI11 writes a field when its
    // option is given, so an absent one keeps the default set in CommandLine.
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
    // default_str only changes the help text; the value used without the option is the one in
    // CommandLine, so the two must be changed together. The text is not checked here: "big" gets
    // through the parse, and parseScreenSize is what refuses it.
    app.add_option("--screen", out.screen, "Headless view size WxH in pixels")
        ->default_str("720x1280");
    app.add_option("--font", out.font, "TrueType font for labels");
    // Zero and negative numbers are refused, so the -1 in `frames` can only mean that the option
    // was absent.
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
    // Takes two values, so the vector ends up empty or with two entries. Both stay text: nothing
    // here checks that the first is a number.
    app.add_option("--snapshot-at", out.snapshot, "Save the window's frame N as a PNG: N FILE")
        ->expected(2);

    app.add_option("--record", out.recordFile,
                   "Record the game (seed, every input with its frame, frame times) to FILE");
}

// The subcommand belongs to `app`; the pointer is handed back so that parseCommandLine can ask
// after the parse whether it was used.
CLI::App* addReplay(CLI::App& app, CommandLine& out) {
    auto* replay = app.add_subcommand("replay", "Play a recording headless, print the final state");
    replay->add_option("FILE", out.replayFile, "The recording")->required();
    replay->add_flag("--check", out.replayCheck,
                     "Compare the state with the recorded one every 60 frames; name the first "
                     "frame that differs");
    return replay;
}

// The sim's choices as the command line names them, turned into the run's once parsed.
struct SimChoices {
    // These defaults skip the IsMember checks, which see only what was typed. Each must be a name
    // its sim::parse function knows, as takeSimChoices uses the results untested.
    std::string bot = "greedy", revive = "never", claim = "plain", smash = "never";
    bool preview = false, noBar = false;
};

// Numbers and file names go straight into `sim`, named choices into `choices` as text, so both
// must stay alive until the parse is over. Some names also exist on the main command with their
// own fields: in `upmerge --seed 5 sim --seed 9` the 5 goes to CommandLine::seed and the 9 to
// sim.run.seed, and --games is an outcome there but a count here.
CLI::App* addSim(CLI::App& app, sim::SimCommand& sim, SimChoices& choices) {
    auto* simulate = app.add_subcommand("sim", "Let bots play whole games headless; report");
    simulate->add_option("--games", sim.run.games, "Games to play")
        ->check(CLI::Range(uint64_t{1}, uint64_t{100000000}));
    simulate
        ->add_option("--bot", choices.bot,
                     "random, greedy, lookahead, or monkey (random taps, keys and app "
                     "events, every frame checked)")
        ->check(CLI::IsMember({"random", "greedy", "lookahead", "monkey"}));
    simulate->add_option("--seed", sim.run.seed, "Seed of the first game (game i: +i)")
        ->check(kSeed);
    simulate->add_option("--jobs", sim.run.jobs, "Worker processes")->check(CLI::Range(1, 256));
    simulate->add_option("--revive", choices.revive, "never, or diamonds when the balance allows")
        ->check(CLI::IsMember({"never", "diamonds"}));
    simulate->add_option("--claim", choices.claim, "The milestone button: plain or x3")
        ->check(CLI::IsMember({"plain", "x3"}));
    simulate->add_option("--smash", choices.smash, "never, or rescue when every throw would end it")
        ->check(CLI::IsMember({"never", "rescue"}));
    simulate->add_flag("--preview", choices.preview, "Buy the next-block preview when affordable");
    simulate
        ->add_option("--depth", sim.run.play.depth,
                     "lookahead: throws searched (the second only with the preview)")
        ->check(CLI::Range(1, 3));
    simulate
        ->add_option("--max-throws", sim.run.play.maxThrows,
                     "Stop a game at this many throws (capped)")
        ->check(CLI::PositiveNumber);
    simulate
        ->add_option("--stall", sim.run.play.stallSeconds,
                     "Seconds of game time without change before a game counts as stuck")
        ->check(kSeconds);
    simulate->add_option("--ignore", sim.run.play.ignore,
                         "A panel the bot never answers (makes a game stuck on purpose)");
    simulate->add_option("--out", sim.out,
                         "Write games.csv, diamonds.csv and report.html into this folder");
    simulate->add_option("--record", sim.record, "With --games 1: record the game");
    simulate->add_flag("--no-progress", choices.noBar, "No progress bar on the terminal");
    return simulate;
}

// The parsed choices into the run; false, said on the standard error, when they do not go together.
bool takeSimChoices(const SimChoices& choices, sim::SimCommand& sim) {
    // The parse results are dereferenced without a test, which relies on the IsMember lists in
    // addSim. A name added to one of those lists must be known to the matching sim::parse function
    // too.
    sim.run.play.bot = *sim::parseBot(choices.bot);
    sim.run.play.revive = *sim::parseRevive(choices.revive);
    sim.run.play.claim = *sim::parseClaim(choices.claim);
    sim.run.play.smash = *sim::parseSmash(choices.smash);
    sim.run.play.buyPreview = choices.preview;
    sim.progressBar = !choices.noBar;
    // This joins two options, so it has to wait until both are parsed; a validator sees one value
    // at a time.
    if (!sim.record.empty() && sim.run.games != 1) {
        std::cerr << "upmerge: sim --record records one game: add --games 1\n";
        return false;
    }
    return true;
}

// What --scene takes and where the game keeps its data, worked out only when asked for.
void addFooter(CLI::App& app, const CommandLine& out) {
    // The lambda runs when the help is printed, not here. It holds `out` by reference to see the
    // data folder as it stands then, so `out` must outlive `app`.
    app.footer([&out] {
        std::string text = "Scenes (--scene):\n";
        // Pads names to 13 characters to line up the descriptions: a name of 4 gets 9 spaces, one
        // of 13 or more gets a single space. The size test also keeps the unsigned subtraction
        // from wrapping.
        for (const auto& [name, what] : game::sceneList())
            text += "  " + name + std::string(name.size() < 13 ? 13 - name.size() : 1, ' ') + what +
                    "\n";
        text += "Data folder (settings and the board file): ";
        // Named, not made: asking for help moves and creates nothing.
        std::string folder = out.dataDir;
        // A --data-dir wins over the environment, which is looked at only without one.
        if (folder.empty())
            folder = engine::userDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        // An empty folder here means none could be worked out, so the reason is shown in its
        // place.
        text += folder.empty() ? std::string("none (") + engine::kNoUserDataFolder + ")" : folder;
        text +=
            "\nIn the window: drag or Left/Right/1-5 to aim, release or Space to throw; F1 for "
            "every key.";
        return text;
    });
}

// The options write into the two strings by reference, so this object has to stay where it is,
// uncopied, until the parse is done. The pointers are null until addSave fills them, and `app`
// owns what they point to.
struct SaveCommands {
    CLI::App* dump = nullptr;
    CLI::App* write = nullptr;
    std::string dumpFile, writeFile;
};

void addSave(CLI::App& app, SaveCommands& save) {
    auto* command = app.add_subcommand("save", "Read or write a board file");
    // A bare `upmerge save` is a parse error, so parseCommandLine needs to test only dump and
    // write.
    command->require_subcommand(1);
    save.dump = command->add_subcommand("dump", "Print a board file as JSON");
    save.dump->add_option("FILE", save.dumpFile, "The board file")->required();
    save.write = command->add_subcommand("write", "Write a board file from JSON on stdin");
    save.write->add_option("FILE", save.writeFile, "The board file")->required();
}

}  // namespace

int parseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App app{"Upmerge: throw blocks up, merge equal neighbours."};
    addGameOptions(app, out);
    CLI::App* replay = addReplay(app, out);
    // Holds the policy names until takeSimChoices turns them into values. Like `save` below, it is
    // declared at this level because app.parse writes into it after the function that registered
    // the options has returned.
    SimChoices simChoices;
    CLI::App* simulate = addSim(app, out.sim, simChoices);
    app.add_flag("--reduced-motion", out.reducedMotion,
                 "No particles, glows or flashes (the settings switch, for this run)");
    addFooter(app, out);
    SaveCommands save;
    addSave(app, save);

    try {
        // Help and version requests arrive as ParseError as well: app.exit prints their text and
        // returns 0, or prints the error and returns its nonzero code.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    // A subcommand converts to true once it was seen on the command line. With none of them
    // `command` keeps its default, Play.
    if (*replay) {
        out.command = CommandLine::Command::Replay;
    } else if (*simulate) {
        out.command = CommandLine::Command::Sim;
        if (!takeSimChoices(simChoices, out.sim)) return 2;
    } else if (*save.dump) {
        out.command = CommandLine::Command::SaveDump;
        out.saveFile = save.dumpFile;
    } else if (*save.write) {
        out.command = CommandLine::Command::SaveWrite;
        out.saveFile = save.writeFile;
    }
    return -1;
}

}  // namespace cli
