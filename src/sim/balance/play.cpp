/*
 * Plays one game from start to end by answering whatever the screen waits for. Game::play calls
 * act, which gives at most one answer, and runs a plain frame when there was nothing to do; the
 * session's frame callback keeps the diamond account and the stall clock. finish records the
 * figures, and after a game over the loop goes on until Again has led to the next game. Game state
 * is read from the game's process-wide statics, so one process can play only one game at a time.
 */
#include "sim/balance/play.h"

#include <algorithm>
#include <cstdio>

#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/gamescreen/PanelGameOver.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "sim/balance/bots.h"
#include "sim/balance/monkey.h"
#include "sim/balance/screen_names.h"
#include "sim/balance/session.h"

namespace sim {

namespace {

constexpr int kProgressEvery = 64;

// What counts as the game moving on: any change here resets the stall clock.
struct Fingerprint {
    int throws = 0;
    size_t blocks = 0;
    float score = 0, diamonds = 0;
    unsigned panels = 0;
    bool touch = false, smashMode = false, turn = false;
    bool operator==(const Fingerprint&) const = default;
};

class Game {
  public:
    Game(uint64_t game, uint64_t seed, const PlayOptions& o, const Progress& progress,
         engine::RuntimeObserver* observer)
        : o_(o), progress_(progress), session_(seed, o, observer), bot_(makeBot(o.bot, seed, o)) {
        r_.game = game;
        r_.seed = seed;
        r_.bot = botName(o.bot);
        r_.revive = reviveName(o.revive);
        r_.claim = claimName(o.claim);
        r_.smash = smashName(o.smash);
        r_.preview = o.buyPreview;
        stallLimit_ = stallFrames(o);
    }

    Session& session() { return session_; }

    GameResult play() {
        if (!session_.error().empty()) {
            r_.end = "stuck";
            r_.detail = "the game did not start: " + session_.error();
            return r_;
        }
        // Set before the callback is installed, so the opening balance is an entry of its own and
        // not counted as earned.
        r_.diamondsStart = lastDiamonds_ = AS_Yonetim::elmasrak;
        r_.diamonds.push_back({0, lastDiamonds_});
        session_.afterFrame = [this] { afterFrame(); };
        while (!done_) {
            if (o_.stop && o_.stop()) {
                finish("interrupted", "a signal ended the run");
                break;
            }
            if (stalled_ > stallLimit_) {
                char waited[64];
                std::snprintf(waited, sizeof waited, "nothing changed for %g s of game time; ",
                              static_cast<double>(o_.stallSeconds));
                finish("stuck", waited + session_.describe());
                break;
            }
            if (!act()) session_.frame();
        }
        // Read after the loop, so what changed after the game over is included.
        r_.diamondsEnd = AS_Yonetim::elmasrak;
        return r_;
    }

  private:
    bool ignored(const std::string& panel) const {
        return std::find(o_.ignore.begin(), o_.ignore.end(), panel) != o_.ignore.end();
    }

    // One answer to whatever the game waits for; false when there was nothing to do.
    bool act() {
        if (over_) {
            // After Again: the confirmation's Yes starts the next game, which ends this one.
            if (AS_Yonetim::goversayi == 0) {
                done_ = true;
                return true;
            }
        }
        const unsigned shown = Session::shownPanels();
        for (int i = 0; i < Session::kPanelCount; ++i) {
            if (!((shown >> i) & 1u)) continue;
            const std::string panel = Session::panelName(i);
            // An ignored panel is passed over, so a later panel or the board beneath gets the
            // answer.
            if (ignored(panel)) continue;
            return answer(panel);
        }
        if (KoordKontrol::patlatilabilirbool) {
            // smashColumn_ was chosen when the smash button was tapped. The smash counts once the
            // press has ended smash mode; otherwise a later act presses again.
            if (!session_.pressLowestBlock(smashColumn_)) return false;
            if (!KoordKontrol::patlatilabilirbool) ++r_.smashes;
            return true;
        }
        if (!session_.readyToThrow()) return false;
        // Checked only when the board is ready, so with a limit of 100 the hundredth throw has
        // played out before the game is capped.
        if (r_.throws >= o_.maxThrows) {
            finish("capped", "");
            return true;
        }
        const BoardView view = BoardView::read();
        // The tap comes last in the condition, so it happens only when the preview is missing and
        // affordable. Returning at once makes the next act read a fresh view after the purchase.
        if (o_.buyPreview && AS_Yonetim::shownextblock == 0 &&
            view.diamonds >= board::kPreviewPrice && session_.tap(names::kShowNextForDiamonds)) {
            ++r_.previews;
            return true;
        }
        if (o_.smash == SmashPolicy::Rescue && view.diamonds >= board::kSmashPrice &&
            everyThrowEnds(view)) {
            // Without a block to smash or a button to tap, the throw below goes ahead even though
            // it ends the game.
            smashColumn_ = rescueColumn(view);
            if (smashColumn_ >= 0 && session_.tap(names::kSmash)) return true;
        }
        session_.throwInto(bot_->column(session_, view));
        ++r_.throws;
        if (progress_ && r_.throws % kProgressEvery == 0) progress_(r_.throws);
        return true;
    }

