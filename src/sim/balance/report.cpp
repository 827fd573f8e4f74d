/*
 * Turns the two CSV files of a run into one HTML page of tables and charts. writeReport() first
 * loads both files and gives up at the first failure; from then on the helpers work on the loaded
 * games and traces alone, and each chart or table function returns its markup as a string. Traces
 * are matched to games by game number. Medians and percentiles come from quantile(), and block
 * values become ladder positions through stepOf(). The page is put together in memory before the
 * output file is opened.
 */
#include "sim/balance/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/values/ladder.h"
#include "sim/balance/game_result.h"
#include "sim/balance/svg_chart.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// Colours by role: blue for the score bars, the survival curve and the median diamonds line, the
// band colour for the spread around that line, red for the median markers, green for the
// highest-block bars.
constexpr const char* kBlue = "#3b6fd8";
constexpr const char* kBand = "#c9d8f5";
constexpr const char* kRed = "#d0443a";
constexpr const char* kGreen = "#2f9e57";

using Trace = std::vector<std::pair<int, float>>;

// Drops empty lines and fails when nothing is left, so after a true result the callers can take
// lines[0] as the header without a check.
bool readLines(const fs::path& path, std::vector<std::string>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(line);
    if (lines.empty()) {
        error = path.string() + " is empty";
        return false;
    }
    return true;
}

// One row that does not parse fails the whole read, even when good rows are already in `games`;
// writeReport() then stops without using them.
bool readGames(const fs::path& folder, std::vector<GameResult>& games, std::string& error) {
    std::vector<std::string> lines;
    if (!readLines(folder / "games.csv", lines, error)) return false;
    const std::vector<std::string> header = csv::split(lines[0]);
    // A file with nothing but its header is accepted and leaves `games` empty, so the statistics
    // and charts below have to cope with zero games.
    for (size_t i = 1; i < lines.size(); ++i) {
        GameResult r;
        if (!csv::parseGameRow(header, csv::split(lines[i]), r)) {
            error = (folder / "games.csv").string() + ": line " + std::to_string(i + 1) +
                    " does not fit the header";
            return false;
        }
        games.push_back(std::move(r));
    }
    return true;
}

// Groups the balance rows by game and keeps them in file order. diamondsChart() relies on that
// order being one of rising throws within each game.
bool readDiamonds(const fs::path& folder, std::map<uint64_t, Trace>& traces, std::string& error) {
    std::vector<std::string> lines;
    if (!readLines(folder / "diamonds.csv", lines, error)) return false;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f = csv::split(lines[i]);
        char* end = nullptr;
        if (f.size() != 4) {
            error = (folder / "diamonds.csv").string() + ": line " + std::to_string(i + 1) +
                    " needs game, seed, throws, diamonds";
            return false;
        }
        // operator[] creates the trace at a game's first row, so the rows of different games may
        // be mixed in the file. The seed field has to be there but is not stored.
        const uint64_t game = std::strtoull(f[0].c_str(), &end, 10);
        traces[game].push_back({std::atoi(f[2].c_str()), std::strtof(f[3].c_str(), &end)});
    }
    return true;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const size_t i = static_cast<size_t>(pos);
    const double f = pos - static_cast<double>(i);
    // At q = 1, or with a single value, the position is the last index and there is no right
    // neighbour to read.
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// One decimal: 1 of 8 gives "12.5 %". With no games there is no share to show, so a dash stands in
// for the division by zero.
std::string percent(size_t part, size_t whole) {
    return whole ? fixed(100.0 * static_cast<double>(part) / static_cast<double>(whole), 1) + " %"
                 : "–";
}

// The distinct values of one column, joined: what every game of the run shared.
std::string distinct(const std::vector<GameResult>& games, std::string GameResult::*field) {
    // The set sorts and removes repeats, so a folder with games of two bots reads "greedy,
    // random".
    std::set<std::string> values;
    for (const GameResult& g : games) values.insert(g.*field);
    std::string s;
    for (const std::string& v : values) s += (s.empty() ? "" : ", ") + v;
    return s;
}

