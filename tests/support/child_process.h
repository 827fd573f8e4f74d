#pragma once
// The real binary as a child process the test talks to: lines to its stdin, lines read from its
// stdout or stderr as they come (each wait bounded), signals, and its end.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

class ChildProcess {
  public:
    // Starts `argv` with `env` added to the environment; stdin, stdout and stderr are pipes.
    // With `ownGroup` it leads a process group of its own, as a shell's job does, so a signal to
    // the group reaches it and every process it starts, as Ctrl-C on a terminal does.
    explicit ChildProcess(const std::vector<std::string>& argv,
                          const std::vector<std::string>& env = {}, bool ownGroup = false) {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            if (ownGroup) setpgid(0, 0);
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
            for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        if (ownGroup) setpgid(pid_, pid_);  // either side may run first
        close(in[0]);
        close(out[1]);
        close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            kill(-pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        for (int fd : {in_, out_, err_})
            if (fd >= 0) close(fd);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // To the process group it leads (see ownGroup).
    bool signalGroup(int signal) { return kill(-pid_, signal) == 0; }
    bool write(const std::string& line) {
        const std::string text = line + "\n";
        return ::write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // Reads stdout (or stderr) until a line satisfies `match`, for at most `seconds`; the lines
    // read are kept. False when the stream ended or the time ran out first.
    bool waitForLine(const std::function<bool(const std::string&)>& match, bool fromStderr = false,
                     double seconds = 60) {
        std::string& pending = fromStderr ? errPending_ : outPending_;
        const int fd = fromStderr ? err_ : out_;
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                (fromStderr ? errLines : outLines).push_back(line);
                if (match(line)) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  until - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) return false;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return false;
            pending.append(buf, static_cast<size_t>(n));
        }
    }
    // Closes stdin, reads what is left of stdout and stderr and waits for the end (the child was
    // asked to end before: a signal, or the end of its input). The raw wait status.
    int finish() {
        if (in_ >= 0) close(in_);
        in_ = -1;
        waitForLine([](const std::string&) { return false; }, false);
        waitForLine([](const std::string&) { return false; }, true);
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        return status;
    }

    std::vector<std::string> outLines, errLines;

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    bool ended_ = false;
    std::string outPending_, errPending_;
};

}  // namespace test_support
