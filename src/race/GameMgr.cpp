/*
 * Runs one race from set-up to settlement and keeps its score, coins, clock and distance.
 * InitPlayer must come after lineCarControl is assigned; GameUpdate then advances fuel, high-speed
 * time, traffic spawning, clock and camera each step. A crash or an expired clock saves the score
 * and pays the coins, and a crashed run can be resumed with its counters intact. The HUD, the
 * managers and the car are looked up when needed and may be absent, so nearly every use is
 * guarded.
 */
#include "race/GameMgr.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"
#include "race/GameContext.h"
#include "race/GamePlay.h"
#include "race/InputSystem.h"
#include "race/LineCarAudio.h"
#include "race/LineCarControl.h"
#include "race/RaceMode.h"
#include "race/SoundManager.h"
#include "race/replay/RaceRecorder.h"
#include "savedstate/CarManager.h"
#include "savedstate/PlayerManager.h"
#include "savedstate/PrefsStore.h"
#include "savedstate/SetManager.h"
#include "screens/GameInfoViewPresenter.h"
#include "screens/GameViewPresenter.h"
#include "screens/OverViewPresenter.h"
#include "screens/PauseViewPresenter.h"
#include "traffic/PoolW.h"
#include "traffic/SpawnParent.h"

using engine::Vector3;

GameMgr* GameMgr::Instance = nullptr;

namespace {
constexpr float kHighSpeed = 80.0f;
// The clock's fraction is a float stepped by the physics step; a little slack keeps the second
// boundaries on the step at which they are due despite rounding.
constexpr float kClockSlack = 1e-4f;

GameViewPresenter* Hud() {
    return GameViewPresenter::Instance.get();
}
GameInfoViewPresenter* Info() {
    return GameInfoViewPresenter::Instance.get();
}
}  // namespace

GameMgr::GameMgr() {
    Instance = this;
}

GameMgr::~GameMgr() {
    // Only the registered object clears the pointer, so destroying another one cannot unregister
    // it.
    if (Instance == this)
        Instance = nullptr;
}

// Counters are reset even when there is no car; everything after that needs one.
void GameMgr::InitPlayer() {
    menuBack = false;
    start = false;
    useFull = false;

    score = coins = miss = 0;
    coinsPaid = 0;
    distance = highSpeedAll = highSpeedOnce = 0;
    // Running sums are kept in double, because adding small steps to a growing float would lose
    // precision. The float fields are copies for display.
    highSpeedAllSum_ = highSpeedOnceSum_ = 0;
    time = 60;
    timer = 1;
    addTime = false;
    // No gear is displayed yet, so the first update writes the text whatever gear the car is in.
    lastGearShown_ = -1;

    LineCarControl* car = lineCarControl.get();
    if (!car)
        return;
    Car* stats = CarManager::Instance ? CarManager::Instance->currentCar : nullptr;
    if (stats) {
        car->MaxSpeed = stats->MaxSpeed();
        car->Brake = stats->Brake();
        car->Acc = stats->Acc();
        car->Fuel = stats->Fuel();
    }
    car->ForgetBoostBonus();

    if (SetManager* set = SetManager::Instance) {
        // The mirror list is rebuilt for the new car before the current setting is passed back in,
        // so the setting is applied with this car's camera in the list.
        set->mirrorList.clear();
        if (car->backCamera)
            set->mirrorList.push_back(car->backCamera);
        set->SetUseMirrors(set->UseMirrors());
    }

    GamePlay* play = GamePlay::Instance.get();
    cameraParent.clear();
    // The order fixes the meaning of the saved camera index and of the cases in SetCarBodyRotate.
    // Without a GamePlay object entry 2 is null, and ChangeCameraPosition then leaves the camera
    // where it is.
    cameraParent.push_back(car->cameraFollow1);
    cameraParent.push_back(car->cameraFollow2);
    cameraParent.push_back(play ? play->CameraFollow3 : nullptr);
    cameraParent.push_back(car->cameraFollow3);
    int saved = SetManager::Instance ? SetManager::Instance->CameraType() : 0;
    if (saved < 0 || saved >= static_cast<int>(cameraParent.size())) {
        engine::Log::Warning("race: saved camera position out of range, using the first mount");
        saved = 0;
    }
    // A motorbike starts on mount 0 whatever was saved; the saved choice itself is not changed.
    currentCameraParentIndex = car->isMoto ? 0 : saved;
    tran = cameraParent[static_cast<size_t>(currentCameraParentIndex)];
    SetCarBodyRotate(currentCameraParentIndex);

    if (play)
        follow3 = play->follow;

    if (auto* hud = Hud())
        hud->UpdateImgFull(car->Fuel);
    if (auto* pause = PauseViewPresenter::Instance.get())
        pause->SetDefController();
    if (auto* info = Info(); info && info->imgTime)
        info->imgTime->gameObject().SetActive(race::IsTimerMap());

    if (car->rigi)
        car->rigi->isKinematic(false);
    if (car->collider)
        car->collider->isTrigger(false);
    car->useFull = false;

    if (InputSystem::Instance)
        InputSystem::Instance->lineCarControl = car;
    // Records the starting x and y for the traffic row. Only z follows the car later, so steering
    // does not shift the row sideways.
    spawnParentTemp = car->transform().position();

    if (PoolW::Instance && GameContext::gameContext)
        PoolW::Instance->Init(GameContext::gameContext->ais);
}

