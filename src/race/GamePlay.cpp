/*
 * Builds the race when the scene starts, then drives it one physics step at a time. Start
 * instantiates the current car's prefab and hands it to the traffic spawner and the race
 * controller; FixedUpdate reads it back from the controller, so no copy of the reference is kept
 * here. A step runs the controller's bookkeeping first, then may bring in a waiting police car,
 * and last moves the world back if the car has gone far from the origin.
 */
#include "race/GamePlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "race/GameContext.h"
#include "race/GameMgr.h"
#include "race/LineCarAudio.h"
#include "race/LineCarControl.h"
#include "race/ResManager.h"
#include "race/SoundManager.h"
#include "savedstate/CarManager.h"
#include "savedstate/SetManager.h"
#include "traffic/PoliceCar.h"
#include "traffic/RoadBodies.h"
#include "traffic/SpawnParent.h"

using engine::Vector3;

engine::Ref<GamePlay> GamePlay::Instance;

namespace {
constexpr float kPoliceEntryKmh = 80.0f;
}

void GamePlay::Start() {
    Instance = this;
    const Vector3 pos = transform().position();
    follow = {pos.x, pos.y + 7.0f, 8.05f};
    GameMgr* mgr = GameMgr::Instance;
    if (!mgr)
        return;
    mgr->over = false;

    // With no current car the id falls back to 0, the first prefab; an id outside the list leaves
    // the model empty and ends the set-up below.
    const int carId = CarManager::Instance && CarManager::Instance->currentCar
                          ? CarManager::Instance->currentCar->id
                          : 0;
    GameContext* ctx = GameContext::gameContext.get();
    engine::PrefabPtr model;
    if (ctx && carId >= 0 && carId < static_cast<int>(ctx->prefabs.size()))
        model = ctx->prefabs[static_cast<size_t>(carId)];
    if (!model) {
        engine::Log::Error("race: the scene has no model for the current car");
        return;
    }
    engine::GameObject* carObj = model->Instantiate(pos, transform().rotation());
    auto* car = carObj->GetComponent<LineCarControl>();
    if (spawnParent)
        spawnParent->play = carObj;
    // Assigned before the null check, so a model without the component leaves the controller with
    // no car rather than one from an earlier race, and FixedUpdate then stops after the
    // bookkeeping.
    mgr->lineCarControl = car;
    mgr->spawnParent = spawnParent;
    if (!car) {
        engine::Log::Error("race: the car model carries no LineCarControl");
        return;
    }

    if (SetManager::Instance && car->lineCarAudio && car->lineCarAudio->source)
        SetManager::Instance->AddAudio(car->lineCarAudio->source);
    if (SoundManager::Instance)
        SoundManager::Instance->StopBGM();

    mgr->InitPlayer();

    if (!policeCar && ResManager::Instance) {
        ResAsset asset = ResManager::Instance->LoadPrefab("PoliceCar");
        if (asset.prefab) {
            engine::GameObject* obj = asset.prefab->Instantiate(pos, transform().rotation());
            policeCar = obj->GetComponent<PoliceCar>();
            if (policeCar) {
                policeCar->road = roads;
                policeCar->roadWays = roadWay;
            }
            // A car loaded here waits inactive, the state FixedUpdate looks for before bringing it
            // in. One that was already set is switched on at once.
            obj->SetActive(false);
        }
    } else if (policeCar) {
        policeCar->gameObject().SetActive(true);
    }
    if (policeCar)
        policeCar->player = car;
}

void GamePlay::FixedUpdate() {
    GameMgr* mgr = GameMgr::Instance;
    if (!mgr)
        return;
    mgr->GameUpdate();
    LineCarControl* car = mgr->lineCarControl.get();
    if (!car)
        return;
    if (policeCar && !policeCar->gameObject().activeSelf() &&
        car->CurrentSpeed() >= kPoliceEntryKmh)
        BringInPolice(*car);
    KeepNearOrigin(*car);
}

// The police car enters 20 units behind the player on the set-up's lane; when a car is there,
// on the nearest free lane (the same distance behind), and when every lane is taken, a step
// later.
void GamePlay::BringInPolice(LineCarControl& car) {
    const Vector3 here = transform().position();
    const float z = car.transform().position().z - 20.0f;
    engine::Transform& cop = policeCar->transform();
    const Vector3 before = cop.position();
    std::vector<float> lanes{here.x};
    for (engine::Transform* marker : roadWay)
        if (marker)
            lanes.push_back(marker->position().x);
    // The first entry stays out of the sort so the set-up's lane is tried first. With here.x at 2
    // and markers at -6, -2 and 5, the order is 2, 5, -2, -6.
    std::sort(lanes.begin() + 1, lanes.end(),
              [&](float a, float b) { return std::fabs(a - here.x) < std::fabs(b - here.x); });
    const engine::Collider* body = policeCar->Body();
    const traffic::RoadBodies& road = traffic::RoadBodies::Now();
    for (float x : lanes) {
        // The inactive car is moved first so that its bounds are measured on the candidate lane;
        // if no lane works, its old position is put back.
        cop.position({x, here.y, z});
        traffic::Body spot;
        if (!body || !traffic::BoundsOf(*body, spot))
            break;
        bool free = true;
        for (size_t i = 0; i < road.size() && free; ++i) {
            const traffic::Body& other = road[i];
            // Boxes clash only when they overlap on both axes after widening by kKeepGap, so
            // enough room on either axis leaves the lane free.
            free = !(spot.minX < other.maxX + traffic::kKeepGap &&
                     other.minX < spot.maxX + traffic::kKeepGap &&
                     spot.minZ < other.maxZ + traffic::kKeepGap &&
                     other.minZ < spot.maxZ + traffic::kKeepGap);
        }
        if (free) {
            policeCar->speed = 25.0f;
            policeCar->gameObject().SetActive(true);
            return;
        }
    }
    cop.position(before);
}

void GamePlay::KeepNearOrigin(LineCarControl& car) {
    if (car.transform().position().z < kRebaseDistance)
        return;
    // A car at z 4100 continues from 4. The road boxes belong to the old positions, so they are
    // invalidated right after the shift.
    engine::Engine::Get().ShiftSceneOrigin({0, 0, -kRebaseDistance});
    traffic::RoadBodies::Invalidate();
}