    // Full columns do not count, so a board with no room at all gives true.
    static bool everyThrowEnds(const BoardView& v) {
        for (int c = 0; c < BoardView::kColumns; ++c)
            if (v.room(c) && !endsTheGame(v, c)) return false;
        return true;
    }

    bool answer(const std::string& panel) {
        if (panel == "panelNewBlock") {
            // The panel may be answered on several acts in a row; claimed_ lets the first one
            // record the milestone, and answering another panel clears it.
            if (!claimed_) r_.milestones.push_back({AS_Yonetim::uebsayi, r_.throws});
            claimed_ = true;
            return session_.tap(o_.claim == ClaimPolicy::X3 ? names::kClaimX3 : names::kClaim);
        }
        claimed_ = false;
        if (panel == "panelBlockAdded") return session_.tap(names::kAddedContinue);
        if (panel == "panelBlockEliminated") return session_.tap(names::kEliminatedContinue);
        if (panel == "panelBlockAdEl") return session_.tap(names::kAddedEliminatedContinue);
        if (panel == "panelTapToContinue") return session_.tap(names::kTapToContinue);
        if (panel == "panelGameOver") return gameOver();
        if (panel == "panelGoverAgainSure") return session_.tap(names::kGameOverYes);
        if (panel == "panelNoDiamond") return session_.tap(names::kNoDiamondsClose);
        if (panel == "panelPause") return session_.tap(names::kPauseResume);
        if (panel == "panelPaAgainSure") return session_.tap(names::kRestartNo);
        // An unknown panel gets no answer; play then runs frames, and if nothing changes the stall
        // limit ends the game.
        return false;
    }

    bool gameOver() {
        // Once over_ is set no revive is bought, so the recorded figures stay those of the game's
        // end.
        if (!over_ && o_.revive == RevivePolicy::Diamonds &&
            AS_Yonetim::elmasrak >= PanelGameOver::revElmasSayi) {
            // Up to the fourth game over the narrow button, then the wide one alone.
            if (session_.tap(names::kRevive) || session_.tap(names::kReviveWide)) {
                ++r_.revives;
                return true;
            }
        }
        if (!over_) finish("over", "");
        return session_.tap(names::kAgain);
    }

    // The game's figures as they stand; the bot then leaves through Again (or stops here).
    void finish(const std::string& end, const std::string& detail) {
        r_.end = end;
        r_.detail = detail;
        r_.score = AS_Yonetim::puanrak;
        r_.highest = AS_Yonetim::uebsayi;
        r_.seconds = session_.rt().time().time();
        r_.frames = session_.rt().time().frameCount();
        if (end == "over")
            over_ = true;
        else
            done_ = true;
    }

    void afterFrame() {
        const float d = AS_Yonetim::elmasrak;
        if (d != lastDiamonds_) {
            // The net change of a frame is booked: 5 earned and 3 spent within one frame count as
            // 2 earned.
            if (d > lastDiamonds_)
                r_.diamondsEarned += d - lastDiamonds_;
            else
                r_.diamondsSpent += lastDiamonds_ - d;
            lastDiamonds_ = d;
            // After the game over the list stops while the earned and spent sums run on, to match
            // diamondsEnd.
            if (!over_) r_.diamonds.push_back({r_.throws, d});
        }
        Fingerprint f;
        f.throws = r_.throws;
        f.blocks = OyunYonet::oyundaBloklarList.size();
        f.score = AS_Yonetim::puanrak;
        f.diamonds = d;
        f.panels = Session::shownPanels();
        if (KoordKontrol* k = KoordKontrol::instance) {
            f.touch = k->boardTouch();
            f.turn = k->turnRunning();
        }
        f.smashMode = KoordKontrol::patlatilabilirbool;
        // Counts frames in a row that changed nothing; play gives up once the count passes
        // stallLimit_.
        if (f == last_) {
            ++stalled_;
        } else {
            stalled_ = 0;
            last_ = f;
        }
    }

    PlayOptions o_;
    Progress progress_;
    Session session_;
    std::unique_ptr<Bot> bot_;
    GameResult r_;
    float lastDiamonds_ = 0;
    Fingerprint last_;
    int stalled_ = 0, stallLimit_ = 1;
    int smashColumn_ = 0;
    bool claimed_ = false, over_ = false, done_ = false;
};

}  // namespace

GameResult playGame(uint64_t game, uint64_t seed, const PlayOptions& options,
                    const Progress& progress, engine::RuntimeObserver* observer) {
    // The monkey takes neither progress nor observer, so a caller hears nothing through them from
    // such a game.
    if (options.bot == BotKind::Monkey) return playMonkey(game, seed, options);
    Game g(game, seed, options, progress, observer);
    return g.play();
}

}  // namespace sim