// One step of the race. The speed is read first because the high-speed timers and the HUD use it,
// and the camera moves last, after its possible mounts have been placed.
void GameMgr::GameUpdate() {
    LineCarControl* car = lineCarControl.get();
    if (!car)
        return;
    GamePlay* play = GamePlay::Instance.get();
    const float dt = engine::Time::deltaTime();
    const Vector3 carPos = car->transform().position();

    currentSpeed = car->CurrentSpeed();
    if (currentSpeed >= kHighSpeed) {
        highSpeedAllSum_ += static_cast<double>(dt);
        highSpeedAll = static_cast<float>(highSpeedAllSum_);
    }
    HighSpeedOnce();

    if (engine::GameObject* t = triggerScoreCar.get())
        t->transform().position(carPos);

    Car* stats = CarManager::Instance ? CarManager::Instance->currentCar : nullptr;
    if (!useFull) {
        // Fuel refills at 0.1 a second and drains at 1 a second, so one second of use takes ten
        // seconds to win back. The refill stops at the car's own maximum.
        car->Fuel += 0.1f * dt;
        if (stats && car->Fuel > stats->Fuel())
            car->Fuel = stats->Fuel();
        if (auto* hud = Hud())
            hud->UpdateImgFull(car->Fuel);
    } else if (car->Fuel > 0) {
        car->Fuel -= dt;
        if (auto* hud = Hud())
            hud->UpdateImgFull(car->Fuel);
    }

    UpdateCurrentSpeed();

    if (play) {
        follow3.z = carPos.z - play->follow.z;
        if (play->CameraFollow3)
            play->CameraFollow3->position(follow3);
    }

    // The spawn row stays 100 units ahead of the car. It moves before the start as well, but
    // releases no cars until start is set.
    spawnParentTemp.z = carPos.z + 100.0f;
    if (SpawnParent* row = spawnParent.get()) {
        row->transform().position(spawnParentTemp);
        if (start)
            row->SpawnCar();
    }

    // The world is moved back now and then (GamePlay::kRebaseDistance) with the set-up object,
    // so this difference is the road travelled; taken in double, it is rounded only once.
    if (play)
        distance = static_cast<float>(
            (static_cast<double>(carPos.z) - static_cast<double>(play->transform().position().z)) *
            0.001);
    UpdateDistance();
    ChangeCameraPosition();
}

void GameMgr::HighSpeedOnce() {
    GameInfoViewPresenter* info = Info();
    if (currentSpeed >= kHighSpeed) {
        highSpeedOnceSum_ += static_cast<double>(engine::Time::deltaTime());
        highSpeedOnce = static_cast<float>(highSpeedOnceSum_);
        if (info) {
            info->UpdateHighSpeed(highSpeedOnce);
            info->ShowOrHideHighSpeed(true);
        }
    } else {
        // Falling below the threshold ends the current streak and hides its display; the run's
        // total in highSpeedAll is kept.
        highSpeedOnce = 0;
        highSpeedOnceSum_ = 0;
        if (info)
            info->ShowOrHideHighSpeed(false);
    }
}

void GameMgr::UpdateCurrentSpeed() {
    GameInfoViewPresenter* info = Info();
    LineCarControl* car = lineCarControl.get();
    if (!info || !car)
        return;
    info->UpdateCurrentSpeed(currentSpeed);
    // The text is rebuilt only when the gear changes. Gears count from 0 inside the car and from 1
    // on screen, so m_GearNum 0 shows as "1".
    if (info->txtCurrentGear && car->m_GearNum != lastGearShown_) {
        lastGearShown_ = car->m_GearNum;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", car->m_GearNum + 1);
        info->txtCurrentGear->text(buf);
    }
}