// Position of a block value on the ladder. The floats are compared exactly, so a value that is not
// itself a ladder number gives kNoStep and not the nearest step.
int stepOf(float value) {
    for (int i = 0; i < ladder::kStepCount; ++i)
        if (ladder::kSteps[static_cast<size_t>(i)].number == value) return i;
    return ladder::kNoStep;
}

// Counts games in bins that each span one power of two. Scores of 100 and 1000 give bottom =
// floor(log2 100) = 6 and top = ceil(log2 1001) = 10, so there are five bins and the axis runs
// from 64 to 2048. Scores below 1 count as 1, since log2 of 0 has no finite value. Without games,
// top and bottom are both 1 and a single empty bin is drawn.
std::string scoreChart(const std::vector<GameResult>& games, double median) {
    double hi = 1;
    for (const GameResult& g : games) hi = std::max(hi, static_cast<double>(g.score));
    const int top = static_cast<int>(std::ceil(std::log2(hi + 1)));
    int bottom = top;
    for (const GameResult& g : games)
        bottom = std::min(bottom, static_cast<int>(std::floor(std::log2(std::max(1.0f, g.score)))));
    std::vector<size_t> counts(static_cast<size_t>(top - bottom + 1), 0);
    for (const GameResult& g : games) {
        int k = static_cast<int>(std::floor(std::log2(std::max(1.0f, g.score))));
        // Shifts the exponent so that the lowest bin has index 0; the clamp keeps the index inside
        // `counts`. In the example above, 1000 has k = 9 and lands at index 3.
        ++counts[static_cast<size_t>(std::clamp(k, bottom, top) - bottom)];
    }
    size_t most = 1;
    for (size_t c : counts) most = std::max(most, c);
    SvgChart::Axis x{std::exp2(bottom), std::exp2(top + 1), true, "final score (bins double)"};
    // The axis ends 15 % above the fullest bin, which leaves space over the tallest bar: 200 games
    // give 230. `most` starts at 1, so the axis has a height even when every bin is empty.
    SvgChart::Axis y{0, static_cast<double>(most) * 1.15, false, "games"};
    SvgChart chart("Score distribution", x, y);
    // Powers of two, written the short way: 2048 as "2k", 131072 as "131k".
    std::vector<SvgChart::Tick> ticks;
    for (int k = bottom; k <= top + 1; ++k) {
        const double v = std::exp2(k);
        // Millions keep one decimal below ten million, where rounding would distort most: 2^20 is
        // "1.0m" and 2^24 is "17m".
        std::string label = v < 1000  ? fixed(v, 0)
                            : v < 1e6 ? fixed(std::round(v / 1e3), 0) + "k"
                            : v < 1e7 ? fixed(v / 1e6, 1) + "m"
                                      : fixed(std::round(v / 1e6), 0) + "m";
        ticks.push_back({v, label});
    }
    chart.xTicks(ticks);
    chart.yTicks(SvgChart::roundTicks(y, 5));
    for (size_t i = 0; i < counts.size(); ++i) {
        const double lo = std::exp2(bottom + static_cast<int>(i));
        chart.bar(lo, lo * 2, static_cast<double>(counts[i]), kBlue,
                  counts[i] ? std::to_string(counts[i]) : "");
    }
    // A median below the first bin, such as 0, is drawn at the left edge, as it has no place on an
    // axis that starts at 1 or more.
    chart.marker(std::max(median, x.lo), "median " + grouped(median), kRed);
    return chart.svg();
}

