/*
 * Assembles a small race scene and advances it in fixed steps. Build creates the map and race
 * managers, loads a scene whose callback makes the road and player, wires these into the race
 * manager, fills the car pool and attaches the driver. Step then ticks the engine, and the driver
 * moves the player and runs the race update. Spawn and SetPlayerKmh use the road and player, so
 * Build must come first.
 */
#include "TrafficFixture.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "traffic/SpawnParent.h"
#include "traffic/Types.h"

namespace traffic_test {

void Driver::FixedUpdate() {
    if (!car)
        return;
    // The car's motion along the road, as its own step would record it.
    car->roadSpeed = move ? car->speed : 0.0f;
    // At speed 25 this is 25 * 0.02 = 0.5 units a step.
    if (move)
        car->transform().Translate(engine::Vector3::forward() * (car->speed * kStep));
    if (bookkeeping && GameMgr::Instance)
        GameMgr::Instance->GameUpdate();
}

void TrafficScene::SetUp() {
    engine::Engine::Reset();
}

void TrafficScene::TearDown() {
    // The engine is reset while both managers still exist, so whatever it tears down can still
    // reach them.
    engine::Engine::Reset();
    mgr.reset();
    maps.reset();
}

namespace {
LineCarControl* MakePlayer(engine::Vector3 at) {
    engine::Engine::BuildBatch batch;
    engine::GameObject* root = engine::GameObject::Create("PlayerCar");
    root->tag(std::string(Tag::Player));
    root->layer(RaceLayers::Player);
    root->transform().position(at);
    root->AddComponent<engine::Rigidbody>();
    auto* body = root->AddComponent<engine::BoxCollider>();
    body->size = {kCarWidth, 1.4f, kCarLength};
    // Half the 1.4 height, so the box's underside lies at the car's origin height.
    body->center = {0, 0.7f, 0};
    engine::GameObject* shell = engine::GameObject::Create("Body", &root->transform());
    engine::GameObject* front = engine::GameObject::Create("Front", &shell->transform());
    content::AddFrontCrashZone(front->transform(), kCarLength, kCarWidth);
    content::AddEffectTriggers(root->transform(), kCarLength, kCarWidth);
    auto* car = root->AddComponent<LineCarControl>();
    car->MaxSpeed = 200;
    return car;
}
}  // namespace

void TrafficScene::Build(Map::Type mode, int seed) {
    // Seeded before anything is built, so random draws during the build repeat for the same seed.
    engine::Random::InitState(seed);
    maps = std::make_unique<MapManager>();
    maps->currentMap = &maps->mapList[0];
    maps->currentMap->type = mode;
    mgr = std::make_unique<GameMgr>();
    mgr->police = mode == Map::Type::One;

    engine::Engine::Get().RegisterScene(1, "Play0", [this] {
        road = content::BuildRoad(nullptr, 0);
        player = MakePlayer(road.playerStart);
    });
    // Runs the callback above, which fills road and player; the lines below depend on both.
    engine::Engine::Get().LoadSceneNow("Play0");

    mgr->lineCarControl = player;
    mgr->spawnParent = road.spawnParent;
    mgr->spawnParentTemp = player->transform().position();
    road.spawnParent->play = &player->gameObject();
    road.pool->Init(content::TrafficTemplates());
    engine::GameObject* d = engine::GameObject::Create("Driver");
    driver = d->AddComponent<Driver>();
    driver->car = player;
    Step(1);
}

void TrafficScene::Step(int n) {
    for (int i = 0; i < n; ++i)
        engine::Engine::Get().Tick(kStep);
}

CarAI* TrafficScene::Spawn(Way way, float z, float speed) {
    CarAI* car = road.pool->GetAICar();
    EXPECT_NE(car, nullptr);
    // EXPECT_NE records a failure but does not return, so an empty pool needs this check too.
    if (!car)
        return nullptr;
    const float x = road.roadSetting->roadWay[static_cast<size_t>(way)];
    car->transform().SetPositionAndRotation({x, 0, z}, engine::Quaternion::identity());
    car->way = way;
    car->BeforeGetObject();
    // Speed and type are set after BeforeGetObject, so the values given here stand.
    car->speed = speed;
    car->type = AIType::Vertical;
    return car;
}

void TrafficScene::SetPlayerKmh(float kmh) {
    float s = kmh / 3.6f;
    while (player->CurrentSpeed() < kmh || s * 3.6f < kmh) {
        player->speed = s;
        if (player->CurrentSpeed() >= kmh)
            break;
        // Rounding in kmh / 3.6 can leave the reading just short, so s climbs one representable
        // float at a time; 100 km/h starts near 27.78.
        s = std::nextafter(s, 1e9f);
    }
    // Also slows a player already above kmh, for whom the loop may not run.
    player->speed = s;
}

}  // namespace traffic_test