// Distance is already computed by GameUpdate; what is left here is the clock, which runs only on
// timer maps.
void GameMgr::UpdateDistance() {
    if (race::IsTimerMap())
        UpdateTime();
}

void GameMgr::ShowTime() {
    GameInfoViewPresenter* info = Info();
    if (!info || !info->txtTime)
        return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", time);
    info->txtTime->text(buf);
}

void GameMgr::UpdateTime() {
    const float dt = engine::Time::deltaTime();
    // While addTime is set the fraction climbs five times as fast as real time, so the clock gains
    // a second every 0.2 s.
    if (addTime) {
        timer += 5.0f * dt;
        if (timer >= 1.0f - kClockSlack) {
            // Subtracting instead of zeroing carries any excess into the next second, so no time
            // is lost between boundaries.
            timer -= 1.0f;
            time += 1;
            ShowTime();
        }
    } else {
        timer -= dt;
        // Counting down from 1 with a step of 0.02 takes 50 steps for each second. The slack
        // catches a remainder such as 0.00001, which would otherwise cost one more step.
        if (timer <= kClockSlack) {
            timer = 1.0f;
            time -= 1;
            ShowTime();
            // A run that has just crashed is already being settled; the clock must not pay
            // it a second time.
            if (time <= 0 && !over)
                CarTimeOver();
        }
    }
}

void GameMgr::UpdateScore() {
    if (GameInfoViewPresenter* info = Info())
        info->UpdateScore(score);
}

// Pays only what this run has earned since the last payment. If a crash paid 120 coins and the
// continued run ends with 200, the second call adds 80. Without a player manager nothing is marked
// as paid.
void GameMgr::PayRun() {
    if (PlayerManager* pm = PlayerManager::Instance) {
        pm->AddCoins(coins - coinsPaid);
        coinsPaid = coins;
    }
}

// Settles a crash: saves and pays first, then fills in the results, removes the traffic car that
// was hit and shows the panel. With no map type or no player manager the settlement is skipped,
// but the panel still opens.
void GameMgr::CarCollisionOver(engine::GameObject* obj) {
    LineCarControl* car = lineCarControl.get();
    if (car && car->fontLight)
        car->fontLight->SetActive(false);
    PlayerManager* pm = PlayerManager::Instance;
    OverViewPresenter* overView = OverViewPresenter::Instance.get();
    const Map::Type type = race::CurrentMapType();
    if (type != Map::Type::No && pm) {
        // The best score and the run's coins are one save, made before the results show.
        PrefsStore::Transaction payment;
        int best = 0;
        // Each mode has its own score slot. The value is read back after the write, so the panel
        // shows what the manager holds and not simply this run's score.
        switch (type) {
            case Map::Type::Timer:
                pm->Score2(score);
                best = pm->Score2();
                break;
            case Map::Type::Two:
                pm->Score1(score);
                best = pm->Score1();
                break;
            default:
                pm->Score0(score);
                best = pm->Score0();
                break;
        }
        PayRun();
        payment.Commit();
        if (overView)
            overView->UpdateOverInfo(score, coins, best, distance, miss, highSpeedAll);
    }
    if (PoolW::Instance && obj)
        PoolW::Instance->HideAICar(obj);
    if (overView)
        overView->ShowPanel();
}

// Settles a run whose clock ran out. It uses the same score slot as the Timer case of a crash but
// opens the results with Show2. Without a player manager the best score is shown as 0 and no coins
// are paid.
void GameMgr::CarTimeOver() {
    PlayerManager* pm = PlayerManager::Instance;
    OverViewPresenter* overView = OverViewPresenter::Instance.get();
    int best = 0;
    if (pm) {
        PrefsStore::Transaction payment;
        pm->Score2(score);
        PayRun();
        payment.Commit();
        best = pm->Score2();
    }
    if (overView) {
        overView->UpdateOverInfo(score, coins, best, distance, miss, highSpeedAll);
        overView->Show2();
    }
}

// Resumes a crashed run, for instance when a rewarded advert is granted. Score, coins and
// coinsPaid are left alone, so the run carries on and PayRun later pays only the difference.
void GameMgr::CotinueGame() {
    if (auto* info = Info())
        info->ShowPanel();
    if (auto* hud = Hud())
        hud->ShowPanel();
    engine::Time::timeScale(1.0f);
    // Cleared before the car check, so the clock can end the run again even if there is no car to
    // restore.
    over = false;
    LineCarControl* car = lineCarControl.get();
    if (!car)
        return;
    // Puts the body back on the car's root, then restores the same dynamic, solid state that
    // InitPlayer sets up.
    if (car->Body)
        car->Body->localPosition(Vector3::zero());
    if (car->rigi)
        car->rigi->isKinematic(false);
    if (car->collider)
        car->collider->isTrigger(false);
    if (car->lineCarAudio && car->lineCarAudio->source)
        car->lineCarAudio->source->Play();
}