// Shows the share of games that lasted longer than each length. Games of 5, 5, 9 and 12 throws
// give the points (0, 100), (5, 50), (9, 25) and (12, 0). Sorting makes i + 1 the number of games
// that ended at or before throws[i].
std::string survivalChart(const std::vector<GameResult>& games, double median) {
    std::vector<int> throws;
    for (const GameResult& g : games) throws.push_back(g.throws);
    std::sort(throws.begin(), throws.end());
    const double n = static_cast<double>(throws.size());
    const double maxThrows = throws.empty() ? 1 : throws.back();
    // The small margin keeps the last drop off the right edge, and the minimum of 1 gives the axis
    // a width when no game made a throw.
    SvgChart::Axis x{0, std::max(1.0, maxThrows * 1.02), false, "throws"};
    SvgChart::Axis y{0, 100, false, "games still going (%)"};
    SvgChart chart("Throws survived", x, y);
    chart.xTicks(SvgChart::roundTicks(x, 10));
    chart.yTicks(SvgChart::roundTicks(y, 5, " %"));
    std::vector<std::pair<double, double>> points{{0, 100}};
    for (size_t i = 0; i < throws.size(); ++i) {
        // Of several games with the same length only the last adds a point, because only there
        // does i + 1 count all of them.
        if (i + 1 < throws.size() && throws[i + 1] == throws[i]) continue;
        // Past throws[i] only the games that threw more are left.
        points.push_back({throws[i], 100.0 * (n - static_cast<double>(i + 1)) / n});
    }
    chart.line(points, kBlue, 2, true);
    chart.marker(median, "median " + grouped(median), kRed);
    return chart.svg();
}

// Counts games by ladder step instead of block value, so neighbouring blocks are evenly spaced
// along the axis.
std::string highestChart(const std::vector<GameResult>& games) {
    std::map<int, size_t> counts;
    for (const GameResult& g : games) ++counts[stepOf(g.highest)];
    // begin() and rbegin() below need an entry; with no games, step 0 gets an empty bar.
    if (counts.empty()) counts[0] = 0;
    const int lo = counts.begin()->first, hi = counts.rbegin()->first;
    size_t most = 1;
    for (auto& [step, c] : counts) most = std::max(most, c);
    // Half a step on either side gives each bar a full slot centred on its whole number.
    SvgChart::Axis x{lo - 0.5, hi + 0.5, false, "highest block of the game"};
    SvgChart::Axis y{0, static_cast<double>(most) * 1.15, false, "games"};
    SvgChart chart("Highest block reached", x, y);
    std::vector<SvgChart::Tick> ticks;
    // A negative step cannot index the ladder table and is labelled "?".
    for (int s = lo; s <= hi; ++s)
        ticks.push_back(
            {static_cast<double>(s), s >= 0 ? ladder::kSteps[static_cast<size_t>(s)].text : "?"});
    chart.xTicks(ticks);
    chart.yTicks(SvgChart::roundTicks(y, 5));
    // Steps between the lowest and highest that no game ended on keep their slot, with a bar of
    // height zero and no label.
    for (int s = lo; s <= hi; ++s) {
        const size_t c = counts.count(s) ? counts[s] : 0;
        chart.bar(s - 0.45, s + 0.45, static_cast<double>(c), kGreen,
                  c ? percent(c, games.size()) : "");
    }
    return chart.svg();
}

// Samples the balances at evenly spaced throw counts and draws the median and the quartiles of the
// games still going at each one. The games sampled therefore change along the axis: one that ended
// at 300 throws counts up to t = 300 and not after.
std::string diamondsChart(const std::vector<GameResult>& games,
                          const std::map<uint64_t, Trace>& traces) {
    std::vector<double> throws;
    for (const GameResult& g : games) throws.push_back(g.throws);
    // Far out only a few games are left, and their median says little.
    const double end = std::max(1.0, quantile(throws, 0.9));
    // 120 intervals, so 121 sample points with both ends included.
    const int samples = 120;
    std::vector<double> xs, lo, mid, hi;
    double top = 1;
    for (int i = 0; i <= samples; ++i) {
        const double t = end * i / samples;
        std::vector<double> balances;
        for (const GameResult& g : games) {
            if (g.throws < t) continue;
            auto it = traces.find(g.game);
            if (it == traces.end() || it->second.empty()) continue;
            // The balance at t is the last one recorded at or before it: with rows at throws 0, 10
            // and 20, t = 15 takes the row at 10. Before the first row, that row's balance is
            // used.
            float b = it->second.front().second;
            for (const auto& [at, balance] : it->second) {
                if (at > t) break;
                b = balance;
            }
            balances.push_back(b);
        }
        // Skipping the sample in all four lists together keeps xs, lo, mid and hi the same length,
        // as the loop that builds the median line indexes xs and mid side by side.
        if (balances.empty()) continue;
        xs.push_back(t);
        lo.push_back(quantile(balances, 0.25));
        mid.push_back(quantile(balances, 0.5));
        hi.push_back(quantile(balances, 0.75));
        top = std::max(top, hi.back());
    }
    SvgChart::Axis x{0, end, false, "throws (to the 90th percentile of game length)"};
    SvgChart::Axis y{0, top * 1.15, false, "diamonds"};
    SvgChart chart("Diamonds over a game", x, y);
    chart.xTicks(SvgChart::roundTicks(x, 10));
    chart.yTicks(SvgChart::roundTicks(y, 5));
    chart.band(xs, lo, hi, kBand);
    std::vector<std::pair<double, double>> line;
    for (size_t i = 0; i < xs.size(); ++i) line.push_back({xs[i], mid[i]});
    chart.line(line, kBlue, 2);
    chart.legend("median", kBlue);
    chart.legend("middle half of the games still going", kBand);
    return chart.svg();
}

