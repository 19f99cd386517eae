#pragma once
// One race run headless on the virtual clock, through the same scene code the game uses: the
// menu scene's managers are told which car, levels, map and mode to race (as the garage and
// map screens would), the race scene loads, and each physics step the chosen driver works the
// driver input and the boost button. Shared by redline-sim and the automation runner.

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "race/replay/Replay.h"
#include "race/sim/HeadlessLoop.h"
#include "race/sim/RaceFigures.h"
#include "race/sim/WeaveAutopilot.h"
#include "savedstate/Map.h"

namespace race::sim {

// Tilt and Wheel hold the throttle and sway across the road by the tilt scheme (the device's
// tilt) or the wheel scheme (the on-screen wheel held and turned), to race by analog steering.
enum class Drive { None, Throttle, Brake, Boost, Weave, Cautious, Tilt, Wheel };

struct RaceOptions {
    int map = 0;
    Map::Type mode = Map::Type::One;
    int car = 0;
    std::optional<std::array<int, 4>> levels;  // speed, brakes, fuel, acceleration
    double seconds = 60.0;                     // game time after the count-down
    std::uint32_t seed = 1;
    Drive drive = Drive::None;
    bool grantContinue = false;  // grant the continue once after a crash
    std::string tracePath;       // CSV of one row per physics step; empty for none
    // Inputs from this replay instead of the driver (its set-up must match the options: see
    // OptionsOf). The run ends where the replay's frames end.
    std::shared_ptr<const replay::Replay> replay;
    bool record = false;  // keep a replay of the run (Recording())
};

// The options that race a replay's set-up.
RaceOptions OptionsOf(const std::shared_ptr<const replay::Replay>& replay);
// Makes the open profile the one the replay was raced on: wallet, best score, control
// scheme, camera and paint. Only for a scratch profile: a replay never touches the player's.
void PrepareReplayProfile(const replay::Setup& setup);

struct RaceResult {
    long long steps = 0;
    double gameSeconds = 0;  // since the count-down ended
    double wallSeconds = 0;
    int score = 0, coins = 0, miss = 0;
    double distanceKm = 0;
    double highSpeedSeconds = 0;
    double topSpeedKmh = 0;
    bool over = false;
    bool timedOut = false;
    std::optional<int> timeLeft;  // timed maps only
    std::optional<double> crashAt, policeJoinedAt;
    std::optional<int> bestScore;  // of the race's mode; none for a mode that keeps none
    int wallet = 0;
    bool continued = false;
    bool replayEndedEarly = false;  // a replay without its end ran out of frames
    long long overlapSteps = 0;     // steps in which car bodies overlapped (race/sim/Overlaps.h)
};

// Parsing helpers shared by the command-line tools.
bool ParseMode(const std::string& text, Map::Type& out);
bool ParseDrive(const std::string& text, Drive& out);
const char* ModeName(Map::Type mode);

class HeadlessRace {
  public:
    explicit HeadlessRace(RaceOptions options);
    ~HeadlessRace();

    // Needs the managers (made by a bootstrap, or GameContext::CreateManagers). Applies car,
    // levels, map and mode, seeds the random numbers and loads the race scene. False with `error`
    // on bad options.
    bool Start(std::string& error);
    // Advances one physics step (one frame of one step). False once the run has ended.
    bool Step();
    // Runs to the end.
    void Run();
    // For a driver inside another frame loop (the windowed game): works the controls for the
    // coming frame without advancing the engine.
    void DriveFrame() { Drive(); }
    const RaceResult& Result();
    // The time step of the frame Step ran last.
    double LastFrameTime() const { return frame_ ? frame_->dt : loop_.frameTime(); }
    const RaceOptions& options() const { return options_; }
    // Game seconds since the count-down ended (negative before).
    double RaceTime() const;
    // The replay of the run so far (with record set): complete once the run has ended.
    const replay::Replay& Recording() const { return recording_; }

  private:
    void Drive();
    void Observe();
    void WriteTraceRow();
    bool Ended() const;

    RaceOptions options_;
    RaceResult result_;
    std::unique_ptr<WeaveAutopilot> weave_;
    ControlState held_;  // the HUD controls the driver holds down now
    std::ofstream trace_;
    double startWall_ = 0;
    RaceClock clock_;
    bool frozenByOver_ = false;
    bool finished_ = false;
    bool continueUsed_ = false;
    bool weaveScheme_ = false;
    bool analogScheme_ = false;  // the tilt or wheel driver has picked its scheme
    bool tilted_ = false;        // the tilt driver has set the device's tilt (cleared at the end)
    int overlaps_ = 0;           // overlapping body pairs after the last step
    HeadlessLoop loop_;          // one frame of one physics step each
    replay::Replay recording_;
    std::optional<replay::Cursor> cursor_;
    const replay::Frame* frame_ = nullptr;  // the replay's frame being played
    int scheme_ = 0;                        // the control scheme in use
};

// The result as one JSON object (keys in a fixed order, numbers in fixed formats).
std::string ToJson(const RaceOptions& options, const RaceResult& result);

}  // namespace race::sim
