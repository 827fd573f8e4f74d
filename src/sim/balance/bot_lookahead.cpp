// The lookahead bot: it tries each throw on a copy of the game and keeps the best. The copy is
// the whole process, forked: the child plays the throw through the real game (input, frames,
// merges, milestones, game over), judges where it got to, reports back through a pipe and ends.
// So the search runs the board's own rules on a copied state, with no imitation of them, and the
// game's process-wide statics are copied with everything else.
#include <signal.h>
#include <sys/wait.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "game/board/KoordKontrol.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "sim/balance/bots.h"
#include "sim/balance/session.h"

namespace sim {

namespace {

constexpr double kLost = -1e9;
constexpr unsigned kCopySeconds = 120;
constexpr double kNoAnswer = -1e12;  // a copy that never settled or never reported

// Where a throw got to: the score it made, the room left, the order of each column, and
// what the next throw would risk.
double judge(float rootScore) {
    const double gain = static_cast<double>(AS_Yonetim::puanrak) - rootScore;
    if (KoordKontrol::gameoverbool) return kLost + gain;
    const BoardView v = BoardView::read();
    int inversions = 0, danger = 0;
    for (int c = 0; c < BoardView::kColumns; ++c) {
        for (int r = 1; r < v.landing[c]; ++r)
            if (v.cell[c][r] > v.cell[c][r - 1]) inversions += v.cell[c][r] - v.cell[c][r - 1];
        if (v.landing[c] >= BoardView::kRows - 1) ++danger;
    }
    const int free = BoardView::kColumns * BoardView::kRows - v.blocks;
    return gain + 30.0 * free - 15.0 * inversions - 150.0 * danger;
}

class LookaheadBot : public Bot {
  public:
    explicit LookaheadBot(const PlayOptions& o)
        : depth_(o.depth < 1 ? 1 : o.depth), settleFrames_(stallFrames(o)) {}

    int column(Session& s, const BoardView& v) override {
        const float root = AS_Yonetim::puanrak;
        // The throw after this one is only known once the preview shows it.
        const int plies = v.next != BoardView::kEmpty ? depth_ : 1;
        int best = -1;
        double bestValue = 0, bestGreedy = 0;
        for (int c = 0; c < BoardView::kColumns; ++c) {
            if (!v.room(c)) continue;
            const double value = search(s, c, plies, root);
            const double greedy = greedyValue(v, c);
            // Equal outcomes go to the throw the greedy judgement prefers.
            if (best < 0 || value > bestValue || (value == bestValue && greedy > bestGreedy)) {
                best = c;
                bestValue = value;
                bestGreedy = greedy;
            }
        }
        return best < 0 ? 0 : best;
    }

  private:
    double search(Session& s, int column, int plies, float root) {
        int fds[2];
        if (pipe(fds) != 0) return kNoAnswer;
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            return kNoAnswer;
        }
        if (pid == 0) {
#ifdef __linux__
            // A copy whose searcher is gone (its worker killed) has no one to answer.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
            // A copy stuck inside a frame must not outlive the search by long.
            alarm(kCopySeconds);
            close(fds[0]);
            s.afterFrame = nullptr;  // the copy's frames are nobody's bookkeeping
            s.throwInto(column);
            double value = kNoAnswer;
            if (s.settle(settleFrames_)) {
                if (plies > 1 && s.readyToThrow()) {
                    const BoardView next = BoardView::read();
                    value = kLost;
                    for (int c = 0; c < BoardView::kColumns; ++c)
                        if (next.room(c)) value = std::max(value, search(s, c, plies - 1, root));
                } else {
                    value = judge(root);
                }
            }
            ssize_t n = write(fds[1], &value, sizeof value);
            _exit(n == sizeof value ? 0 : 1);
        }
        close(fds[1]);
        double value = kNoAnswer;
        size_t got = 0;
        char* into = reinterpret_cast<char*>(&value);
        while (got < sizeof value) {
            ssize_t n = read(fds[0], into + got, sizeof value - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        close(fds[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return got == sizeof value ? value : kNoAnswer;
    }

    int depth_;
    int settleFrames_;
};

}  // namespace

std::unique_ptr<Bot> makeLookaheadBot(const PlayOptions& options) {
    return std::make_unique<LookaheadBot>(options);
}

}  // namespace sim
