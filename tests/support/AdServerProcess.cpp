/*
 * Starts the ad server with fork and exec, its standard output on a pipe, and learns the port from
 * the first line written there. The constructor blocks until that line, the end of the output or a
 * time limit; without a matching line it stops the child and port_ stays 0, which running()
 * reports as false. Stop() serves the failed start, the caller and the destructor alike, and pid_
 * tells it whether there is a child left to end.
 */
#include "AdServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

namespace testsupport {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;

// Waits up to `timeoutMs` for the child to exit; its status, or -2 when it is still running.
int WaitExit(int pid, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        int status = 0;
        // WNOHANG returns at once while the child runs, so the deadline can be checked between
        // polls.
        const int r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0)
            return -1;
        if (std::chrono::steady_clock::now() >= until)
            return -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

std::string AdServerProcess::ExecutablePath() {
    const char* dir = std::getenv("REDLINE_BIN_DIR");
    // A non-empty environment variable wins over the directory compiled in under the same name.
    return std::string(dir && *dir ? dir : REDLINE_BIN_DIR) + "/redline-adserver";
}

AdServerProcess::AdServerProcess(std::vector<std::string> args, std::string logFile) {
    args.insert(args.begin(), {"--port", "0"});
    int out[2];
    // O_CLOEXEC closes both pipe ends at exec, but a copy made by dup2 does not inherit the flag,
    // so the server keeps just its standard output.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    const std::string exe = ExecutablePath();
    // The pointers lead into exe and args, which must stay unchanged until the exec. Building the
    // list before the fork spares the child any allocation.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Taken before the fork so that the child can tell whether its parent died before prctl took
    // effect; the death signal would then never come.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(out[1], STDOUT_FILENO);
        const int err = ::open(logFile.empty() ? "/dev/null" : logFile.c_str(),
                               O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0)
            ::dup2(err, STDERR_FILENO);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid_ < 0) {
        ::close(out[0]);
        return;
    }
    // Read up to the first newline, with a time limit.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    std::string line;
    while (line.find('\n') == std::string::npos) {
        // Worked out anew each round, so output that trickles in cannot stretch the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char buf[256];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        line.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    startOutput_ = line;
    std::smatch m;
    // The newline is part of the pattern, so a number cut short by the time limit is not taken for
    // a port.
    static const std::regex listening(R"(^listening on 127\.0\.0\.1:([0-9]+)\n)");
    if (std::regex_search(line, m, listening))
        port_ = std::stoi(m[1].str());
    else
        Stop();
}

AdServerProcess::~AdServerProcess() {
    Stop();
}

std::string AdServerProcess::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int AdServerProcess::Stop() {
    // This also keeps -1 away from kill(), which would signal every process the user may signal.
    if (pid_ <= 0)
        return exitStatus_;
    ::kill(pid_, SIGTERM);
    int status = WaitExit(pid_, kStopTimeoutMs);
    if (status == -2) {
        ::kill(pid_, SIGKILL);
        // Reaps the killed child so that it does not remain as a zombie.
        WaitExit(pid_, kStopTimeoutMs);
        status = -1;
    }
    pid_ = -1;
    port_ = 0;
    exitStatus_ = status;
    return status;
}

}  // namespace testsupport
