#pragma once
// Runs the project's own ad server (build/bin/redline-adserver) as a child process for one
// test: starts it on a free loopback port, reads the port from its "listening on" line and
// stops it (SIGTERM, then SIGKILL) when the object goes. The child also dies with the test
// process, so a crashed test leaves no server behind.

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class AdServerProcess {
  public:
    // `args` are redline-adserver's options ("--fill", "0.2", ...); "--port 0" is added.
    // Standard error (the request log) goes to `logFile`, or nowhere when it is empty.
    explicit AdServerProcess(std::vector<std::string> args = {}, std::string logFile = {});
    ~AdServerProcess();
    AdServerProcess(const AdServerProcess&) = delete;
    AdServerProcess& operator=(const AdServerProcess&) = delete;

    // False when the server did not start or did not report its port in time.
    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path
    std::string url(std::string_view path = {}) const;
    // What the child wrote before the listening line or instead of it (for failure messages).
    const std::string& startOutput() const { return startOutput_; }
    // Stops the server now; returns its exit status (-1 when it had to be killed or never
    // ran). Once stopped, later calls return the same status.
    int Stop();

    static std::string ExecutablePath();

  private:
    int pid_ = -1;
    int port_ = 0;
    int exitStatus_ = -1;
    std::string startOutput_;
};

}  // namespace testsupport
