// The scratch data folders of `sim` and `replay`, through the real binary: owner-only, removed
// when Ctrl-C ends the run, and what a run killed outright left behind cleared at the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Where the game makes them: memory when the system has it, else the temporary folder.
fs::path scratchBase() {
    if (fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

// The process id in "upmerge-PURPOSE-PID-N".
int pidOf(const std::string& name, const std::string& purpose) {
    return std::atoi(name.c_str() + std::string("upmerge-" + purpose + "-").size());
}

// A pid that no process has now: a child that has ended and been waited for.
int deadPid() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}

// The parent of a running process, from /proc; 0 when it has ended.
int parentOf(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 1));
    std::string state;
    int parent = 0;
    rest >> state >> parent;
    return parent;
}

// The folders made in the scratch base while it watches, by name: those of the process `run`
// and of its children (other tests' runs may make theirs meanwhile).
class FolderWatch {
  public:
    FolderWatch() : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        inotify_add_watch(fd_, scratchBase().c_str(), IN_CREATE | IN_ONLYDIR);
    }
    ~FolderWatch() { close(fd_); }
    // Waits (at most a minute) until `count` folders for `purpose` were made; each one's mode
    // is read as it comes, while it is still there.
    bool waitFor(const std::string& purpose, size_t count, int run) {
        const std::string prefix = "upmerge-" + purpose + "-";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (made.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  until - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            alignas(inotify_event) char buf[8192];
            const ssize_t n = read(fd_, buf, sizeof buf);
            for (ssize_t at = 0; at < n;) {
                auto* e = reinterpret_cast<inotify_event*>(buf + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                const std::string name = e->len ? e->name : "";
                if (name.rfind(prefix, 0) != 0 || made.count(name)) continue;
                const int pid = pidOf(name, purpose);
                if (pid != run && parentOf(pid) != run) continue;
                made.insert(name);
                struct stat st {};
                if (::stat((scratchBase() / name).c_str(), &st) == 0)
                    modes.insert(st.st_mode & 07777);
            }
        }
        return true;
    }
    std::set<std::string> made;
    std::set<unsigned> modes;

  private:
    int fd_;
};

struct InterruptedRun {
    const char* name;
    const char* purpose;
    const char* args;  // R: a long recording
    size_t folders;    // made before the interrupt (a worker's games reuse its folder's name)
};

class Interrupted : public ::testing::TestWithParam<InterruptedRun> {
  protected:
    test_support::TempFolder temp{"upmerge-scratch"};
};

TEST_P(Interrupted, RunsLeaveNoScratchFolderAndMadeThemOwnerOnly) {
    const InterruptedRun& r = GetParam();
    // Long enough to be interrupted: fifty million frames, well under the limit.
    std::ofstream(temp / "long.jsonl")
        << R"({"upmerge":"upmerge-recording","format":1,"seed":1,"scene":"Oyun_Ekrani",)"
        << R"("view":[720,1280]})"
        << "\n"
        << R"({"frame":0,"frames":50000000,"dt":0.0166})"
        << "\n";
    std::vector<std::string> argv = {UPMERGE_BINARY};
    std::string args = r.args;
    for (size_t at; (at = args.find(' ')) != std::string::npos; args.erase(0, at + 1))
        argv.push_back(args.substr(0, at));
    argv.push_back(args);
    for (std::string& a : argv)
        if (a == "R") a = (temp / "long.jsonl").string();

    FolderWatch watch;
    test_support::ChildProcess run(argv, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, true);
    ASSERT_TRUE(watch.waitFor(r.purpose, r.folders, run.pid()));
    // Ctrl-C: the terminal signals the whole job.
    ASSERT_TRUE(run.signalGroup(SIGINT));
    const int status = run.finish();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);

    EXPECT_EQ(watch.modes, std::set<unsigned>{0700});
    for (const std::string& name : watch.made)
        EXPECT_FALSE(fs::exists(scratchBase() / name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Interrupted,
    ::testing::Values(InterruptedRun{"SimOnFourJobs", "sim",
                                     "sim --games 100000 --jobs 4 --no-progress", 4},
                      InterruptedRun{"Replay", "replay", "replay R", 1}),
    [](const ::testing::TestParamInfo<InterruptedRun>& info) { return info.param.name; });

struct NextStart {
    const char* name;
    const char* purpose;
    const char* args;
};

class AbandonedFolders : public ::testing::TestWithParam<NextStart> {
  protected:
    test_support::TempFolder temp{"upmerge-abandoned"};
};

TEST_P(AbandonedFolders, AreClearedAtTheNextStartAndLiveOnesKept) {
    const NextStart& s = GetParam();
    const std::string prefix = std::string("upmerge-") + s.purpose + "-";
    const fs::path dead = scratchBase() / (prefix + std::to_string(deadPid()) + "-0");
    const fs::path live = scratchBase() / (prefix + std::to_string(getpid()) + "-900");
    for (const fs::path& p : {dead, live}) {
        fs::create_directories(p);
        std::ofstream(p / "prefs.sqlite3") << "settings";
    }
    std::ofstream(temp / "short.jsonl")
        << R"({"upmerge":"upmerge-recording","format":1,"seed":1,"scene":"Oyun_Ekrani",)"
        << R"("view":[720,1280]})"
        << "\n";
    std::string args = s.args;
    if (const size_t at = args.find('R'); at != std::string::npos && args[at + 1] == '\0')
        args.replace(at, 1, "'" + (temp / "short.jsonl").string() + "'");
    const std::string cmd = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                            std::string(UPMERGE_BINARY) + "' " + args + " >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live / "prefs.sqlite3"));
    fs::remove_all(dead);
    fs::remove_all(live);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AbandonedFolders,
    ::testing::Values(NextStart{"Sim", "sim", "sim --games 1 --max-throws 5 --no-progress"},
                      NextStart{"Replay", "replay", "replay R"}),
    [](const ::testing::TestParamInfo<NextStart>& info) { return info.param.name; });

}  // namespace
