// Every frame is a safe point: scripted games that pass through every kind of moment — a throw in
// flight, a chain, a milestone and its claim, the follow-up and tap-to-continue panels, a smash,
// the preview bought, a game over and both its confirmations, the revive's blink, an ad showing and
// its +100 fly-in, the pause panel and both restart confirmations, Home, the tutorial — are stopped
// at every one of their frames, once by each of a kill, the quit event, and the pause event
// followed by a kill. Each stop is a child of a fork that goes on with a copy of the data folder,
// is stopped, opens the game again, and plays on while the safe-point watch looks at every frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/keys.h"
#include "game/rewards/simulated_ads.h"
#include "sim/safe_point_watch.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kParallel = 6;

enum class Stop { Kill, Quit, PauseThenKill };
constexpr Stop kStops[] = {Stop::Kill, Stop::Quit, Stop::PauseThenKill};
const char* stopName(Stop s) {
    return s == Stop::Kill ? "kill" : s == Stop::Quit ? "quit" : "pause_then_kill";
}

// What the live game stood at when it was stopped, for the checks after the relaunch.
struct Live {
    int32_t gameOvers = 0;
    bool gameOver = false;
    float best = 0;
    float diamonds = 0;
    float grantedMilestone = 0;  // the highest block whose milestone diamonds have landed
};