// One row for each ladder step from 1024 up to the best block of the run. The 1024 row is there
// even if no game got that far, with a count of 0 and a dash for the median.
std::string milestoneTable(const std::vector<GameResult>& games) {
    int top = stepOf(1024);
    for (const GameResult& g : games) top = std::max(top, stepOf(g.highest));
    std::string t =
        "<table><tr><th>block</th><th>games reaching it</th><th>share</th>"
        "<th>median throws to reach it</th></tr>\n";
    for (int s = stepOf(1024); s <= top; ++s) {
        const float v = ladder::kSteps[static_cast<size_t>(s)].number;
        size_t reached = 0;
        std::vector<double> when;
        // A game counts as reaching v by its highest block, while the throw count comes from its
        // milestones. A game with no milestone at or past v is in the share but not in the median.
        for (const GameResult& g : games) {
            if (g.highest < v) continue;
            ++reached;
            // The first milestone at or past it (a chain may jump over a value).
            for (const Milestone& m : g.milestones)
                if (m.value >= v) {
                    when.push_back(m.throws);
                    break;
                }
        }
        t += "<tr><td>" + std::string(ladder::kSteps[static_cast<size_t>(s)].text) + "</td><td>" +
             grouped(static_cast<double>(reached)) + "</td><td>" + percent(reached, games.size()) +
             "</td><td>" + (when.empty() ? "–" : grouped(quantile(when, 0.5))) + "</td></tr>\n";
    }
    return t + "</table>\n";
}

}  // namespace

