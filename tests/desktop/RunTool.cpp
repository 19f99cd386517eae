/*
 * Starts a tool with fork and execv, collects its standard output through a pipe until end of file
 * or the deadline, then reaps it and reads back its standard error from a temporary file.
 */
#include "RunTool.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace desktoptest {

ToolResult RunTool(const std::string& program, const std::vector<std::string>& args,
                   int timeoutSeconds, bool captureErr) {
    ToolResult result;
    const char* bin = std::getenv("REDLINE_BIN_DIR");
    std::string path = std::string(bin ? bin : REDLINE_BIN_DIR) + "/" + program;
    std::vector<std::string> all = {path};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of `all`, which must not change from here until execv.
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    char errPath[] = "/tmp/redline-tool-err-XXXXXX";
    // Standard error goes to a file, so the loop below has one pipe to drain and the tool cannot
    // block on a second.
    const int errFd = captureErr ? mkstemp(errPath) : -1;
    pid_t pid = fork();
    if (pid == 0) {
        // OpenAL's silent driver unless the tool records (it then picks the wave writer).
        setenv("ALSOFT_DRIVERS", "null", 0);
        dup2(fds[1], 1);
        if (errFd >= 0)
            dup2(errFd, 2);
        close(fds[0]);
        close(fds[1]);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    // While the parent holds a write end, read would never report end of file.
    close(fds[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buf[4096];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            break;
        }
        // Waking every 200 ms keeps the deadline checked while the tool is silent.
        if (poll(&p, 1, 200) <= 0)
            continue;
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        result.out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool ended by a signal, as at the deadline, gives -1; a failed execv gives 127.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (errFd >= 0) {
        // The child wrote through the same file offset, so it now stands at the end.
        lseek(errFd, 0, SEEK_SET);
        while (ssize_t n = read(errFd, buf, sizeof buf)) {
            if (n < 0)
                break;
            result.err.append(buf, static_cast<size_t>(n));
        }
        close(errFd);
        unlink(errPath);
    }
    return result;
}

}  // namespace desktoptest
