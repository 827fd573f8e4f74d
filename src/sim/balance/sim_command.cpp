/*
 * Plays simulated games and turns their results into a printed summary, two CSV files and a
 * report. The command makes its output folder first, then plays either one recorded game in this
 * process or the whole batch through the worker processes, and both ways leave their results in
 * one vector. A caught stop signal ends the command before the summary and the files. Otherwise
 * the totals are gathered in a single pass over the results, which also names each stuck or broken
 * game with a command line to play it again.
 */
#include "sim/balance/sim_command.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/stop_signals.h"
#include "sim/balance/play.h"
#include "sim/balance/progress_bar.h"
#include "sim/balance/report.h"
#include "sim/balance/session.h"
#include "sim/replay/recorder.h"
#include "sim/scratch_folder.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

bool writeFile(const fs::path& path, const std::string& text, std::string& error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    // Closing flushes what the stream still buffers, so the check below also sees a write that
    // fails late. A failed open leaves the same fail state and needs no check of its own.
    f.close();
    if (!f) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the mean of the
// middle two: 1, 3, 5, 9 gives (3 + 5) / 2 = 4.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One game, in this process, with its recording.
// `error`: the file could not be made; `lost`: lines of it could not be written.
GameResult recordOne(const SimCommand& c, const std::string& version, std::string& error,
                     std::string& lost) {
    std::ofstream file(c.record, std::ios::trunc);
    if (!file) {
        error = "cannot write the recording " + c.record;
        return {};
    }
    GameResult r;
    {
        // The block destroys the recorder before `file` is closed, so the stream is still open for
        // anything it writes at its end.
        Recorder recorder(file, version);
        recorder.onFailure([&c, &lost](const std::string& what) {
            lost = "the recording " + c.record + " is incomplete: " + what;
        });
        // Number 0 with the unshifted seed matches the first game of a batch, where game n gets
        // seed + n. No callback for throws is passed.
        r = playGame(0, c.run.seed, c.run.play, nullptr, &recorder);
    }
    file.close();
    // A message from the recorder says more than this one, so it is kept.
    if (!file && lost.empty()) lost = "the recording " + c.record + " could not be written";
    return r;
}

// The command line that plays one game of the run again, alone.
std::string aloneCommand(const GameResult& r, const PlayOptions& o) {
    // The result's seed already includes the game number, so game 7 of a run seeded 100 is
    // replayed as game 0 with seed 107. Options at their plain value are left out.
    std::string s = "upmerge sim --games 1 --seed " + std::to_string(r.seed) + " --bot " + r.bot;
    if (o.revive != RevivePolicy::Never) s += std::string(" --revive ") + reviveName(o.revive);
    if (o.claim != ClaimPolicy::Plain) s += std::string(" --claim ") + claimName(o.claim);
    if (o.smash != SmashPolicy::Never) s += std::string(" --smash ") + smashName(o.smash);
    if (o.buyPreview) s += " --preview";
    // Comparing with a default-made PlayOptions keeps these tests right when a default changes.
    const PlayOptions plain;
    if (o.bot == BotKind::Lookahead && o.depth != plain.depth)
        s += " --depth " + std::to_string(o.depth);
    if (o.maxThrows != plain.maxThrows) s += " --max-throws " + std::to_string(o.maxThrows);
    if (o.stallSeconds != plain.stallSeconds) {
        char stall[32];
        // %g writes 30 as "30" and 2.5 as "2.5", where to_string would add a tail of zeros.
        std::snprintf(stall, sizeof stall, " --stall %g", static_cast<double>(o.stallSeconds));
        s += stall;
    }
    for (const std::string& panel : o.ignore) s += " --ignore " + panel;
    return s;
}

}  // namespace

bool writeCsv(const std::string& folder, const std::vector<GameResult>& results,
              std::string& error) {
    std::string games = csv::gamesHeader() + "\n", diamonds = csv::diamondsHeader() + "\n";
    for (const GameResult& r : results) {
        games += csv::gameRow(r) + "\n";
        diamonds += csv::diamondRows(r);
    }
    // When games.csv fails, diamonds.csv is not tried, and `error` names the file that failed.
    return writeFile(fs::path(folder) / "games.csv", games, error) &&
           writeFile(fs::path(folder) / "diamonds.csv", diamonds, error);
}