void GameMgr::CarFull(bool b) {
    LineCarControl* car = lineCarControl.get();
    if (!car)
        return;
    // This is the car's own flag. GameUpdate drains or refills according to the useFull of this
    // object, which this method leaves unchanged.
    car->useFull = b;
    if (b) {
        if (car->Fuel > 0) {
            if (car->fullAudioSource)
                car->fullAudioSource->Play();
            car->GiveBoostBonus();
            if (car->flame)
                car->flame->SetActive(true);
        } else {
            // An empty tank refuses the request: the flag set above is taken back, and there is no
            // sound, flame or bonus.
            car->useFull = false;
        }
    } else {
        if (car->fullAudioSource)
            car->fullAudioSource->Stop();
        if (car->flame)
            car->flame->SetActive(false);
        // Whether the tank ran dry first or not, the bonus goes exactly once.
        car->TakeBoostBonus();
    }
}

void GameMgr::CarHorn() {
    // Noted before anything that depends on the car or the sound manager, so the recording gets
    // the horn even when either is absent.
    race::replay::RaceRecorder::NoteHorn();
    LineCarControl* car = lineCarControl.get();
    if (car && car->fontLight)
        car->fontLight->SetActive(!car->fontLight->activeSelf());
    if (SoundManager::Instance)
        SoundManager::Instance->PlayAudio("Car_Horn2");
}

void GameMgr::SetCarRearLight(bool b) {
    LineCarControl* car = lineCarControl.get();
    if (car && car->rearLight)
        car->rearLight->SetActive(b);
}

void GameMgr::SetCameraParent() {
    if (cameraParent.empty())
        return;
    // Steps to the next mount and wraps round: with four mounts, index 3 becomes 4 and then 0.
    currentCameraParentIndex += 1;
    if (currentCameraParentIndex < 0 ||
        currentCameraParentIndex >= static_cast<int>(cameraParent.size()))
        currentCameraParentIndex = 0;
    tran = cameraParent[static_cast<size_t>(currentCameraParentIndex)];
    SetCarBodyRotate(currentCameraParentIndex);
}

// Selects a mount directly and ignores an index out of range. currentCameraParentIndex is not
// updated, so the next call without an argument steps on from the earlier position.
void GameMgr::SetCameraParent(int index) {
    if (index < 0 || index >= static_cast<int>(cameraParent.size()))
        return;
    tran = cameraParent[static_cast<size_t>(index)];
    SetCarBodyRotate(index);
}

// Sets how far the body may lean for the chosen mount, using the index order of cameraParent.
void GameMgr::SetCarBodyRotate(int index) {
    LineCarControl* car = lineCarControl.get();
    if (!car)
        return;
    switch (index) {
        case 0:
            car->bodyRotationY = 3;
            car->bodyRotationX = 0;
            car->bodyRotationZ = car->isMoto ? -15.0f : 1.5f;
            break;
        case 1:
            car->bodyRotationY = 4;
            car->bodyRotationX = 2;
            car->bodyRotationZ = 4;
            break;
        case 2:
            car->bodyRotationY = 5;
            car->bodyRotationX = 2;
            car->bodyRotationZ = 4;
            break;
        // The last mount has no values of its own, so the car keeps those of the mount used before
        // it.
        default:
            break;
    }
}

void GameMgr::ChangeCameraPosition() {
    LineCarControl* car = lineCarControl.get();
    engine::Transform* mount = tran.get();
    if (!car || !car->cameraContnier || !mount)
        return;
    engine::Transform* cam = car->cameraContnier;
    // After a change of mount the camera is attached with its world pose kept, which avoids a
    // jump. The glide to the new mount begins on the next call.
    if (cam->parent() != mount) {
        cam->SetParent(mount, true);
        return;
    }
    // Eases position and rotation together; at 60 steps a second k is about 0.17, so each step
    // closes roughly a sixth of the gap. Once the offset is within 0.001 both stop, the rotation
    // included.
    if (cam->localPosition().magnitude() > 0.001f) {
        const float k = 10.0f * engine::Time::deltaTime();
        cam->localPosition(Vector3::Lerp(cam->localPosition(), Vector3::zero(), k));
        cam->rotation(engine::Quaternion::Lerp(cam->rotation(), mount->rotation(), k));
    }
}
