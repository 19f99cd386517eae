#pragma once
// A replay: the set-up of one race and, for every frame, its time step and what the driver
// held. The race is deterministic, so feeding the same inputs to the same set-up drives the
// same race again, to the byte.
//
// Two forms are read. The binary one (what the game writes) starts with the magic "RLRP",
// a format version and the game version, then the set-up; the frames follow as run-length
// records, closed by an end record that holds the frame count, all of them deflated (zlib) in
// one stream to the end of the file. A record: a flags byte (camera, scheme, "new time step",
// "steering follows", "end"), the time step in whole microseconds as a signed varint of its
// change from the last one given (only when it changes), the controls byte, the analog
// steering as a signed varint of its change from the last one given (only when the flags say),
// and the run's count as a varint. Version 1 files (frames not deflated, the time step a
// float, no analog steering) are still read. The text one (starts with "redline-replay") says
// the same in lines a person can write or edit:
//
//     redline-replay 2
//     game 0.1.0
//     map 2            mode Timer    car 4    levels 1,2,3,0    seed 77    seconds 20
//     paint 1 0 0 1    scheme 1      camera 1 wallet 0         best 0   (best: none for No)
//     frames           (then one run per line: COUNT DT CONTROLS CAMERA SCHEME STEER)
//     150 0.02 - 1 1 -        (CONTROLS: letters of T throttle, B brake, L left, R right,
//     200 0.02 TN 1 0 -1200    N boost, H horn, P pause, C continue; "-" for none. CAMERA
//     end 350                  0..3 and SCHEME 0..2 or "-" to leave them as they are. DT in
//                              seconds, kept to the microsecond. STEER the analog steering,
//                              -1000..1000 for full left..full right, or "-" for none.)
//
// One key and its value per line in the text form (the layout above is squeezed). A version 1
// text has no STEER column. Either form with a missing end record is a truncated replay: it
// plays to where it ends. A replay that is not complete (a race still being recorded) is
// written without its end record.
//
// P marks a frame the pause screen held; after a crash it marks one in which the game still
// ran behind the game-over screen (that had not frozen it yet).
//
// The analog steering is what the tilt and wheel schemes steer by (the arrows' steering
// follows from the L and R bits); a frame holds it while one of them is in use, and in the
// frame after, which hands the steering over to the arrows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace race::replay {

inline constexpr int kFormatVersion = 2;
// The oldest format still read.
inline constexpr int kOldestFormatVersion = 1;
// The game version replays are made and played by (the project version).
const char* GameVersion();

// Held controls, one bit each.
enum Control : std::uint8_t {
    kThrottle = 1u << 0,
    kBrake = 1u << 1,
    kLeft = 1u << 2,
    kRight = 1u << 3,
    kBoost = 1u << 4,
    kHorn = 1u << 5,
    kPause = 1u << 6,
    kContinue = 1u << 7,  // the continue was taken after this frame's crash
};

// No analog steering in the frame: the driver input steers as its scheme says.
inline constexpr std::int16_t kSteerNone = INT16_MIN;
// Full lock, either way: the steering is kept to a thousandth of it.
inline constexpr std::int16_t kSteerFull = 1000;
// The analog steering a frame stores for a steering value (-1 full left .. 1 full right), and
// the value it stands for.
std::int16_t SteerToFrame(float steer);
float SteerOfFrame(std::int16_t steer);

// The longest time step a frame may have, in microseconds.
inline constexpr std::int64_t kMaxStepMicros = 250000;
// A time step as whole microseconds (what a frame of the current format holds), and back.
// The window rounds its frame times to kWindowStepMicros, which keeps their changes few.
inline constexpr std::int64_t kWindowStepMicros = 100;
std::int64_t StepMicros(double dt);
double StepOfMicros(std::int64_t micros);

struct Frame {
    double dt = 0.02;  // the frame's time step, seconds (whole microseconds when recorded)
    std::uint8_t controls = 0;
    std::int8_t camera = -1;          // 0..3, -1 to leave it as it is
    std::int8_t scheme = -1;          // 0 tilt, 1 arrows, 2 wheel; -1 to leave it as it is
    std::int16_t steer = kSteerNone;  // the analog steering, or none
    bool operator==(const Frame&) const = default;
};

struct Run {
    Frame frame;
    std::uint32_t count = 0;
};

struct Setup {
    std::string gameVersion;
    int map = 0;
    int mode = 0;  // Map::Type
    int car = 0;
    int levels[4] = {0, 0, 0, 0};  // speed, brakes, fuel, acceleration
    float paint[4] = {1, 1, 1, 1};
    int scheme = 0;  // the control scheme at the start
    int camera = 0;  // the camera at the start
    std::uint32_t seed = 1;
    double seconds = 60;
    int wallet = 0;                // the wallet before the race
    std::optional<int> bestScore;  // the mode's best score before the race
};

struct Replay {
    Setup setup;
    std::vector<Run> runs;
    bool complete = false;  // the end record was there and matched the frames

    void Append(const Frame& frame);
    std::uint64_t Frames() const;
};

// Reads either form. False with `error` for a file that is not a replay, comes from another
// format or game version, or holds a bad set-up; a damaged or missing tail is not an error:
// `complete` is false and the frames read so far are kept.
bool Parse(const std::string& bytes, Replay& out, std::string& error);
bool Load(const std::string& path, Replay& out, std::string& error);

std::string ToBinary(const Replay& replay);
std::string ToText(const Replay& replay);
// Writes the binary form, or the text form for a name ending in ".txt"; through a temporary
// file renamed into place, so a kill leaves no half-written replay under the name.
bool Save(const Replay& replay, const std::string& path, std::string& error);

// Walks the frames of a replay in order.
class Cursor {
  public:
    explicit Cursor(const Replay& replay) : replay_(&replay) {}
    // The next frame, or none at the end.
    const Frame* Next();
    // The frame Next returned last (none before the first).
    const Frame* Current() const { return current_; }
    std::uint64_t played() const { return played_; }
    // The frame Next will return, or none at the end.
    const Frame* Peek() const;

  private:
    const Replay* replay_;
    size_t run_ = 0;
    std::uint32_t used_ = 0;
    const Frame* current_ = nullptr;
    std::uint64_t played_ = 0;
};

}  // namespace race::replay