int simCommand(const SimCommand& c, const std::string& version, std::ostream& out,
               std::ostream& err) {
    // Checked before any game is played, so a bad path costs no playing time.
    if (!c.out.empty()) {
        std::error_code ec;
        fs::create_directories(c.out, ec);
        if (ec || !fs::is_directory(c.out)) {
            err << "upmerge: cannot make the folder " << c.out << "\n";
            return 2;
        }
    }
    const engine::StopSignals signals;
    auto stopped = [] { return engine::StopSignals::caught() != 0; };
    ScratchFolder::clearAbandoned(Session::kFolderPurpose);
    SimCommand command = c;
    // runGames asks the first predicate between its rounds. The second travels with the play
    // options into playGame, and is the one that counts for a recorded game, which bypasses
    // runGames.
    command.run.stop = stopped;
    command.run.play.stop = stopped;
    const auto started = std::chrono::steady_clock::now();
    std::vector<GameResult> results;
    std::string lost;
    if (!c.record.empty()) {
        std::string error;
        results.push_back(recordOne(command, version, error, lost));
        if (!error.empty()) {
            err << "upmerge: " << error << "\n";
            return 2;
        }
        if (!lost.empty()) err << "upmerge: " << lost << "\n";
    } else {
        // The bar needs a terminal on stderr, so a redirected log stays free of it.
        ProgressBar bar(err, c.progressBar && isatty(STDERR_FILENO), c.run.games);
        results = runGames(command.run, [&](uint64_t done, uint64_t throws, uint64_t live) {
            // Throws of finished games plus those reported so far by the games still running.
            bar.update(done, throws + live);
        });
        bar.finish();
    }
    // An interrupted run can leave result slots that were not filled, with an empty `end`. Those
    // and the interrupted games are not counted as finished.
    if (const int signal = engine::StopSignals::caught()) {
        const auto finished = std::count_if(
            results.begin(), results.end(),
            [](const GameResult& r) { return !r.end.empty() && r.end != "interrupted"; });
        err << "sim: " << strsignal(signal) << " after " << finished << " of " << c.run.games
            << " games; stopped, no report written\n";
        // The shell's convention for a process ended by a signal: SIGINT, 2, gives 130.
        return 128 + signal;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    uint64_t throws = 0, actions = 0, appEvents = 0;
    std::vector<double> scores;
    int stuck = 0, broken = 0;
    for (const GameResult& r : results) {
        throws += static_cast<uint64_t>(r.throws);
        actions += static_cast<uint64_t>(r.actions);
        appEvents += static_cast<uint64_t>(r.appEvents);
        scores.push_back(r.score);
        if (r.end == "stuck" || r.end == "broken") {
            ++(r.end == "stuck" ? stuck : broken);
            err << "sim: game " << r.game << " (seed " << r.seed << ") " << r.end << ": "
                << r.detail << "\n";
            err << "sim:   alone: " << aloneCommand(r, c.run.play) << "\n";
        }
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "sim: %zu game%s by the %s bot on %d job%s in %.2f s: %llu throws, %.0f a "
                  "second; median score %.0f\n",
                  results.size(), results.size() == 1 ? "" : "s", botName(c.run.play.bot),
                  c.run.jobs, c.run.jobs == 1 ? "" : "s", wall,
                  static_cast<unsigned long long>(throws),
                  wall > 0 ? static_cast<double>(throws) / wall : 0.0, median(scores));
    out << line;
    // The monkey's line is printed even with nothing stuck. For the other bots a broken game shows
    // on `err` and in the exit code, not here.
    if (c.run.play.bot == BotKind::Monkey) {
        std::snprintf(line, sizeof line,
                      "sim: monkey: %llu actions, %llu app events; stuck %d, broken %d\n",
                      static_cast<unsigned long long>(actions),
                      static_cast<unsigned long long>(appEvents), stuck, broken);
        out << line;
    } else if (stuck) {
        out << "sim: " << stuck << " game" << (stuck == 1 ? "" : "s") << " stuck\n";
    }

    if (!c.out.empty()) {
        std::string error;
        // writeReport gets the folder and not the results, so it runs after both CSV files are
        // written.
        if (!writeCsv(c.out, results, error) || !writeReport(c.out, error)) {
            err << "upmerge: " << error << "\n";
            return 2;
        }
        out << "sim: wrote " << (fs::path(c.out) / "games.csv").string() << ", diamonds.csv and "
            << "report.html\n";
    }
    // Besides stuck games, a broken game or an incomplete recording also gives 1.
    return stuck || broken || !lost.empty() ? 1 : 0;
}

}  // namespace sim
