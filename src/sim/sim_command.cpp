/*
 * Runs the games a command line asks for and turns their results into messages, files and an exit
 * code. simCommand makes the output folder before it plays, so a bad path costs no run, then plays
 * either one recorded game in this process or the whole set through runGames. It adds up the
 * results, names stuck and broken games on err with a command that replays each alone, prints the
 * totals on out, and writes the CSV files before the report.
 */
#include "sim/sim_command.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "sim/play.h"
#include "sim/progress_bar.h"
#include "sim/recorder.h"
#include "sim/report.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

bool writeFile(const fs::path& path, const std::string& text, std::string& error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    // Buffered text may reach the file as late as the close, so the stream is tested after it; a
    // full disk could otherwise pass unnoticed.
    f.close();
    if (!f) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Takes a copy, since it sorts. Scores 1, 2, 3, 10 give (2 + 3) / 2 = 2.5; 1, 2, 3 give 2; no
// scores give 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One game, in this process, with its recording.
GameResult recordOne(const SimCommand& c, const std::string& version, std::string& error) {
    std::ofstream file(c.record, std::ios::trunc);
    if (!file) {
        error = "cannot write the recording " + c.record;
        return {};
    }
    Recorder recorder(file, version);
    return playGame(0, c.run.seed, c.run.play, nullptr, &recorder);
}

// The command line that plays one game of the run again, alone.
std::string aloneCommand(const GameResult& r, const PlayOptions& o) {
    // The game's own seed is used, not the run's, so the command plays this game as its single
    // one. Options at their defaults are left out.
    std::string s = "upmerge sim --games 1 --seed " + std::to_string(r.seed) + " --bot " + r.bot;
    if (o.revive != RevivePolicy::Never) s += std::string(" --revive ") + reviveName(o.revive);
    if (o.claim != ClaimPolicy::Plain) s += std::string(" --claim ") + claimName(o.claim);
    if (o.smash != SmashPolicy::Never) s += std::string(" --smash ") + smashName(o.smash);
    if (o.buyPreview) s += " --preview";
    // A default-built PlayOptions supplies the values to compare with, so a changed default needs
    // no edit here.
    const PlayOptions plain;
    if (o.bot == BotKind::Lookahead && o.depth != plain.depth)
        s += " --depth " + std::to_string(o.depth);
    if (o.maxThrows != plain.maxThrows) s += " --max-throws " + std::to_string(o.maxThrows);
    if (o.stallSeconds != plain.stallSeconds) {
        char stall[32];
        // %g drops trailing zeros: 2.5 stays 2.5 and 30 prints as 30, where std::to_string would
        // give 30.000000.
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
    // The && stops at the first failure, so error names the file that failed, and diamonds.csv is
    // not tried after a failed games.csv.
    return writeFile(fs::path(folder) / "games.csv", games, error) &&
           writeFile(fs::path(folder) / "diamonds.csv", diamonds, error);
}

int simCommand(const SimCommand& c, const std::string& version, std::ostream& out,
               std::ostream& err) {
    if (!c.out.empty()) {
        std::error_code ec;
        fs::create_directories(c.out, ec);
        if (ec || !fs::is_directory(c.out)) {
            err << "upmerge: cannot make the folder " << c.out << "\n";
            return 2;
        }
    }
    const auto started = std::chrono::steady_clock::now();
    std::vector<GameResult> results;
    if (!c.record.empty()) {
        std::string error;
        results.push_back(recordOne(c, version, error));
        if (!error.empty()) {
            err << "upmerge: " << error << "\n";
            return 2;
        }
    } else {
        // Needs a terminal on stderr as well as the option, so errors sent to a file are not mixed
        // with bar updates.
        ProgressBar bar(err, c.progressBar && isatty(STDERR_FILENO), c.run.games);
        results = runGames(c.run, [&](uint64_t done, uint64_t throws, uint64_t live) {
            bar.update(done, throws + live);
        });
        bar.finish();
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
    // A run too short for the clock to measure gives a rate of 0 instead of a division by zero.
    std::snprintf(line, sizeof line,
                  "sim: %zu game%s by the %s bot on %d job%s in %.2f s: %llu throws, %.0f a "
                  "second; median score %.0f\n",
                  results.size(), results.size() == 1 ? "" : "s", botName(c.run.play.bot),
                  c.run.jobs, c.run.jobs == 1 ? "" : "s", wall,
                  static_cast<unsigned long long>(throws),
                  wall > 0 ? static_cast<double>(throws) / wall : 0.0, median(scores));
    out << line;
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
        if (!writeCsv(c.out, results, error) || !writeReport(c.out, error)) {
            err << "upmerge: " << error << "\n";
            return 2;
        }
        out << "sim: wrote " << (fs::path(c.out) / "games.csv").string() << ", diamonds.csv and "
            << "report.html\n";
    }
    // 1 when a game ended stuck or broken, else 0; the returns of 2 above mean a folder or file
    // could not be written. The files are written even when games got stuck or broke.
    return stuck || broken ? 1 : 0;
}

}  // namespace sim
