/*
 * Sets up one race from its options and advances it frame by frame, with an autopilot or a
 * recorded replay working the controls. Start puts the car, map, seed and scene in place and has
 * to succeed before Step or Run. In each Step, Drive presses the HUD's controls, the loop ticks,
 * the figures are sampled if a fixed step passed, and then the rules for continuing and ending are
 * applied. held_ carries the pressed controls from frame to frame and is also what a recording
 * stores, while frame_ is the replay frame being played. Result collects the totals and ToJson
 * prints them.
 */
#include "race/sim/HeadlessRace.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Input.h"
#include "race/GameMgr.h"
#include "race/GamePlay.h"
#include "race/InputSystem.h"
#include "race/LineCarControl.h"
#include "race/SteeringWheel.h"
#include "race/replay/ReplaySteering.h"
#include "race/sim/Overlaps.h"
#include "savedstate/CarManager.h"
#include "savedstate/MapManager.h"
#include "savedstate/PlayerManager.h"
#include "savedstate/SetManager.h"
#include "screens/GameViewPresenter.h"
#include "screens/OverViewPresenter.h"
#include "screens/PauseViewPresenter.h"
#include "traffic/PoliceCar.h"
#include "traffic/PoolW.h"

namespace race::sim {
namespace {

// How far the tilt driver tilts the device (g) and the wheel driver turns the wheel (of its
// lock) at the top of its sway.
constexpr float kSwayTilt = 0.06f;
constexpr float kSwayWheel = 0.45f;

// Only the difference between two readings means anything. The steady clock keeps that difference
// right when the system time is changed during a run.
double WallNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Presses or releases a HUD control as a finger would, through the HUD's own dispatch.
void Hold(engine::Button* control, bool down, bool& held) {
    if (held == down || !control)
        return;  // most steps: nothing changes
    GameViewPresenter* hud = GameViewPresenter::Instance.get();
    if (!hud)
        return;
    // Noted only once the HUD is there to receive the press, so a change wanted while it is
    // missing is tried again on the next frame.
    held = down;
    hud->BtnAlways(&control->gameObject(), down);
}

}  // namespace

// The match is exact and case-sensitive, and `out` keeps its old value when the text is unknown.
bool ParseMode(const std::string& text, Map::Type& out) {
    if (text == "One")
        out = Map::Type::One;
    else if (text == "Two")
        out = Map::Type::Two;
    else if (text == "Timer")
        out = Map::Type::Timer;
    else if (text == "No")
        out = Map::Type::No;
    else
        return false;
    return true;
}

// Same contract as ParseMode: exact names, and `out` is untouched on failure.
bool ParseDrive(const std::string& text, Drive& out) {
    if (text == "none")
        out = Drive::None;
    else if (text == "throttle")
        out = Drive::Throttle;
    else if (text == "brake")
        out = Drive::Brake;
    else if (text == "boost")
        out = Drive::Boost;
    else if (text == "weave")
        out = Drive::Weave;
    else if (text == "cautious")
        out = Drive::Cautious;
    else if (text == "tilt")
        out = Drive::Tilt;
    else if (text == "wheel")
        out = Drive::Wheel;
    else
        return false;
    return true;
}

const char* ModeName(Map::Type mode) {
    switch (mode) {
        case Map::Type::One:
            return "One";
        case Map::Type::Two:
            return "Two";
        case Map::Type::Timer:
            return "Timer";
        case Map::Type::No:
            return "No";
    }
    // Reached only for a value outside the enum, which a cast from a stored integer, as in
    // OptionsOf, can produce.
    return "One";
}

// Builds the options that drive a recorded race again. The replay must not be null, since its
// setup is read at once. The drive and the continue choice are not filled in, because during
// playback Drive and Step take both from the frames.
RaceOptions OptionsOf(const std::shared_ptr<const replay::Replay>& replay) {
    RaceOptions o;
    const replay::Setup& s = replay->setup;
    o.map = s.map;
    o.mode = static_cast<Map::Type>(s.mode);
    o.car = s.car;
    o.levels = std::array<int, 4>{s.levels[0], s.levels[1], s.levels[2], s.levels[3]};
    o.seconds = s.seconds;
    o.seed = s.seed;
    o.replay = replay;
    return o;
}

// Brings the open profile to the state the recorded race began with, by overwriting the wallet,
// best score, control type, camera and paint held by the managers. It belongs before
// HeadlessRace::Start, which reads the control type. A manager that does not exist is skipped.
void PrepareReplayProfile(const replay::Setup& s) {
    if (PlayerManager* pm = PlayerManager::Instance) {
        // The wallet is moved by the difference: 500 recorded against 300 held calls
        // AddCoins(200), 100 against 300 calls GetCoins(200), and equal amounts call neither.
        const int coins = pm->Coins();
        if (s.wallet > coins)
            pm->AddCoins(s.wallet - coins);
        else if (s.wallet < coins)
            pm->GetCoins(coins - s.wallet);
        if (s.bestScore) {
            switch (static_cast<Map::Type>(s.mode)) {
                case Map::Type::One:
                    pm->Score0(*s.bestScore);
                    break;
                case Map::Type::Two:
                    pm->Score1(*s.bestScore);
                    break;
                case Map::Type::Timer:
                    pm->Score2(*s.bestScore);
                    break;
                case Map::Type::No:
                    break;
            }
        }
    }
    if (SetManager* set = SetManager::Instance) {
        set->ControlType(s.scheme);
        set->CameraType(s.camera);
    }
    // A car index outside the list leaves the paint alone here; Start is where such an index is
    // reported as an error.
    if (CarManager* cars = CarManager::Instance;
        cars && s.car >= 0 && s.car < static_cast<int>(cars->cars.size()))
        cars->cars[static_cast<size_t>(s.car)].color =
            engine::Color(s.paint[0], s.paint[1], s.paint[2], s.paint[3]);
}

// The loop's own frame time is the engine's fixed step. Frames of a replay bring their own dt
// instead.
HeadlessRace::HeadlessRace(RaceOptions options)
    : options_(std::move(options)), loop_(engine::Time::fixedDeltaTime()) {}
// The simulated tilt lives in the engine's input, not in this object, so it would outlast the
// race. It is cleared only if this race set it.
HeadlessRace::~HeadlessRace() {
    if (tilted_)
        engine::Input::ClearAcceleration();
}

// Returns false with a message in `error` when the race cannot begin. The car, map, seconds and
// levels are checked before the first write to a manager, so a refused option changes nothing. The
// trace file and the scene come later, when the car and map are already chosen.
bool HeadlessRace::Start(std::string& error) {
    if (!CarManager::Instance || !MapManager::Instance || !GameMgr::Instance ||
        !PlayerManager::Instance) {
        error = "the game's managers do not exist (no bootstrap has run)";
        return false;
    }
    auto& cars = CarManager::Instance->cars;
    if (options_.car < 0 || options_.car >= static_cast<int>(cars.size())) {
        error = "--car must be 0.." + std::to_string(cars.size() - 1);
        return false;
    }
    auto& maps = MapManager::Instance->mapList;
    if (options_.map < 0 || options_.map >= static_cast<int>(maps.size())) {
        error = "--map must be 0.." + std::to_string(maps.size() - 1);
        return false;
    }
    if (!(options_.seconds > 0)) {
        error = "--seconds must be positive";
        return false;
    }
    Car& car = cars[static_cast<size_t>(options_.car)];
    if (options_.levels) {
        // All four levels are checked before the first is written, so a list such as 1, 2, 3, 4 is
        // refused without upgrading the car part of the way.
        for (int level : *options_.levels)
            if (level < 0 || level > 3) {
                error = "--levels must be four levels 0..3";
                return false;
            }
        // Written to the car as the garage's upgrades would.
        car.SpeedLevel((*options_.levels)[0]);
        car.BrakeLevel((*options_.levels)[1]);
        car.FuelLevel((*options_.levels)[2]);
        car.AccLevel((*options_.levels)[3]);
    }
    // This points at the entry in the manager's own list, so the race drives with the levels just
    // written.
    CarManager::Instance->currentCar = &car;
    Map& map = maps[static_cast<size_t>(options_.map)];
    map.type = options_.mode;
    MapManager::Instance->currentMap = &map;
    // Assigned for every mode, so a value left by an earlier race in the same process does not
    // carry over.
    GameMgr::Instance->police = options_.mode == Map::Type::One;

    if (!options_.tracePath.empty()) {
        trace_.open(options_.tracePath, std::ios::trunc);
        if (!trace_) {
            error = "cannot write the trace file " + options_.tracePath;
            return false;
        }
        // The names must stay in the order of the values that WriteTraceRow prints; there are
        // fifteen of each.
        trace_ << "t,speed_kmh,z,x,gear,score,coins,miss,time,over,police_active,traffic_active,"
                  "police_z,police_x,overlaps\n";
    }
    // A replay brings its own controls, so it gets no autopilot. Drive uses weave_ without a null
    // check for Weave and Cautious, so a further drive that shares that branch needs its autopilot
    // created here too.
    if (options_.drive == Drive::Weave && !options_.replay)
        weave_ = std::make_unique<WeaveAutopilot>();
    else if (options_.drive == Drive::Cautious && !options_.replay)
        weave_ = std::make_unique<WeaveAutopilot>(true);
    held_ = ControlState{};
    scheme_ = SetManager::Instance ? SetManager::Instance->ControlType() : 0;
    // The cursor exists only for a replay, and Step uses its presence to tell playback from an
    // autopilot run.
    if (options_.replay)
        cursor_.emplace(*options_.replay);
    // The setup is noted before the scene loads, so the wallet and best score are those from
    // before the race. The levels are read back from the car, which gives the real values even
    // when the options named none.
    if (options_.record) {
        replay::Setup& s = recording_.setup;
        s.gameVersion = replay::GameVersion();
        s.map = options_.map;
        s.mode = static_cast<int>(options_.mode);
        s.car = options_.car;
        s.levels[0] = car.speedLevel;
        s.levels[1] = car.brakeLevel;
        s.levels[2] = car.fuelLevel;
        s.levels[3] = car.accLevel;
        s.paint[0] = car.color.r;
        s.paint[1] = car.color.g;
        s.paint[2] = car.color.b;
        s.paint[3] = car.color.a;
        s.scheme = scheme_;
        s.camera = SetManager::Instance ? SetManager::Instance->CameraType() : 0;
        s.seed = options_.seed;
        s.seconds = options_.seconds;
        PlayerManager* pm = PlayerManager::Instance;
        s.wallet = pm->Coins();
        s.bestScore = pm->BestScore(options_.mode);
    }

    // Seeded just before the scene loads, so random draws made while loading come from the same
    // sequence on every run with this seed.
    engine::Random::InitState(options_.seed);
    // Taken before the load, so the reported wall time includes loading the scene.
    startWall_ = WallNow();
    const std::string scene = "Play" + std::to_string(options_.map);
    engine::Engine::Get().LoadSceneNow(scene);
    // Success is judged by the scene that is now active: map 2 must have brought up Play2.
    if (engine::Engine::Get().activeScene().name != scene) {
        error = "the race scene did not load";
        return false;
    }
    // Read after loading, so the race clock starts from the loaded scene. RaceTime has no meaning
    // before this line has run.
    clock_.sceneStart = engine::Time::time();
    return true;
}

double HeadlessRace::RaceTime() const {
    return clock_.Now();
}

namespace {

// The scheme the driver input runs now (-1 before the race set-up picked one).
int SchemeInUse() {
    const InputSystem* input = InputSystem::Instance;
    if (!input)
        return -1;
    // The numbers are those a frame stores: 0 tilt, 1 arrows, 2 wheel. The arrows win if more than
    // one flag is set, and -1 means none is.
    return input->arrowInput ? 1 : input->accelInput ? 0 : input->sWheelControl ? 2 : -1;
}

// A replay's frame says whether the pause screen held the game: open or close it to match.
void FollowPause(const replay::Frame& frame, GameMgr& mgr) {
    PauseViewPresenter* pause = PauseViewPresenter::Instance.get();
    // Once the race is over, the frozen time scale belongs to the game-over screen, which Step
    // handles.
    if (!pause || mgr.over)
        return;
    const bool want = (frame.controls & replay::kPause) != 0;
    // A time scale of zero alone does not prove a pause, because the game-over screen stops time
    // as well. The panel is opened or closed only when this differs from the frame, so a run of
    // paused frames opens it once.
    const bool paused = engine::Time::timeScale() == 0.0f && mgr.GameState == ::GameState::PAUSE;
    if (want && !paused)
        pause->ShowPanel();
    else if (!want && paused)
        pause->ResumeGame();
}

}  // namespace

// Works out the controls wanted for the coming frame, from the replay frame or the chosen drive,
// and passes the changes to the HUD through Hold. It does nothing until the scene's manager, HUD
// and car exist. Step calls it before the tick, so the presses act in that same frame.
void HeadlessRace::Drive() {
    GameMgr* mgr = GameMgr::Instance;
    GameViewPresenter* hud = GameViewPresenter::Instance.get();
    LineCarControl* car = mgr ? mgr->lineCarControl.get() : nullptr;
    if (!mgr || !hud || !car)
        return;
    if (frame_) {
        // The replay's pause, scheme, camera and horn, as they were changed, at any time of
        // the race; the pedals only once it runs.
        FollowPause(*frame_, *mgr);
        // A negative scheme asks for no change. The comparison is with the driver input's real
        // state, so the scheme is set again if something else in the game changed it.
        if (frame_->scheme >= 0 && frame_->scheme != SchemeInUse()) {
            if (PauseViewPresenter* pause = PauseViewPresenter::Instance.get()) {
                if (frame_->scheme == 0)
                    pause->SetTiltController();
                else if (frame_->scheme == 1)
                    pause->SetButtonController();
                else
                    pause->SetWheelController();
            }
            scheme_ = frame_->scheme;
        }
        if (frame_->camera >= 0 && frame_->camera != mgr->currentCameraParentIndex) {
            mgr->SetCameraParent(frame_->camera);
            // The index is stored as well as the view being switched, because the next frame
            // compares against it and a recording reads it.
            mgr->currentCameraParentIndex = frame_->camera;
        }
        if (frame_->controls & replay::kHorn)
            mgr->CarHorn();
        // The analog steering, whenever the game steps (behind the game-over screen too).
        if (InputSystem* input = InputSystem::Instance)
            replay::GiveSteering(*input, frame_->steer);
    }
    // Before the start and after the end nothing is pressed or released, so held_ keeps its last
    // state through those frames.
    if (!mgr->start || mgr->over)
        return;
    ControlState want;
    if (frame_) {
        const std::uint8_t c = frame_->controls;
        want.throttle = c & replay::kThrottle;
        want.brake = c & replay::kBrake;
        want.left = c & replay::kLeft;
        want.right = c & replay::kRight;
        want.boost = c & replay::kBoost;
    }
    const Car* stats = CarManager::Instance->currentCar;
    // With a replay frame `want` is already filled in, so the drive from the options is ignored.
    switch (frame_ ? Drive::None : options_.drive) {
        case Drive::None:
            break;
        case Drive::Throttle:
            want.throttle = true;
            break;
        case Drive::Brake:
            want.brake = true;
            break;
        case Drive::Boost: {
            want.throttle = true;
            ControlState& h = held_;
            // Boost is pressed only with a full tank, give or take 0.001, and then held until the
            // fuel is gone and useFull is off. With a capacity of 5 it starts at 5, stays on at 3,
            // lets go at 0 and waits for 5 again. Testing only for some fuel would switch it on
            // and off in short bursts.
            const bool full = stats && car->Fuel >= stats->Fuel() - 1e-3f;
            want.boost = h.boost ? (car->useFull || car->Fuel > 0) : full;
            break;
        }
        case Drive::Weave:
        case Drive::Cautious:
            if (!weaveScheme_) {
                // The arrow scheme, as a player picks it on the pause screen (not stored).
                if (PauseViewPresenter* pause = PauseViewPresenter::Instance.get())
                    pause->SetButtonController();
                // And the far chase view, as the pause screen's camera choice sets it (not
                // stored): there the car moves along the road at its speed, which the
                // autopilot's plan of closing speeds is made for.
                mgr->SetCameraParent(1);
                mgr->currentCameraParentIndex = 1;
                weaveScheme_ = true;
                scheme_ = 1;
            }
            want = weave_->Decide(*car, engine::Time::fixedDeltaTime());
            break;
        case Drive::Tilt:
        case Drive::Wheel: {
            const bool tilt = options_.drive == Drive::Tilt;
            // The scheme is chosen once, on the first frame of the running race; later frames only
            // move the device or the wheel.
            if (!analogScheme_) {
                if (PauseViewPresenter* pause = PauseViewPresenter::Instance.get()) {
                    if (tilt)
                        pause->SetTiltController();
                    else
                        pause->SetWheelController();
                }
                analogScheme_ = true;
                scheme_ = tilt ? 0 : 2;
            }
            want.throttle = true;
            // A slow sway from side to side, a little uneven so the steering takes many values.
            const double t = RaceTime();
            // The weights 0.7 and 0.3 add up to 1, so the sway stays within -1 and 1. At t = 1 it
            // is about 0.687, which tilts the device by about 0.041 g. It follows race time rather
            // than wall time, so the speed of the machine does not change the steering.
            const float sway =
                static_cast<float>(std::sin(t * 1.3) * 0.7 + std::sin(t * 3.1) * 0.3);
            InputSystem* input = InputSystem::Instance;
            if (tilt) {
                engine::Input::SetAcceleration({kSwayTilt * sway, 0, -1});
                // Tells the destructor that there is a tilt to clear.
                tilted_ = true;
            } else if (input && input->steeringWheel) {
                SteeringWheel& wheel = *input->steeringWheel;
                wheel.wheelBeingHeld = true;
                wheel.wheelAngle = wheel.maximumSteeringAngle * kSwayWheel * sway;
            }
            break;
        }
    }
    // Every drive and the replay meet here. Hold updates held_ as it presses, so afterwards held_
    // shows what the HUD was really given, and that is what Step records.
    ControlState& h = held_;
    Hold(hud->btnThrottleA, want.throttle, h.throttle);
    Hold(hud->btnBrakeA, want.brake, h.brake);
    Hold(hud->btnSteerLeft, want.left, h.left);
    Hold(hud->btnSteerRight, want.right, h.right);
    Hold(hud->btnFull, want.boost, h.boost);
}

// Step calls this only when a fixed step has passed, so overlapSteps counts simulation steps, not
// frames. It has to run before WriteTraceRow, which prints the overlaps_ value set here.
void HeadlessRace::Observe() {
    if (!GameMgr::Instance)
        return;
    NoteRaceFigures(clock_, result_);
    overlaps_ = CountOverlaps();
    if (overlaps_ > 0)
        ++result_.overlapSteps;
}

void HeadlessRace::WriteTraceRow() {
    if (!trace_)
        return;
    GameMgr* mgr = GameMgr::Instance;
    LineCarControl* car = mgr ? mgr->lineCarControl.get() : nullptr;
    if (!mgr || !car)
        return;
    const engine::Vector3 p = car->transform().position();
    GamePlay* play = GamePlay::Instance.get();
    const bool police = play && play->policeCar && play->policeCar->gameObject().activeSelf();
    // Without a police car the position is the zero vector, so the police_z and police_x columns
    // mean something only when there is one.
    const engine::Vector3 cop =
        play && play->policeCar ? play->policeCar->transform().position() : engine::Vector3{};
    // Positions along the road from its start: the world is moved back now and then
    // (GamePlay::kRebaseDistance), the set-up object with it.
    const double start = play ? static_cast<double>(play->transform().position().z) : 0.0;
    const size_t traffic = PoolW::Instance ? PoolW::Instance->caraiActive.size() : 0;
    char row[320];
    // The gear is printed counting from one: m_GearNum 0 appears as 1.
    std::snprintf(row, sizeof row, "%.2f,%.3f,%.3f,%.3f,%d,%d,%d,%d,%d,%d,%d,%zu,%.3f,%.3f,%d\n",
                  RaceTime(), static_cast<double>(car->CurrentSpeed()),
                  static_cast<double>(p.z) - start, static_cast<double>(p.x), car->m_GearNum + 1,
                  mgr->score, mgr->coins, mgr->miss, mgr->time, mgr->over ? 1 : 0, police ? 1 : 0,
                  traffic, static_cast<double>(cop.z) - start, static_cast<double>(cop.x),
                  overlaps_);
    trace_ << row;
}

// Advances the race by one frame and returns whether it goes on. Once it has returned false,
// finished_ stays set and later calls return at once without ticking.
bool HeadlessRace::Step() {
    if (finished_)
        return false;
    if (cursor_) {
        frame_ = cursor_->Next();
        if (!frame_) {
            // Running out of frames is the normal end of a complete recording; for one that was
            // cut short it is reported as an early end.
            result_.replayEndedEarly = !options_.replay->complete;
            finished_ = true;
            return false;
        }
    }
    Drive();
    // A recorded run ticks its step as the replay's frames hold it (whole microseconds).
    const double dt = frame_ ? frame_->dt
                      : options_.record
                          ? replay::StepOfMicros(replay::StepMicros(loop_.frameTime()))
                          : loop_.frameTime();
    replay::Frame record;
    if (options_.record) {
        record.dt = dt;
        // This has to come before the tick, so that the race steers by the rounded value the frame
        // stores. The first frame has no predecessor, and -1 counts as a scheme without analog
        // steering.
        if (InputSystem* input = InputSystem::Instance)
            record.steer = replay::TakeSteering(
                *input, recording_.runs.empty() ? -1 : recording_.runs.back().frame.scheme);
        // Taken from held_ rather than from the wish, so a press the HUD never received is not
        // recorded. Drive has already run, so this is the state for the coming tick.
        const ControlState& h = held_;
        record.controls = static_cast<std::uint8_t>(
            (h.throttle ? replay::kThrottle : 0) | (h.brake ? replay::kBrake : 0) |
            (h.left ? replay::kLeft : 0) | (h.right ? replay::kRight : 0) |
            (h.boost ? replay::kBoost : 0));
        GameMgr* m = GameMgr::Instance;
        record.camera =
            static_cast<std::int8_t>(m ? m->currentCameraParentIndex : recording_.setup.camera);
        record.scheme = static_cast<std::int8_t>(scheme_);
    }
    // A frame can pass without a fixed step, for example while the game is frozen. Comparing the
    // fixed time before and after keeps such frames out of the step count and the trace.
    const double before = engine::Time::fixedTime();
    if (!loop_.Frame(dt)) {
        finished_ = true;  // stopped by a signal or the game quitting
        // The frame just prepared was never ticked, so it is not appended; the frames before it
        // make up the whole run.
        recording_.complete = true;
        return false;
    }
    if (engine::Time::fixedTime() != before) {
        ++result_.steps;
        Observe();
        WriteTraceRow();
    }

    GameMgr* mgr = GameMgr::Instance;
    const bool frozen = engine::Time::timeScale() == 0.0f;
    // Accepts the continue: marks it in the frame being recorded, closes the game-over panel and
    // resumes the game. It uses mgr without a check, so both callers test it first. It must run
    // before the frame is appended below, or the recording would lose the continue.
    auto takeContinue = [&] {
        continueUsed_ = true;
        record.controls |= replay::kContinue;
        result_.continued = true;
        if (OverViewPresenter* over = OverViewPresenter::Instance.get())
            over->HidePanel();
        mgr->CotinueGame();
    };
    const bool replayContinues = frame_ && (frame_->controls & replay::kContinue) != 0;
    if (mgr && frozen) {
        const replay::Frame* next = cursor_ ? cursor_->Peek() : nullptr;
        if (mgr->over && frame_ && !replayContinues && next && (next->controls & replay::kPause)) {
            // The replay goes on: where it was recorded the game-over screen froze the game
            // later (an advertisement came first), so the race runs on to that frame.
            engine::Time::timeScale(1.0f);
        } else if (mgr->over) {
            // The game-over screen has frozen the game and offers the continue.
            const bool grant = frame_ ? replayContinues : options_.grantContinue;
            // A live run gets the continue once at most. A replay takes it at each frame that
            // carries the mark, however many there are.
            if (grant && (!continueUsed_ || frame_))
                takeContinue();
            else
                finished_ = true;
        } else if (mgr->time <= 0) {
            // Time is frozen, the race is not over and no time is left, so the clock ran out. A
            // plain pause with time remaining matches none of these branches and the race goes on.
            result_.timedOut = true;
            finished_ = true;
        }
    } else if (mgr && mgr->over && replayContinues) {
        // Recorded after the game-over screen froze the game, which here has not happened yet.
        takeContinue();
    }
    // The limit applies only after the countdown has ended. The small tolerance absorbs rounding
    // from adding up many steps: 59.9999999 counts as having reached 60.
    if (clock_.countDownEnd && RaceTime() >= options_.seconds - 1e-6)
        finished_ = true;
    if (options_.record) {
        // Appended last, so the frame includes a continue taken after its tick. `complete` follows
        // finished_, which marks a recording read in the middle of the run as incomplete.
        recording_.Append(record);
        recording_.complete = finished_;
    }
    // A frame budget far beyond any run, should a scene ever stall the clock.
    if (loop_.frames() >
        static_cast<long long>((options_.seconds + kCountDownSeconds + 60.0) * 200.0))
        finished_ = true;
    return !finished_;
}

// Steps until the race ends; Start must have returned true before this. The figures are then read
// through Result.
void HeadlessRace::Run() {
    while (Step()) {
    }
}

// Refreshes the totals from the managers on each call and returns a reference to the race's own
// copy. The wall time runs up to the moment of the call, so ask soon after the last step.
const RaceResult& HeadlessRace::Result() {
    result_.wallSeconds = WallNow() - startWall_;
    // The race clock can still be below zero if the run stopped early, and the clamp reports that
    // as no time driven.
    result_.gameSeconds = std::max(0.0, RaceTime());
    if (GameMgr* mgr = GameMgr::Instance) {
        result_.score = mgr->score;
        result_.coins = mgr->coins;
        result_.miss = mgr->miss;
        result_.distanceKm = mgr->distance;
        result_.highSpeedSeconds = mgr->highSpeedAll;
        result_.over = mgr->over;
        // Time left is reported for the Timer mode alone; for the others it is emptied, and ToJson
        // prints null.
        if (options_.mode == Map::Type::Timer)
            result_.timeLeft = mgr->time;
        else
            result_.timeLeft.reset();
    }
    if (PlayerManager* pm = PlayerManager::Instance) {
        result_.wallet = pm->Coins();
        result_.bestScore = pm->BestScore(options_.mode);
    }
    return result_;
}

namespace {
// Fixed-point text with the given number of decimals: 3.14159 with 2 gives 3.14.
std::string Num(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
// An empty value becomes the JSON word null, without quotes. `decimals` matters only for
// non-integer types; integers are printed whole.
template <class T>
std::string OrNull(const std::optional<T>& v, int decimals) {
    if (!v)
        return "null";
    if constexpr (std::is_integral_v<T>)
        return std::to_string(*v);
    else
        return Num(*v, decimals);
}
}  // namespace

// Writes the options and result as one JSON object on a single line, with the keys in a fixed
// order.
std::string ToJson(const RaceOptions& o, const RaceResult& r) {
    // Game seconds simulated per wall second: 90 game seconds in half a second give 180. A wall
    // time of zero gives 0 instead of a division by zero.
    const double speed = r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0.0;
    std::string s = "{";
    // The value goes in as it stands, so it must already be valid JSON; text has to bring its own
    // quotes, as the mode does.
    auto add = [&s](const char* key, const std::string& value) {
        // A length of 1 means only the opening brace is there, so the first pair gets no comma.
        if (s.size() > 1)
            s += ", ";
        s += '"';
        s += key;
        s += "\": ";
        s += value;
    };
    add("map", std::to_string(o.map));
    add("mode", std::string("\"") + ModeName(o.mode) + "\"");
    add("car", std::to_string(o.car));
    add("seed", std::to_string(o.seed));
    add("steps", std::to_string(r.steps));
    add("game_seconds", Num(r.gameSeconds, 2));
    add("wall_seconds", Num(r.wallSeconds, 6));
    add("sim_speed", Num(speed, 1));
    add("score", std::to_string(r.score));
    add("coins", std::to_string(r.coins));
    add("miss", std::to_string(r.miss));
    add("distance_km", Num(r.distanceKm, 4));
    add("high_speed_s", Num(r.highSpeedSeconds, 2));
    add("top_speed_kmh", Num(r.topSpeedKmh, 2));
    add("over", r.over ? "true" : "false");
    add("timed_out", r.timedOut ? "true" : "false");
    add("time_left", OrNull(r.timeLeft, 0));
    add("crash_at_s", OrNull(r.crashAt, 2));
    add("police_joined_at_s", OrNull(r.policeJoinedAt, 2));
    add("best_score", OrNull(r.bestScore, 0));
    add("wallet", std::to_string(r.wallet));
    add("overlap_steps", std::to_string(r.overlapSteps));
    s += "}";
    return s;
}

}  // namespace race::sim