// A folder of its own for each stop's copy of the data, removed with it.
class StopFolder {
  public:
    StopFolder() {
        std::string name = (fs::temp_directory_path() / "upmerge-stop-XXXXXX").string();
        if (mkdtemp(name.data())) path_ = name;
    }
    ~StopFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    StopFolder(const StopFolder&) = delete;
    StopFolder& operator=(const StopFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

struct Figures {
    int frames = 0, stops = 0, broken = 0;
    std::vector<std::pair<std::string, int>> moments;  // frames stopped at, by moment
    std::vector<std::string> faults;
};

// A game played as a finger plays it, on a real data folder, probed at every frame.
class Sweep {
  public:
    explicit Sweep(const std::string& moment) : moment_(moment) {
        process_.options.runtime.data = engine::DataFolder(folder_.path());
        process_.options.beforeStart = [](engine::Runtime& rt) {
            rewards::useSimulatedAds(rt, engine::AdOutcome::Reward);
        };
        std::string error;
        EXPECT_TRUE(process_.start("Ana_Ekran", error)) << error;
        watch_ = std::make_unique<sim::SafePointWatch>(*rt_);
    }
    ~Sweep() { collect(0); }

    engine::Runtime& rt() { return *rt_; }
    const Figures& figures() const { return figures_; }

    // One frame of the scripted game, then a stop of every kind tried at its end.
    void frame() {
        rt_->frame(kDt);
        rt_->audio().drainPlayed();
        rt_->log().drain();
        trackGrants();
        if (std::string f = watch_->afterFrame(); !f.empty()) fault("live game: " + f);
        ++figures_.frames;
        if (probing_ && !figures_.moments.empty()) ++figures_.moments.back().second;
        if (probing_)
            for (Stop s : kStops) probe(s);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames until `done` holds, at most `limit`; fails the test when it never does.
    void until(const std::function<bool()>& done, const std::string& what, int limit = 900) {
        for (int i = 0; i < limit && !done(); ++i) frame();
        EXPECT_TRUE(done()) << moment_ << ": never " << what << " ("
                            << sim::SafePointWatch::wayForward(*rt_) << ", panels "
                            << describePanels() << ")";
    }
    void pressAt(engine::Vec2 at) {
        rt_->input().press(at);
        frame();
        rt_->input().release();
        frame();
    }
    void tap(const std::string& name) {
        engine::Object* o = rt_->find(name);
        ASSERT_TRUE(o && o->activeInHierarchy()) << moment_ << ": " << name << " not shown";
        pressAt(rt_->input().toScreen(o->worldPosition()));
    }
    void throwInto(int column) { pressAt(columnAt(*rt_, column)); }
    bool still() {
        KoordKontrol* k = KoordKontrol::instance;
        return k && !k->turnRunning() && !k->yenibanimbaslat && !k->yenibolusturanim;
    }
    // Stops are tried only while a moment worth sweeping plays.
    void probing(bool on) { probing_ = on; }
    // The moment the next frames belong to, for the figures.
    void moment(const std::string& name) { figures_.moments.push_back({name, 0}); }

    static engine::Vec2 columnAt(engine::Runtime& rt, int column) {
        const float w = rt.options().viewWidth;
        return {
            w * board::kBandMargin + w * board::kBandWidth * (static_cast<float>(column) + 0.5f),
            rt.options().viewHeight / 2};
    }

  private:
    std::string describePanels() {
        std::string out;
        engine::forEachInTree(*rt_->root(), [&out](engine::Object& o) {
            if (o.name().rfind("panel", 0) == 0 && o.activeInHierarchy()) out += o.name() + " ";
        });
        KoordKontrol* k = KoordKontrol::instance;
        out += std::string("touch ") + (k && k->boardTouch() ? "on" : "off");
        out += std::string(", +100 flying ") + (OyunYonet::odul100animoynat ? "yes" : "no");
        return out;
    }
    void fault(const std::string& why) {
        ++figures_.broken;
        if (figures_.faults.size() < 20) figures_.faults.push_back(moment_ + ": " + why);
    }
    void trackGrants() {
        const bool flying = OyunYonet::claimanimoynatbool;
        if (claimFlying_ && !flying) live_.grantedMilestone = AS_Yonetim::uebsayi;
        claimFlying_ = flying;
        // The highest block only falls when a new game begins, whose milestones are all to come.
        if (OyunYonet::instance && AS_Yonetim::uebsayi < live_.grantedMilestone)
            live_.grantedMilestone = 0;
    }

    void probe(Stop stop) {
        Live live = live_;
        live.gameOvers = AS_Yonetim::goversayi;
        live.gameOver = KoordKontrol::gameoverbool;
        live.best = keys::read(rt_->prefs(), keys::rekorrak);
        live.diamonds = AS_Yonetim::elmasrak;
        auto copy = std::make_unique<StopFolder>();
        std::string error;
        if (copy->path().empty()) {
            fault("no folder for the stop's copy");
            return;
        }
        if (!rt_->copyData(engine::DataFolder(copy->path()), error)) {
            fault(error);
            return;
        }
        collect(kParallel - 1);
        const pid_t child = fork();
        if (child < 0) {
            fault("fork failed");
            return;
        }
        if (child == 0) {
            const std::string why = afterStop(stop, copy->path(), live);
            std::ofstream(copy->path() / "fault") << why;
            _exit(why.empty() ? 0 : 1);
        }
        ++figures_.stops;
        running_[child] = {stop, figures_.frames, std::move(copy)};
    }

    // Waits until at most `keep` children still run, and counts what the ended ones found.
    void collect(int keep) {
        while (static_cast<int>(running_.size()) > keep) {
            int status = 0;
            const pid_t pid = waitpid(-1, &status, 0);
            auto it = running_.find(pid);
            if (it == running_.end()) continue;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::ifstream in(it->second.folder->path() / "fault");
                std::string why((std::istreambuf_iterator<char>(in)), {});
                if (why.empty())
                    why = "the relaunch crashed (status " + std::to_string(status) + ")";
                fault(std::string(stopName(it->second.stop)) + " after frame " +
                      std::to_string(it->second.frame) + ": " + why);
            }
            running_.erase(it);
        }
    }

    // In the child: the stop, the relaunch and a few seconds of play. The first fault, or "".
    std::string afterStop(Stop stop, const fs::path& copy, const Live& live) {
        const std::string why = relaunchAfter(stop, copy, live);
        return why;
    }
    std::string relaunchAfter(Stop stop, const fs::path& copy, const Live& live) {
        engine::Runtime& rt = *rt_;
        std::string error;
        if (!rt.continueOn(engine::DataFolder(copy), error)) return error;
        if (stop == Stop::Quit) rt.postAppEvent(engine::AppEvent::Quit);
        if (stop == Stop::PauseThenKill) rt.postAppEvent(engine::AppEvent::Pause);
        // The stop's own frame may still end a turn or land a reward: the checks count from it.
        Live at = live;
        if (stop != Stop::Kill) {
            rt.frame(kDt);
            at.gameOvers = AS_Yonetim::goversayi;
            at.gameOver = KoordKontrol::gameoverbool;
            at.best = keys::read(rt.prefs(), keys::rekorrak);
            at.diamonds = AS_Yonetim::elmasrak;
        }
        rt.abandon();

        if (std::string bad = sim::SafePointWatch::storeIntegrity(rt); !bad.empty()) return bad;
        if (!rt.start("Ana_Ekran", error)) return "the relaunch did not start: " + error;
        // A stop with the game over on screen drops the saved game: the next one starts anew.
        const bool resumes = keys::read(rt.prefs(), keys::kayitlioyun) == 1;
        sim::SafePointWatch watch(rt);
        auto step = [&rt, &watch]() {
            rt.frame(kDt);
            rt.audio().drainPlayed();
            rt.log().drain();
            return watch.afterFrame();
        };
        for (int i = 0; i < 2; ++i)
            if (std::string f = step(); !f.empty()) return f;
        if (engine::Object* play = rt.find("playB")) {
            rt.input().press(rt.input().toScreen(play->worldPosition()));
            if (std::string f = step(); !f.empty()) return f;
            rt.input().release();
        }
        // A way forward within a few seconds of game time.
        std::string way = "no frame ran";
        for (int i = 0; i < 300 && !way.empty(); ++i) {
            if (std::string f = step(); !f.empty()) return f;
            way = sim::SafePointWatch::wayForward(rt);
        }
        if (!way.empty()) return way;

        if (keys::read(rt.prefs(), keys::rekorrak) < at.best) return "the best fell";
        if (AS_Yonetim::goversayi > at.gameOvers + (at.gameOver ? 0 : 1))
            return "the game-over count rose from " + std::to_string(at.gameOvers) + " to " +
                   std::to_string(AS_Yonetim::goversayi);
        if (AS_Yonetim::elmasrak != at.diamonds)
            return "diamonds " + std::to_string(at.diamonds) + " became " +
                   std::to_string(AS_Yonetim::elmasrak);
        if (resumes && OyunYonet::instance && AS_Yonetim::uebsayi < at.grantedMilestone)
            return "the milestone of " + std::to_string(at.grantedMilestone) +
                   " can be earned again: its diamonds already landed (highest block " +
                   std::to_string(AS_Yonetim::uebsayi) + ", stored " +
                   std::to_string(keys::read(rt.prefs(), keys::kuebsayi)) + ")";

        // Play on: the way forward taken, then two seconds more.
        if (KoordKontrol* k = KoordKontrol::instance; k && k->boardTouch()) {
            for (int c = 0; c < 5; ++c) {
                rt.input().press(columnAt(rt, c));
                if (std::string f = step(); !f.empty()) return f;
                rt.input().release();
                if (std::string f = step(); !f.empty()) return f;
                if (!k->boardTouch()) break;
            }
        } else {
            for (engine::Object* o : rt.input().focusable(*rt.root())) {
                rt.input().press(rt.input().toScreen(o->worldPosition()));
                if (std::string f = step(); !f.empty()) return f;
                rt.input().release();
                break;
            }
        }
        for (int i = 0; i < 120; ++i)
            if (std::string f = step(); !f.empty()) return f;
        return "";
    }

    struct Child {
        Stop stop;
        int frame;
        std::unique_ptr<StopFolder> folder;
    };

    std::string moment_;
    test_support::TempFolder folder_{"upmerge-sweep"};
    test_support::GameProcess process_;
    std::unique_ptr<engine::Runtime>& rt_ = process_.rt;
    std::unique_ptr<sim::SafePointWatch> watch_;
    std::map<pid_t, Child> running_;
    Figures figures_;
    Live live_;
    bool claimFlying_ = false;
    bool probing_ = true;
};

// A saved game to resume: column 0 ready for a chain of five into the first 1024, column 2 one
// block short of the lowest row, column 4 a block to smash. Neighbouring columns differ.
void saveBoard(Sweep& s) {
    engine::KeyValueStore& store = s.rt().prefs();
    store.setInt(keys::ilkoyun.name, 1);
    store.setInt(keys::kayitlioyun.name, 1);
    store.setFloat(keys::kuebsayi.name, 512);
    store.setFloat(keys::elmasrak.name, 1000);
    store.setFloat(keys::kpuanrak.name, 500);
    VeriKumesi::kBlokTagList = {"obl_512", "obl_256", "obl_128", "obl_64", "obl_32",
                                "obl_4",   "obl_8",   "obl_4",   "obl_8",  "obl_4",
                                "obl_8",   "obl_16",  "obl_32",  "obl_64"};
    VeriKumesi::kBlokXList = {-248, -248, -248, -248, -248, 0, 0, 0, 0, 0, 0, 248, 248, 248};
    VeriKumesi::kBlokYList = {372, 248, 124, 0, -124, 372, 248, 124, 0, -124, -248, 372, 248, 124};
    ASSERT_TRUE(SaveSystem::SavePlayer(s.rt().data(), s.rt().log()));
    store.commit();
}

void report(const std::string& moment, const Figures& f) {
    std::printf("sweep %-12s %5d frames x 3 stops = %5d relaunches, broken %d\n", moment.c_str(),
                f.frames, f.stops, f.broken);
    for (const auto& [name, frames] : f.moments)
        std::printf("  %-34s %4d frames\n", name.c_str(), frames);
    for (const std::string& why : f.faults) ADD_FAILURE() << why;
    EXPECT_EQ(f.broken, 0);
}

TEST(SafePointSweep, AGameThroughEveryKindOfMoment) {
    Sweep s("game");
    s.probing(false);
    saveBoard(s);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    s.rt().loadScene("Ana_Ekran");
    s.frames(2);
    // The current block is a 32, the rest 2s.
    s.rt().random().queue(4);
    for (int i = 0; i < 40; ++i) s.rt().random().queue(0);
    s.tap("playB");
    s.until([&] { return s.still() && KoordKontrol::blokumuz; }, "drew the first block");
    s.probing(true);
    s.moment("throw, chain of five, milestone");

    // The chain into 1024 and its milestone, claimed; the follow-up and tap-to-continue panels.
    s.throwInto(0);
    s.until([&] { return OyunYonet::shown(OyunYonet::instance->panelNewBlock); }, "a milestone");
    s.moment("claim, fly-in, follow-up, tap");
    s.tap("claimB");
    s.until([&] { return OyunYonet::shown(OyunYonet::instance->panelBlockAdded); }, "follow-up");
    s.tap("bAdContinueB");
    s.tap("panelTapToContinue");
    s.until([&] { return !OyunYonet::claimanimoynatbool; }, "the claim landing");

    // A smash of the 32 in column 4, and the preview bought.
    s.moment("smash");
    s.tap("patlatB");
    for (const engine::ObjectRef& b : OyunYonet::oyundaBloklarList)
        if (b && b->tag == "obl_32") {
            s.pressAt(s.rt().input().toScreen(b->worldPosition()));
            break;
        }
    s.until([&] { return s.still() && KoordKontrol::instance->boardTouch(); }, "the smash's end");
    s.moment("preview bought");
    s.tap("showNextGemB");

    // The losing throw, the confirmation's No, the revive and its blink.
    s.moment("losing throw, game over");
    s.throwInto(2);
    s.until([&] { return OyunYonet::shown(OyunYonet::instance->panelGameOver); }, "game over");
    s.moment("both game-over confirmations");
    s.tap("againB");
    s.tap("goAgainNoB");
    s.tap("homeB");
    s.tap("goAgainNoB");
    s.moment("revive, blink");
    s.tap("revElmasB");
    s.until([&] { return KoordKontrol::instance->boardTouch(); }, "the blink's end");

    // The pause panel and its restart confirmation answered No, then resumed.
    s.moment("pause, restart confirmation No");
    s.tap("pauseB");
    s.tap("pauseAgainB");
    s.tap("paAgainNoB");
    s.tap("pauseResumeB");

    // An ad for +100 watched to its reward and the fly-in.
    s.moment("+100 ad, reward, fly-in");
    s.until([&] { return OyunYonet::instance->ad100B->button()->interactable; }, "the +100");
    s.tap("ad100B");
    s.until([&] { return OyunYonet::shown(OyunYonet::instance->panelTapToContinue); },
            "the ad's reward");
    s.tap("panelTapToContinue");
    s.until([&] { return !OyunYonet::odul100animoynat && KoordKontrol::instance->boardTouch(); },
            "the +100 landing");

    // Home, Play again, and the restart's Yes.
    s.moment("Home, main screen, Play");
    s.tap("pauseB");
    s.tap("pauseHomeB");
    s.frames(3);
    s.tap("playB");
    s.frames(3);
    s.tap("pauseB");
    s.tap("pauseAgainB");
    s.moment("restart confirmation Yes");
    s.tap("paAgainYesB");
    s.frames(20);
    report("game", s.figures());
}

TEST(SafePointSweep, ANewPlayersTutorial) {
    Sweep s("tutorial");
    s.moment("main screen, tutorial, skip");
    s.frames(2);
    s.tap("playB");
    s.frames(120);
    s.tap("skipB");
    s.frames(20);
    report("tutorial", s.figures());
}

}  // namespace
