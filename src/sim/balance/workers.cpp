#include "sim/balance/workers.h"

#include <poll.h>

#include <nlohmann/json.hpp>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/stop_signals.h"
#include "sim/balance/play.h"
#include "sim/balance/session.h"
#include "sim/scratch_folder.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

bool writeAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads whole lines from a file descriptor.
class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd) {}
    // A whole line when one is there; reads once when `fill` is set. Returns nothing at a line's
    // middle; `eof` tells the end of the stream.
    std::optional<std::string> next(bool fill, bool& eof) {
        eof = false;
        if (auto line = take()) return line;
        if (!fill) return std::nullopt;
        char buf[4096];
        ssize_t n;
        do {
            n = read(fd_, buf, sizeof buf);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            eof = true;
            return std::nullopt;
        }
        pending_.append(buf, static_cast<size_t>(n));
        return take();
    }

  private:
    std::optional<std::string> take() {
        size_t nl = pending_.find('\n');
        if (nl == std::string::npos) return std::nullopt;
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        return line;
    }
    int fd_;
    std::string pending_;
};

// The worker's side: a game number a line in, heartbeats and one result line a game out.
[[noreturn]] void workerLoop(int tasks, int results, const RunOptions& o) {
    LineReader in(tasks);
    bool eof = false;
    while (true) {
        std::optional<std::string> line;
        while (!(line = in.next(true, eof)) && !eof) {
        }
        if (!line) _exit(0);
        uint64_t game = 0;
        auto parsed = std::from_chars(line->data(), line->data() + line->size(), game);
        if (parsed.ec != std::errc()) _exit(1);
        auto beat = [results](int throws) {
            writeAll(results, "beat " + std::to_string(throws) + "\n");
        };
        GameResult r = playGame(game, o.seed + game, o.play, beat);
        if (!writeAll(results, "done " + r.toJson().dump() + "\n")) _exit(1);
    }
}

struct Worker {
    pid_t pid = -1;
    int tasks = -1, results = -1;
    std::optional<uint64_t> game;  // the game it plays now
    uint64_t liveThrows = 0;
    Clock::time_point heard;
    std::unique_ptr<LineReader> reader;
};

// `others`: the workers already running, whose pipe ends the new one must not hold, or they
// would never see the end of their task stream.
bool start(Worker& w, const RunOptions& o, const std::vector<Worker>& others) {
    int down[2], up[2];
    if (pipe(down) != 0) return false;
    if (pipe(up) != 0) {
        close(down[0]);
        close(down[1]);
        return false;
    }
    std::fflush(nullptr);  // nothing buffered may be written twice
    pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {down[0], down[1], up[0], up[1]}) close(fd);
        return false;
    }
    if (pid == 0) {
#ifdef __linux__
        // A worker whose run has ended (killed, or interrupted) ends too.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        // The run hears the signals that end it and stops its workers in order; one sent to a
        // worker alone ends it as it would end any process.
        engine::StopSignals::restoreDefaults();
        close(down[1]);
        close(up[0]);
        for (const Worker& other : others) {
            if (other.tasks >= 0) close(other.tasks);
            if (other.results >= 0) close(other.results);
        }
        workerLoop(down[0], up[1], o);
    }
    close(down[0]);
    close(up[1]);
    w.pid = pid;
    w.tasks = down[1];
    w.results = up[0];
    w.game.reset();
    w.liveThrows = 0;
    w.heard = Clock::now();
    w.reader = std::make_unique<LineReader>(w.results);
    return true;
}

void stop(Worker& w, bool kill) {
    if (w.pid < 0) return;
    if (kill) ::kill(w.pid, SIGKILL);
    if (w.tasks >= 0) close(w.tasks);
    if (w.results >= 0) close(w.results);
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A worker that was killed, or died, had no chance to clear its game's data folder (one
    // that ended well has none left).
    ScratchFolder::removeLeftovers(Session::kFolderPurpose, w.pid);
    w = Worker();
}

