// upmerge-server: the online leaderboard. Serves the HTTP/JSON API and starts the verifiers that
// replay every reported game; `upmerge-server verify` is one verifier alone.
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "server/migrations.h"
#include "server/options.h"
#include "server/pg.h"
#include "server/store.h"

extern char** environ;

namespace {

// SIGINT and SIGTERM are taken by sigwait on one thread, never by a handler: blocked here, before
// any thread starts, so that every thread inherits the mask.
sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

pid_t spawnVerifier(const server::ServerOptions& o) {
    std::vector<std::string> args = server::verifierArguments(o, getpid());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/proc/self/exe", nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? pid : -1;
}

int verifierMain(const server::ServerOptions& o) {
    if (o.parent > 0) {
        // A verifier the server started goes with it, killed or not.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != o.parent) return 0;
    }
    sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::atomic<bool> stop{false};
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&set, &sig);
        stop = true;
    });
    waiter.detach();
    return server::runVerifier(o.verifier, stop);
}

bool splitListen(const std::string& listen, std::string& host, int& port) {
    const size_t colon = listen.rfind(':');
    if (colon == std::string::npos) return false;
    host = listen.substr(0, colon);
    try {
        port = std::stoi(listen.substr(colon + 1));
    } catch (const std::exception&) {
        return false;
    }
    return !host.empty() && port >= 0 && port < 65536;
}

}  // namespace

int main(int argc, char** argv) {
    server::ServerOptions o;
    if (int code = server::parseServerOptions(argc, argv, UPMERGE_VERSION, o); code >= 0)
        return code;
    if (o.verifyOnly) return verifierMain(o);

    std::string host;
    int port = 0;
    if (!splitListen(o.listen, host, port)) {
        std::cerr << "upmerge-server: --listen takes HOST:PORT, for example 127.0.0.1:8080\n";
        return 2;
    }
    // The schema first: nothing is served from a database this build does not know.
    {
        server::pg::Connection db(o.database);
        std::string error;
        int applied = 0;
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(o.waitDatabase);
        while (!server::migrate(db, error, &applied)) {
            if (std::chrono::steady_clock::now() >= until) {
                std::cerr << "upmerge-server: " << error << "\n";
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (applied) std::cerr << "upmerge-server: applied " << applied << " schema migration(s)\n";
    }

    sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    std::mutex mutex;
    std::map<pid_t, bool> verifiers;
    std::atomic<bool> stopping{false};
    for (int i = 0; i < o.verifiers; ++i)
        if (pid_t pid = spawnVerifier(o); pid > 0) verifiers[pid] = true;

    server::ConnectionPool pool(o.database, o.connections);
    httplib::Server http;
    const int threads = o.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // The largest report: its recording, escaped in JSON, and the rest of the body.
    http.set_payload_max_length(o.api.caps.maxBytes * 2 + 4096);
    http.set_keep_alive_max_count(1000000);
    // Small answers go out at once, not after the peer's delayed acknowledgement.
    http.set_tcp_nodelay(true);
    http.set_read_timeout(10, 0);
    server::addRoutes(http, pool, o.api);
    const int bound =
        port == 0 ? http.bind_to_any_port(host) : (http.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "upmerge-server: cannot listen on " << o.listen << "\n";
        for (auto& [pid, alive] : verifiers) kill(pid, SIGTERM);
        return 1;
    }
    std::cout << "http://" << host << ":" << bound << std::endl;
    std::thread serving([&] { http.listen_after_bind(); });

    // Verifiers that end (killed, crashed) are started again while the server runs.
    std::thread supervisor([&] {
        while (!stopping) {
            int status = 0;
            const pid_t pid = waitpid(-1, &status, WNOHANG);
            if (pid <= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            std::lock_guard lock(mutex);
            verifiers.erase(pid);
            if (stopping) continue;
            std::cerr << "upmerge-server: verifier " << pid << " ended; starting another\n";
            if (pid_t again = spawnVerifier(o); again > 0) verifiers[again] = true;
        }
    });

    int sig = 0;
    sigwait(&set, &sig);
    stopping = true;
    http.stop();
    serving.join();
    supervisor.join();
    {
        std::lock_guard lock(mutex);
        for (auto& [pid, alive] : verifiers) kill(pid, SIGTERM);
        // A verifier in the middle of a replay finishes it or is killed two seconds on.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (auto& [pid, alive] : verifiers) {
            int status = 0;
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() >= until) {
                    kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }
    std::cerr << "upmerge-server: stopped\n";
    return 0;
}
