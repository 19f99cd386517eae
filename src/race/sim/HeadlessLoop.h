#pragma once
// The frame loop of every headless run (redline --headless, its script runner, redline-sim):
// the engine's real loop ticked with a fixed frame time on the virtual clock, as fast as the
// machine allows, until the game asks to quit or the process is told to stop (SIGINT/SIGTERM).

namespace race::sim {

class HeadlessLoop {
  public:
    explicit HeadlessLoop(double frameTime) : frameTime_(frameTime) {}

    // Ends runs cleanly on SIGINT and SIGTERM (the loop stops; the caller saves and exits).
    static void StopOnSignals();
    // True once a stop was requested by a signal or the game itself quit.
    static bool StopRequested();

    // One frame; false (and nothing ticked) once a stop was requested.
    bool Frame() { return Frame(frameTime_); }
    // One frame of the given time step (a replay's frames keep their own).
    bool Frame(double frameTime);
    long long frames() const { return frames_; }
    double frameTime() const { return frameTime_; }

  private:
    double frameTime_;
    long long frames_ = 0;
};

}  // namespace race::sim