GameResult silent(uint64_t game, const RunOptions& o, const std::string& why) {
    GameResult r;
    r.game = game;
    r.seed = o.seed + game;
    r.bot = botName(o.play.bot);
    r.revive = reviveName(o.play.revive);
    r.claim = claimName(o.play.claim);
    r.smash = smashName(o.play.smash);
    r.preview = o.play.buyPreview;
    r.end = "stuck";
    r.detail = why;
    return r;
}

}  // namespace

std::vector<GameResult> runGames(const RunOptions& o, const RunProgress& progress) {
    std::vector<GameResult> results(o.games);
    std::vector<bool> have(o.games, false);
    uint64_t next = 0, done = 0, throwsDone = 0;
    const int jobs = static_cast<int>(std::max<uint64_t>(
        1, std::min<uint64_t>(static_cast<uint64_t>(std::max(1, o.jobs)), o.games)));
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    // Broken pipes are seen as failed writes, not as a signal that ends the run.
    signal(SIGPIPE, SIG_IGN);

    auto record = [&](uint64_t game, GameResult r) {
        if (game >= o.games || have[game]) return;
        have[game] = true;
        throwsDone += static_cast<uint64_t>(r.throws);
        results[game] = std::move(r);
        ++done;
    };
    auto handOut = [&](Worker& w) {
        if (next >= o.games) return;
        if (w.pid < 0 && !start(w, o, workers)) {
            record(next, silent(next, o, "no worker process could be started"));
            ++next;
            return;
        }
        w.game = next;
        w.liveThrows = 0;
        w.heard = Clock::now();
        if (!writeAll(w.tasks, std::to_string(next) + "\n")) {
            stop(w, true);
            return;  // handed out again on the next round
        }
        ++next;
    };
    auto report = [&] {
        if (!progress) return;
        uint64_t live = 0;
        for (const Worker& w : workers) live += w.liveThrows;
        progress(done, throwsDone, live);
    };

    while (done < o.games) {
        if (o.stop && o.stop()) {
            for (Worker& w : workers) stop(w, true);
            return results;
        }
        for (Worker& w : workers)
            if (!w.game) handOut(w);
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& w : workers)
            if (w.game) {
                fds.push_back({w.results, POLLIN, 0});
                owners.push_back(&w);
            }
        if (fds.empty()) continue;  // every remaining game was recorded as it was handed out
        int ready = poll(fds.data(), fds.size(), 200);
        if (ready < 0 && errno != EINTR) break;
        const auto now = Clock::now();
        for (size_t i = 0; i < fds.size(); ++i) {
            Worker& w = *owners[i];
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                bool eof = false, fill = true;
                while (auto line = w.reader->next(fill, eof)) {
                    fill = false;
                    w.heard = now;
                    if (line->rfind("beat ", 0) == 0) {
                        std::from_chars(line->data() + 5, line->data() + line->size(),
                                        w.liveThrows);
                    } else if (line->rfind("done ", 0) == 0) {
                        GameResult r;
                        auto j = nlohmann::json::parse(line->substr(5), nullptr, false);
                        if (!GameResult::fromJson(j, r))
                            r = silent(*w.game, o, "the worker's result could not be read");
                        record(*w.game, std::move(r));
                        w.game.reset();
                        w.liveThrows = 0;
                        break;
                    }
                }
                if (eof && w.game) {
                    record(*w.game, silent(*w.game, o, "the worker ended in the middle of it"));
                    stop(w, false);
                }
            }
            if (w.game && std::chrono::duration<double>(now - w.heard).count() > o.silenceSeconds) {
                char why[160];
                std::snprintf(why, sizeof why,
                              "no word from its worker for %g s of real time, after %llu "
                              "throws: stuck inside a frame",
                              o.silenceSeconds, static_cast<unsigned long long>(w.liveThrows));
                record(*w.game, silent(*w.game, o, why));
                stop(w, true);
            }
        }
        report();
    }
    for (Worker& w : workers) stop(w, false);
    report();
    return results;
}

}  // namespace sim
