/*
 * Works through the queue of submitted scores: each pass locks one queued row, replays its
 * recording in a forked child and stores the verdict. The child sends its verdict back as JSON
 * over a pipe, while the parent keeps the time and turns a timeout, a crash or an unreadable
 * answer into a refusal. The row's transaction stays open from the claim to the verdict, so the
 * lock covers the whole replay. A second connection carries the notifications and the count of
 * tries, which must not depend on that transaction.
 */
#include "server/verifier.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "server/pg.h"
#include "sim/scratch_folder.h"

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// A pipe may take only part of the bytes, so this goes on from `done`; an interrupted write is
// tried again, and any other failure returns false.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void say(const VerifierOptions& o, const std::string& line) {
    if (!o.quiet) std::cerr << "upmerge-server: verifier " << getpid() << ": " << line << "\n";
}

}  // namespace

// Forks, has the child run verifyRecording, and reads its JSON until end of file or the deadline.
// The child is reaped on both paths before a verdict is returned, so no zombie is left.
Verdict verifyInChild(const std::string& recording, long long score, const VerifierOptions& o) {
    int fds[2];
    if (pipe(fds) != 0) return {false, "the verifier cannot start a replay (pipe)"};
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return {false, "the verifier cannot start a replay (fork)"};
    }
    if (child == 0) {
        // The child shares the parent's database socket: it never touches it, and leaves with
        // _exit so that nothing of the parent's is closed or flushed on its way out.
        close(fds[0]);
        // Ends the replay when the verifier that forked it dies, so it does not run on without a
        // reader.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
#if !defined(__SANITIZE_ADDRESS__)
        // MiB to bytes: 2048 << 20 is 2147483648. Soft and hard limits are both set.
        // AddressSanitizer builds leave this out because its shadow memory reserves far more
        // address space than such a cap allows.
        if (o.memoryMiB > 0) {
            rlimit limit{static_cast<rlim_t>(o.memoryMiB) << 20, static_cast<rlim_t>(o.memoryMiB)
                                                                     << 20};
            setrlimit(RLIMIT_AS, &limit);
        }
#endif
        Verdict v = verifyRecording(recording, score, o.version, o.caps);
        nlohmann::json out = {{"accepted", v.accepted}, {"reason", v.reason}};
        // The reason can quote text from the recording, such as a driver command. With `replace`,
        // bytes that are not valid UTF-8 become U+FFFD; the default handler would throw here in
        // the child.
        writeAll(fds[1], out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        _exit(0);
    }
    // While the parent held its own write end, read would never report end of file, and every
    // replay would last until the deadline.
    close(fds[1]);
    std::string answer;
    // One deadline for the whole answer, on a clock that does not jump: each poll gets only what
    // is left, so output arriving in pieces cannot extend the cap.
    const auto deadline = Clock::now() + std::chrono::duration<double>(o.caps.maxSeconds);
    bool timedOut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd fd{fds[0], POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        // Nothing to read yet: the top of the loop decides whether time is up.
        if (ready <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Zero is end of file: the child has exited or died, and `answer` holds all it wrote.
        if (n <= 0) break;
        answer.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    // The kill must come before waitpid, which would otherwise block for as long as the replay
    // runs.
    if (timedOut) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A killed replay leaves its scratch folder behind.
    if (timedOut || !WIFEXITED(status)) sim::ScratchFolder::removeLeftovers("replay", child);
    // Tested before the signal: a timed-out child was killed by SIGKILL and would otherwise be
    // reported as a failed replay.
    if (timedOut) {
        std::ostringstream s;
        s << "the replay took longer than the cap of " << o.caps.maxSeconds << " s";
        return {false, s.str()};
    }
    if (WIFSIGNALED(status))
        return {false, std::string("the replay failed (") + strsignal(WTERMSIG(status)) + ")"};
    // Parsing without exceptions: an empty or cut-off answer gives a discarded value, which is not
    // an object and so ends as "no verdict".
    nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    if (!j.is_object() || !j.contains("accepted") || !j["accepted"].is_boolean())
        return {false, "the replay gave no verdict"};
    return {j["accepted"].get<bool>(), j.value("reason", "")};
}

namespace {

struct Job {
    long long id = 0, player = 0, score = 0;
    std::string leaderboard, recording;
};

// Waits for the database between tries, and says so once an outage.
class Reconnect {
  public:
    // Keeps a reference, so the options must outlive this object.
    explicit Reconnect(const VerifierOptions& o) : o_(o) {}
    // Reports only the first failure after a success; `down_` silences the rest until ok() clears
    // it.
    void failed(const std::string& why) {
        if (!down_) say(o_, "database unavailable (" + why + "); trying again");
        down_ = true;
    }
    void ok() {
        if (down_) say(o_, "database back");
        down_ = false;
    }
    bool down() const { return down_; }

  private:
    const VerifierOptions& o_;
    bool down_ = false;
};

}  // namespace

// `stop` is read only between passes, so a replay under way is finished and its verdict written
// first.
int runVerifier(const VerifierOptions& o, const std::atomic<bool>& stop) {
    // `jobs` holds the claiming transaction; `side` runs its statements outside it, so they last
    // even if that transaction is lost.
    pg::Connection jobs(o.database), side(o.database);
    Reconnect reconnect(o);
    bool listening = false;
    while (!stop) {
        // Subscribes before looking at the queue: a submission that arrives between an empty look
        // and the wait still raises a notification.
        if (!listening) {
            listening = side.exec("LISTEN submissions").ok();
            if (!listening) {
                reconnect.failed(side.error());
                side.waitNotification(0);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                continue;
            }
        }
        pg::Transaction t(jobs);
        if (!t.begun()) {
            reconnect.failed(jobs.error());
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            continue;
        }
        pg::Result taken = t.exec(
            "SELECT id, player_id, leaderboard, score, convert_from(recording, 'UTF8') FROM "
            "submissions WHERE state = 'queued' ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED");
        if (!taken.ok()) {
            reconnect.failed(taken.error());
            continue;
        }
        reconnect.ok();
        if (taken.rows() == 0) {
            // Ends the empty transaction before waiting, so none stays open while the verifier
            // idles.
            t.commit();
            // A notification wakes it at once; the poll is for one that was missed (a
            // reconnection drops the subscription, so it is made again then).
            if (!side.waitNotification(1000) && !side.isOpen()) listening = false;
            continue;
        }
        // Follows the field order of Job, not the column order: score (column 3) comes before
        // leaderboard (column 2).
        Job job{taken.integer(0, 0), taken.integer(0, 1), taken.integer(0, 3), taken.text(0, 2),
                taken.text(0, 4)};
        // Counted outside the transaction: a verifier that dies on this one still counts it.
        pg::Result tries = side.exec(
            "WITH a AS (INSERT INTO verification_attempts (submission_id) VALUES ($1)) SELECT "
            "count(*) + 1 FROM verification_attempts WHERE submission_id = $1",
            {std::to_string(job.id)});
        if (!tries.ok()) {
            reconnect.failed(tries.error());
            // Has the next pass issue LISTEN again, since a subscription is lost with its session.
            listening = false;
            continue;
        }
        Verdict v;
        // The count query does not see the row its own WITH clause inserts, hence its + 1. With
        // maxAttempts at 3, tries 1 to 3 replay and the fourth is refused without one; `accepted`
        // keeps its default of false.
        if (tries.integer(0, 0) > o.maxAttempts) {
            v.reason =
                "the verification did not finish in " + std::to_string(o.maxAttempts) + " tries";
        } else {
            const auto started = Clock::now();
            v = verifyInChild(job.recording, job.score, o);
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            say(o, "submission " + std::to_string(job.id) + ": " +
                       (v.accepted ? "accepted" : "refused") + " in " +
                       std::to_string(static_cast<long long>(ms)) + " ms: " + v.reason);
        }
        pg::Result done = t.exec(
            "UPDATE submissions SET state = $2, reason = $3, verified_at = now() WHERE id = $1",
            {std::to_string(job.id), std::string(v.accepted ? "accepted" : "refused"), v.reason});
        // Drops the tally in the verdict's own transaction: if the commit fails, the earlier tries
        // still count.
        if (done.ok())
            done = t.exec("DELETE FROM verification_attempts WHERE submission_id = $1",
                          {std::to_string(job.id)});
        // Only a higher score replaces the stored one: against 500, a new 500 or 450 changes
        // nothing and keeps the earlier date, while 600 overwrites score, submission and date.
        // Leaving the row alone is still a success, so the verdict commits.
        if (done.ok() && v.accepted)
            done = t.exec(
                "INSERT INTO best_scores (leaderboard, player_id, score, submission_id, "
                "achieved_at) VALUES ($1, $2, $3, $4, now()) ON CONFLICT (leaderboard, player_id) "
                "DO UPDATE SET score = EXCLUDED.score, submission_id = EXCLUDED.submission_id, "
                "achieved_at = EXCLUDED.achieved_at WHERE EXCLUDED.score > best_scores.score",
                {job.leaderboard, std::to_string(job.player), std::to_string(job.score),
                 std::to_string(job.id)});
        // A verdict that cannot be written is not lost work only: the submission stays queued
        // and is verified again.
        if (!done.ok() || !t.commit()) reconnect.failed(done.ok() ? jobs.error() : done.error());
    }
    return 0;
}

}  // namespace server
