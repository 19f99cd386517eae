#pragma once
// Records every race the player drives: when a race scene is about to be built it seeds the
// race's random numbers and notes the set-up; before each frame it notes the frame's time step
// and what the driver holds; the file is written by the shelf's worker thread, as a snapshot
// now and then while the race runs (a kill leaves a replay that ends early) and whole once the
// race scene goes. The main thread only copies the frames it already holds.
//
// What a frame holds, read as the frame begins: the pedals, arrows and boost as the driver
// input holds them, a horn sounded since the last frame, the camera and control scheme in use,
// the tilt's or the wheel's analog steering (rounded in the driver input to what the frame
// holds), and whether the game stands frozen by the pause screen. The time step given is a
// whole number of microseconds (the window rounds its frame times so). While the game-over screen
// has the game frozen nothing is recorded; a continue marks the frame that froze it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "race/replay/Replay.h"
#include "race/replay/ReplayShelf.h"
#include "race/sim/HeadlessRace.h"

namespace race::replay {

class RaceRecorder final : public engine::System {
  public:
    // Starts recording the races of this process into `dir` (the data directory's replays/).
    static RaceRecorder& Install(std::filesystem::path dir);
    // Finishes the race being recorded, waits for the writer and stops recording.
    static void Uninstall();
    static RaceRecorder* Instance();
    // The horn was sounded (the race controller tells).
    static void NoteHorn();

    ~RaceRecorder() override;

    // The frame about to run, with its time step.
    void BeforeFrame(double dt);
    // Ends the race being recorded, if any, and hands it to the writer.
    void Finish();
    // The race being driven, written whole as it stands so it can be watched now; empty when
    // no race is being recorded. (The recording goes on; its end rewrites the file.)
    std::filesystem::path SaveForWatching();
    // Waits until the writer has written everything handed to it.
    void Drain() { writer_.Drain(); }
    bool recording() const { return running_; }
    // The figures of the last race finished, as redline-sim prints them.
    const std::string& lastResult() const { return lastResult_; }

    void OnSceneBuilding(const engine::SceneInfo& scene) override;
    void OnSceneUnloading() override { Finish(); }

  private:
    explicit RaceRecorder(std::filesystem::path dir);
    void Begin(int map);
    void Observe();
    double RaceTime() const;
    Frame Capture(double dt);

    ShelfWriter writer_;
    Replay replay_;
    bool running_ = false;
    std::string stamp_;
    std::string lastResult_;
    bool heldByOver_ = false;  // the game-over screen froze the game; frames are not kept
    bool ended_ = false;       // the run is over (a time-out); frames are not kept
    bool horn_ = false;
    long long framesSinceSnapshot_ = 0;
    double lastFixedTime_ = 0;
    sim::RaceClock clock_;
    sim::RaceResult result_;
};

}  // namespace race::replay
