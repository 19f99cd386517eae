#pragma once
// A private X server for tests that need a display: Xvfb picks a free display number itself
// (-displayfd), so parallel test processes never collide. DISPLAY points at it while it runs.

#include <string>

namespace desktoptest {

class XvfbServer {
  public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    static bool Available();  // the Xvfb binary is installed
    // Starts the server; false (with `error`) when it does not come up.
    bool Start(std::string& error);
    void Stop();
    const std::string& display() const { return display_; }

  private:
    int pid_ = -1;
    std::string display_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace desktoptest
