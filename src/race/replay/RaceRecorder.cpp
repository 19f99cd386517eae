#include "race/replay/RaceRecorder.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "race/GameMgr.h"
#include "race/InputSystem.h"
#include "race/replay/ReplaySteering.h"
#include "race/sim/Overlaps.h"
#include "savedstate/CarManager.h"
#include "savedstate/MapManager.h"
#include "savedstate/PlayerManager.h"
#include "savedstate/SetManager.h"

namespace race::replay {
namespace {

// A snapshot of the running race goes to the writer this often (frames).
constexpr long long kSnapshotFrames = 120;
// Races in the window end when the player leaves them, not after a set time.
constexpr double kOpenEnded = 1e6;

std::unique_ptr<RaceRecorder>& Slot() {
    static std::unique_ptr<RaceRecorder> recorder;
    return recorder;
}

std::optional<int> BestOf(int mode) {
    PlayerManager* pm = PlayerManager::Instance;
    return pm ? pm->BestScore(static_cast<Map::Type>(mode)) : std::nullopt;
}

}  // namespace

RaceRecorder& RaceRecorder::Install(std::filesystem::path dir) {
    Uninstall();
    Slot().reset(new RaceRecorder(std::move(dir)));
    engine::Engine::Get().AddSystem(Slot().get());
    return *Slot();
}

void RaceRecorder::Uninstall() {
    if (!Slot())
        return;
    engine::Engine::Get().RemoveSystem(Slot().get());
    Slot()->Finish();
    Slot().reset();  // the writer finishes its jobs
}

RaceRecorder* RaceRecorder::Instance() {
    return Slot().get();
}

void RaceRecorder::NoteHorn() {
    if (RaceRecorder* r = Instance())
        r->horn_ = true;
}

RaceRecorder::RaceRecorder(std::filesystem::path dir) : writer_(std::move(dir)) {
    // What a kill left half-written before this copy of the game took the profile.
    writer_.RemoveLeftovers();
}

RaceRecorder::~RaceRecorder() = default;

void RaceRecorder::OnSceneBuilding(const engine::SceneInfo& scene) {
    if (scene.name.size() == 5 && scene.name.starts_with("Play") && scene.name[4] >= '0' &&
        scene.name[4] <= '2')
        Begin(scene.name[4] - '0');
}

void RaceRecorder::Begin(int map) {
    Finish();
    CarManager* cars = CarManager::Instance;
    MapManager* maps = MapManager::Instance;
    if (!cars || !cars->currentCar || !maps || !maps->currentMap)
        return;
    // The race's own random numbers, drawn from the game's: a seeded script stays repeatable.
    const auto seed = static_cast<std::uint32_t>(engine::Random::Range(1, 0x7fffffff));
    engine::Random::InitState(seed);
    // And its physics steps on the phase a replay starts on.
    engine::Time::RestartPhysicsClock();

    replay_ = Replay{};
    Setup& s = replay_.setup;
    const Car& car = *cars->currentCar;
    s.gameVersion = GameVersion();
    s.map = map;
    s.mode = static_cast<int>(maps->currentMap->type);
    s.car = car.id;
    s.levels[0] = car.speedLevel;
    s.levels[1] = car.brakeLevel;
    s.levels[2] = car.fuelLevel;
    s.levels[3] = car.accLevel;
    s.paint[0] = std::clamp(car.color.r, 0.0f, 1.0f);
    s.paint[1] = std::clamp(car.color.g, 0.0f, 1.0f);
    s.paint[2] = std::clamp(car.color.b, 0.0f, 1.0f);
    s.paint[3] = std::clamp(car.color.a, 0.0f, 1.0f);
    if (SetManager* set = SetManager::Instance) {
        s.scheme = std::clamp(set->ControlType(), 0, 2);
        s.camera = std::clamp(set->CameraType(), 0, 3);
    }
    s.seed = seed;
    s.seconds = kOpenEnded;
    s.wallet = PlayerManager::Instance ? std::max(0, PlayerManager::Instance->Coins()) : 0;
    s.bestScore = BestOf(s.mode);

    running_ = true;
    heldByOver_ = ended_ = horn_ = false;
    framesSinceSnapshot_ = 0;
    stamp_ = StampNow();
    clock_.sceneStart = engine::Time::time();
    lastFixedTime_ = engine::Time::fixedTime();
    clock_.countDownEnd.reset();
    result_ = sim::RaceResult{};
}

double RaceRecorder::RaceTime() const {
    return clock_.Now();
}

// What the sim notes after each frame that ran a physics step, read here before the next.
void RaceRecorder::Observe() {
    if (engine::Time::fixedTime() == lastFixedTime_)
        return;
    lastFixedTime_ = engine::Time::fixedTime();
    ++result_.steps;
    sim::NoteRaceFigures(clock_, result_);
    // As the sim counts them after each frame that stepped, so a replay prints the same.
    if (sim::CountOverlaps() > 0)
        ++result_.overlapSteps;
}

Frame RaceRecorder::Capture(double dt) {
    Frame f;
    f.dt = dt;
    GameMgr* mgr = GameMgr::Instance;
    InputSystem* input = InputSystem::Instance;
    std::uint8_t c = 0;
    if (input) {
        if (input->motorInput > 0.5f)
            c |= kThrottle;
        if (input->handBrake != 0)
            c |= kBrake;
        if (input->left)
            c |= kLeft;
        if (input->right)
            c |= kRight;
        f.scheme = static_cast<std::int8_t>(input->arrowInput      ? 1
                                            : input->accelInput    ? 0
                                            : input->sWheelControl ? 2
                                                                   : -1);
        // The tilt's or the wheel's steering, rounded to what the frame holds before the
        // frame's steps use it.
        f.steer =
            TakeSteering(*input, replay_.runs.empty() ? -1 : replay_.runs.back().frame.scheme);
    }
    if (mgr) {
        if (mgr->useFull)
            c |= kBoost;
        f.camera = static_cast<std::int8_t>(std::clamp(mgr->currentCameraParentIndex, 0, 3));
    }
    if (std::exchange(horn_, false))
        c |= kHorn;
    // Held by the pause screen; or, after a crash, still running behind the game-over screen.
    const bool frozen = engine::Time::timeScale() == 0.0f;
    if (mgr &&
        ((frozen && mgr->GameState == GameState::PAUSE && !mgr->over) || (!frozen && mgr->over)))
        c |= kPause;
    f.controls = c;
    return f;
}

void RaceRecorder::BeforeFrame(double dt) {
    if (!running_)
        return;
    Observe();
    if (replay_.Frames() == 0) {
        // The scene's objects start in this frame: what the controller holds is still the
        // last race's, so nothing but the time step is noted.
        Frame first;
        first.dt = dt;
        horn_ = false;
        if (dt > 0)
            replay_.Append(first);
        return;
    }
    GameMgr* mgr = GameMgr::Instance;
    const bool frozen = engine::Time::timeScale() == 0.0f;
    if (heldByOver_ && mgr && !mgr->over) {
        // The player took the continue: the frame that froze the game carries it.
        heldByOver_ = false;
        if (!replay_.runs.empty()) {
            Run& last = replay_.runs.back();
            Frame marked = last.frame;
            marked.controls |= kContinue;
            if (--last.count == 0)
                replay_.runs.pop_back();
            replay_.runs.push_back({marked, 1});
        }
        result_.continued = true;
    }
    if (mgr && frozen && mgr->over)
        heldByOver_ = true;
    else if (mgr && frozen && !mgr->over && mgr->time <= 0 && clock_.countDownEnd)
        ended_ = result_.timedOut = true;
    // An advertisement on screen holds the game: such frames change nothing a replay needs
    // (a replay shows none).
    if (heldByOver_ || ended_ || engine::Time::held() || !(dt > 0))
        return;
    replay_.Append(Capture(dt));
    if (++framesSinceSnapshot_ >= kSnapshotFrames) {
        framesSinceSnapshot_ = 0;
        writer_.Snapshot(replay_, ReplayFileName(stamp_, replay_.setup.mode, std::nullopt));
    }
}

std::filesystem::path RaceRecorder::SaveForWatching() {
    if (!running_ || replay_.Frames() == 0)
        return {};
    Replay now = replay_;
    now.complete = true;
    const std::string running = ReplayFileName(stamp_, now.setup.mode, std::nullopt);
    writer_.Snapshot(std::move(now), running);
    writer_.Drain();
    return writer_.dir() / running;
}

void RaceRecorder::Finish() {
    if (!running_)
        return;
    running_ = false;
    Observe();
    if (replay_.Frames() == 0)
        return;
    replay_.complete = true;
    GameMgr* mgr = GameMgr::Instance;
    sim::RaceResult& r = result_;
    r.gameSeconds = std::max(0.0, RaceTime());
    if (mgr) {
        r.score = mgr->score;
        r.coins = mgr->coins;
        r.miss = mgr->miss;
        r.distanceKm = mgr->distance;
        r.highSpeedSeconds = mgr->highSpeedAll;
        r.over = mgr->over;
        if (replay_.setup.mode == static_cast<int>(Map::Type::Timer))
            r.timeLeft = mgr->time;
    }
    r.bestScore = BestOf(replay_.setup.mode);
    r.wallet = PlayerManager::Instance ? PlayerManager::Instance->Coins() : 0;
    sim::RaceOptions o;
    o.map = replay_.setup.map;
    o.mode = static_cast<Map::Type>(replay_.setup.mode);
    o.car = replay_.setup.car;
    o.seed = replay_.setup.seed;
    lastResult_ = sim::ToJson(o, r);
    const std::string running = ReplayFileName(stamp_, replay_.setup.mode, std::nullopt);
    const std::string final = ReplayFileName(stamp_, replay_.setup.mode, r.score);
    engine::Log::Info("replay: race " + final + " " + lastResult_);
    writer_.Finish(std::move(replay_), running, final);
    replay_ = Replay{};
}

}  // namespace race::replay