bool writeReport(const std::string& folderName, std::string& error) {
    const fs::path folder(folderName);
    std::vector<GameResult> games;
    std::map<uint64_t, Trace> traces;
    // The second file is not opened when the first fails, so `error` describes the first problem
    // met.
    if (!readGames(folder, games, error) || !readDiamonds(folder, traces, error)) return false;

    std::vector<double> scores, throws, earned, spent;
    size_t stuck = 0, capped = 0, revives = 0, smashes = 0;
    for (const GameResult& g : games) {
        scores.push_back(g.score);
        throws.push_back(g.throws);
        earned.push_back(g.diamondsEarned);
        spent.push_back(g.diamondsSpent);
        stuck += g.end == "stuck";
        capped += g.end == "capped";
        revives += static_cast<size_t>(g.revives);
        smashes += static_cast<size_t>(g.smashes);
    }
    // Counts the games whose highest block is at least v, so a game that ended with 8192 is also
    // in the 1024 row.
    auto reaching = [&](float v) {
        size_t n = 0;
        for (const GameResult& g : games) n += g.highest >= v;
        return n;
    };
    const double medianScore = quantile(scores, 0.5), medianThrows = quantile(throws, 0.5);
    const size_t n = games.size();
    uint64_t firstSeed = 0, lastSeed = 0;
    // front() needs at least one game. Taking the minimum and maximum makes the range right
    // whatever the order of the rows; it does not say that every seed between was played.
    if (n) {
        firstSeed = lastSeed = games.front().seed;
        for (const GameResult& g : games) {
            firstSeed = std::min(firstSeed, g.seed);
            lastSeed = std::max(lastSeed, g.seed);
        }
    }

    std::ostringstream h;
    h << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Upmerge balance report"
         "</title>\n<style>body{font-family:'DejaVu Sans',sans-serif;max-width:820px;margin:24px "
         "auto;color:#222}h1{font-size:22px}table{border-collapse:collapse;margin:8px 0 20px}"
         "td,th{border:1px solid #ccc;padding:4px 10px;text-align:right}th{background:#f3f3f3}"
         "td:first-child,th:first-child{text-align:left}figure{margin:18px 0}"
         ".note{color:#666;font-size:13px}</style></head><body>\n";
    h << "<h1>Upmerge balance report</h1>\n<p>" << grouped(static_cast<double>(n))
      << " games by the <b>" << escapeXml(distinct(games, &GameResult::bot)) << "</b> bot, seeds "
      << firstSeed << " to " << lastSeed
      << "; revive: " << escapeXml(distinct(games, &GameResult::revive))
      << ", claim: " << escapeXml(distinct(games, &GameResult::claim))
      << ", smash: " << escapeXml(distinct(games, &GameResult::smash)) << ".</p>\n";
    h << "<p class=\"note\">Every number here is read from games.csv and diamonds.csv in this "
         "folder.</p>\n";
    // Escapes the name only. The value goes into the page as it is, so callers pass text already
    // fit for HTML, here formatted numbers and percentages.
    auto row = [&h](const std::string& name, const std::string& value) {
        h << "<tr><th>" << escapeXml(name) << "</th><td>" << value << "</td></tr>\n";
    };
    auto reachRow = [&](float v, const std::string& label) {
        const size_t r = reaching(v);
        row("games reaching " + label,
            grouped(static_cast<double>(r)) + " (" + percent(r, n) + ")");
    };
    double sum = 0;
    for (double v : scores) sum += v;
    h << "<table>\n";
    row("games", grouped(static_cast<double>(n)));
    row("median score", grouped(medianScore));
    row("mean score", grouped(n ? sum / static_cast<double>(n) : 0));
    row("score, 10th to 90th percentile",
        grouped(quantile(scores, 0.1)) + " to " + grouped(quantile(scores, 0.9)));
    row("median throws", grouped(medianThrows));
    reachRow(1024, "1024");
    reachRow(8192, "8192");
    reachRow(1e6f, "1m");
    row("median diamonds earned / spent",
        grouped(quantile(earned, 0.5)) + " / " + grouped(quantile(spent, 0.5)));
    row("revives / smashes, all games",
        grouped(static_cast<double>(revives)) + " / " + grouped(static_cast<double>(smashes)));
    row("games capped / stuck",
        grouped(static_cast<double>(capped)) + " / " + grouped(static_cast<double>(stuck)));
    h << "</table>\n";
    h << "<figure>" << scoreChart(games, medianScore) << "</figure>\n";
    h << "<figure>" << survivalChart(games, medianThrows) << "</figure>\n";
    h << "<figure>" << highestChart(games) << "</figure>\n";
    h << "<figure>" << diamondsChart(games, traces) << "</figure>\n";
    h << "<h2>Milestone rates</h2>\n" << milestoneTable(games);
    // The section appears only when some game got stuck. It lists the seed beside the recorded
    // screen state, so that the game can be played again with the same seed.
    if (stuck) {
        h << "<h2>Games that stopped advancing</h2>\n<table><tr><th>game</th><th>seed</th>"
             "<th>what the screen showed</th></tr>\n";
        for (const GameResult& g : games)
            if (g.end == "stuck")
                h << "<tr><td>" << g.game << "</td><td>" << g.seed
                  << "</td><td style=\"text-align:left\">" << escapeXml(g.detail) << "</td></tr>\n";
        h << "</table>\n";
    }
    h << "</body></html>\n";

    // Replaces a report left from an earlier run in the same folder.
    std::ofstream out(folder / "report.html", std::ios::trunc);
    out << h.str();
    // Closing flushes the buffer, so a write that fails only at that point, as on a full disk,
    // still shows in the check below.
    out.close();
    if (!out) {
        error = "cannot write " + (folder / "report.html").string();
        return false;
    }
    return true;
}

}  // namespace sim
