// The traffic-car templates: five cars on layer 10 and three large vehicles on layer 2, each
// with a solid body collider on the root (tag "AI"), the three sensor volumes (on the sensor
// layer, which pairs only with the car bodies' layers), brake lights, indicators and a soft
// shadow. The cars have the shaped bodies of content/CarBodies.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/CarBodies.h"
#include "content/MeshBuilder.h"
#include "content/RoadContent.h"
#include "content/SelfAdsPictures.h"
#include "content/TrafficParts.h"
#include "content/TrafficWheels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "traffic/CarAI.h"
#include "traffic/Types.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector3;

struct TrafficModel {
    const char* name;
    float length, width, height;
    float cabinStart, cabinLength;  // fraction of the length from the rear, of the length
    Color paint;
    int layer;
    bool boxy;  // vans and trucks: tall cargo body instead of a glass cabin
};

constexpr TrafficModel kModels[] = {
    {"Sedan", 4.4f, 1.8f, 1.40f, 0.25f, 0.45f, {0.70f, 0.10f, 0.10f}, RaceLayers::Traffic, false},
    {"Hatchback",
     3.8f,
     1.7f,
     1.45f,
     0.10f,
     0.55f,
     {0.15f, 0.35f, 0.75f},
     RaceLayers::Traffic,
     false},
    {"Coupe", 4.5f, 1.9f, 1.20f, 0.30f, 0.35f, {0.95f, 0.75f, 0.10f}, RaceLayers::Traffic, false},
    {"Taxi", 4.6f, 1.8f, 1.50f, 0.25f, 0.45f, {1.00f, 0.85f, 0.20f}, RaceLayers::Traffic, false},
    {"Pickup", 5.2f, 2.0f, 1.80f, 0.40f, 0.30f, {0.30f, 0.45f, 0.30f}, RaceLayers::Traffic, false},
    {"Van", 5.0f, 2.0f, 2.30f, 0.0f, 0.80f, {0.92f, 0.92f, 0.90f}, RaceLayers::LargeTraffic, true},
    {"BoxTruck",
     7.5f,
     2.4f,
     3.20f,
     0.0f,
     0.72f,
     {0.55f, 0.55f, 0.60f},
     RaceLayers::LargeTraffic,
     true},
    {"Bus", 10.0f, 2.5f, 3.40f, 0.0f, 0.98f, {0.20f, 0.55f, 0.65f}, RaceLayers::LargeTraffic, true},
};

constexpr float kSensorLength = 4.0f;      // front and speed-up sensors
constexpr float kBrakeWatchLength = 8.0f;  // rear sensor that shows the brake light
constexpr float kWheelSize = 0.7f;
constexpr float kBelowRoad = 0.05f;

void AddSensor(engine::Transform& root, const char* name, Vector3 size, Vector3 center) {
    engine::GameObject* go = parts::AddChild(root, name, center);
    go->layer(RaceLayers::Sensors);
    parts::AddBoxCollider(*go, size, Vector3::zero(), true);
}

// What a traffic model looks like, one mesh per material. Built once per model and shared by
// every car of the pool.
struct TrafficMeshes {
    engine::MeshPtr paint;
    TrimTurns trims;  // the trim with its wheels, the rims at each bake's turn
    engine::MeshPtr headLamps, tailLamps, brakeLamps;
    float wheelRadius;
};
// Where a model's wheels sit; `side` -1 for the left ones.
struct WheelAt {
    Vector3 center;
    float side;
};

// The trim without its wheels, finished with them once per turn of the rims. A run that draws
// nothing never turns them, so it bakes the first turn only and every slot holds it.
TrimTurns WithWheels(const engine::Mesh& trim, std::span<const WheelAt> wheels, float radius,
                     float width) {
    TrimTurns out;
    const int baked = DrawPictures() ? kTrimTurns : 1;
    for (int k = 0; k < kTrimTurns; ++k) {
        if (k >= baked) {
            out[static_cast<size_t>(k)] = out[0];
            continue;
        }
        const float turn = kSpokePitchDegrees * engine::Mathf::Deg2Rad * static_cast<float>(k) /
                           static_cast<float>(kTrimTurns);
        MeshBuilder baked("TrafficTrim");
        baked.Append(trim);
        for (const WheelAt& w : wheels)
            AddWheel(baked, w.center, radius, width, w.side, turn);
        out[static_cast<size_t>(k)] = baked.Finish();
    }
    return out;
}
TrafficMeshes LargeVehicleMeshes(const TrafficModel& m);

// The shaped body of a traffic car: saloon, hatchback, coupe, taxi or pickup.
CarBodyRecipe TrafficLook(const TrafficModel& m) {
    CarBodyRecipe r;
    r.length = m.length;
    r.width = m.width;
    r.roof = m.height;
    const std::string_view name = m.name;
    if (name == "Hatchback") {
        r.tail = 0.92f, r.deck = 0.96f, r.belt = 0.93f, r.nose = 0.72f;
        r.rearScreenFoot = -0.46f, r.roofRear = -0.4f, r.roofFront = 0.08f, r.screenFoot = 0.25f;
        r.extras = kFourDoors;
        r.wheelRadius = 0.31f;
    } else if (name == "Coupe") {
        r.tail = 0.8f, r.deck = 0.82f, r.belt = 0.84f, r.nose = 0.62f;
        r.rearScreenFoot = -0.36f, r.roofRear = -0.14f, r.roofFront = 0.04f, r.screenFoot = 0.18f;
        r.tumblehome = 0.8f;
        r.extras = kSpoiler;
    } else if (name == "Pickup") {
        r.tail = 1.05f, r.deck = 1.05f, r.belt = 1.08f, r.nose = 0.92f, r.clearance = 0.4f;
        r.rearScreenFoot = -0.08f, r.roofRear = -0.06f, r.roofFront = 0.1f, r.screenFoot = 0.2f;
        r.wheelRadius = 0.38f, r.wheelWidth = 0.3f, r.bevel = 0.06f;
        r.extras = kBed;
    } else {  // the sedan and the taxi
        r.tail = 0.86f, r.deck = 0.9f, r.belt = 0.92f, r.nose = 0.7f;
        r.rearScreenFoot = -0.3f, r.roofRear = -0.16f, r.roofFront = 0.06f, r.screenFoot = 0.21f;
        r.extras = kFourDoors | (name == "Taxi" ? kRoofSign : 0u);
    }
    r.axleFront = 0.5f - 0.85f / m.length;
    r.axleRear = -0.5f + 0.9f / m.length;
    return r;
}

TrafficMeshes CarMeshes(const TrafficModel& m) {
    const CarBodyRecipe look = TrafficLook(m);
    const CarBodyMeshes body = BuildCarBody(look);
    const WheelPlacement wp = WheelsOf(look);
    std::vector<WheelAt> wheels;
    for (float side : {-1.0f, 1.0f})
        for (float z : {wp.zFront, wp.zRear})
            wheels.push_back({{side * wp.x, wp.y, z}, side});
    return {body.paint,      WithWheels(*body.detail, wheels, wp.y, look.wheelWidth),
            body.headLamps,  body.tailLamps,
            body.brakeLamps, wp.y};
}

const TrafficMeshes& MeshesOf(const TrafficModel& m) {
    struct Cached {
        TrafficMeshes meshes;
        bool allTurns;  // baked while pictures were drawn
    };
    static std::map<const TrafficModel*, Cached> cache;
    auto build = [&m] {
        return Cached{m.boxy ? LargeVehicleMeshes(m) : CarMeshes(m), DrawPictures()};
    };
    auto it = cache.find(&m);
    if (it == cache.end())
        it = cache.emplace(&m, build()).first;
    else if (!it->second.allTurns && DrawPictures())
        it->second = build();  // in place: cars built earlier keep pointing at these turns
    return it->second.meshes;
}

void BuildTraffic(engine::GameObject& root, const TrafficModel& m) {
    root.tag(std::string(Tag::AI));
    root.layer(m.layer);
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->isKinematic(false);
    // The body reaches a little below the road: the car's rays start at its origin (on the
    // road), which must lie strictly inside its own box, or the rays would hit their own car at
    // distance 0.
    parts::AddBoxCollider(root, {m.width, m.height + 2 * kBelowRoad, m.length},
                          {0, m.height * 0.5f - kBelowRoad, 0}, false);
    auto* car = root.AddComponent<CarAI>();

    engine::Transform& t = root.transform();
    const std::string id = std::string("Traffic") + m.name;
    auto paint = parts::SharedMaterial(id + "Paint", m.paint);
    AddShadowBlob(t, m.width, m.length);
    auto amber = parts::SharedMaterial("TrafficIndicator", {1, 0.6f, 0.1f}, {1, 0.55f, 0});
    const float rearZ = -m.length * 0.5f;
    auto amberLamps = std::make_shared<engine::Mesh>();
    for (float x : {-m.width * 0.35f, m.width * 0.35f})
        parts::AppendBox(*amberLamps, {0.2f, 0.15f, 0.06f}, {x * 1.2f, 0.7f, -rearZ + 0.03f});

    // One object per material: paint, trim (glass, plates, tyres and rims), the two lamps.
    const TrafficMeshes& look = MeshesOf(m);
    engine::GameObject* model = parts::AddMesh(t, "Model", look.paint, paint);
    engine::Transform& mt = model->transform();
    engine::GameObject* trim = parts::AddMesh(mt, "Trim", look.trims[0], CarDetailMaterial());
    auto* wheels = root.AddComponent<TrafficWheels>();
    wheels->trim = trim->GetComponent<engine::MeshRenderer>();
    wheels->turns = &look.trims;
    wheels->radius = look.wheelRadius;
    parts::AddMesh(mt, "HeadLamps", look.headLamps, HeadLampMaterial());
    parts::AddMesh(mt, "TailLamps", look.tailLamps, TailLampMaterial());
    engine::GameObject* red = parts::AddMesh(t, "BrakeLight", look.brakeLamps, BrakeLampMaterial());
    engine::GameObject* yellow = parts::AddMesh(t, "Indicator", amberLamps, amber);
    red->SetActive(false);
    yellow->SetActive(false);
    car->lightRed = red;
    car->lightYellow = yellow;

    // Sensors: untagged triggers on their own layer, clear of the car's own body.
    KeepSensorsToCarLayers();
    const float sensorHeight = 1.2f;
    AddSensor(t, "FrontSensor", {m.width * 0.8f, sensorHeight, kSensorLength},
              {0, sensorHeight * 0.5f, m.length * 0.5f + kSensorLength * 0.5f + 0.05f});
    AddSensor(t, "SpeedSensor", {m.width * 0.8f, sensorHeight, kSensorLength},
              {0, sensorHeight * 0.5f, rearZ - kSensorLength * 0.5f - 0.05f});
    AddSensor(t, "BackSensor", {m.width, sensorHeight, kBrakeWatchLength},
              {0, sensorHeight * 0.5f, rearZ - kBrakeWatchLength * 0.5f - 0.05f});
    t.Find("FrontSensor")->gameObject().AddComponent<AIFrontTrigger>();
    t.Find("SpeedSensor")->gameObject().AddComponent<AISpeedTtigger>();
    t.Find("BackSensor")->gameObject().AddComponent<AIBackTrigger>();
}

// Vans, box trucks and the bus: a driver's cab and the load box or the bus body, their glass,
// tyres and trim in one vertex-coloured mesh, glowing lamps.
TrafficMeshes LargeVehicleMeshes(const TrafficModel& m) {
    // One object per material (each object costs the engine on every pass): the paint, one
    // vertex-coloured trim mesh (glass, tyres and rims, bumpers, grille, plates, cargo box) and
    // the head and tail lamps.
    const float rearZ = -m.length * 0.5f;
    const float frontZ = -rearZ;
    const float clearance = 0.25f;
    const float deckHeight = m.height * 0.35f;
    const float deckTop = clearance + deckHeight;
    const float hw = m.width * 0.5f;
    const Color white{1, 1, 1};
    const Color black{0.07f, 0.07f, 0.08f};
    const Color headlamp{1.0f, 0.96f, 0.86f}, taillamp{0.8f, 0.06f, 0.05f};
    const Color glassColour{0.16f, 0.22f, 0.30f};
    MeshBuilder shell("TrafficShell"), trim("TrafficTrim"), heads("TrafficHeadLamps"),
        tails("TrafficTailLamps");
    const auto glassPane = [&](Vector3 size, Vector3 center) {
        trim.Box(size, center, glassColour);
    };

    if (std::string_view(m.name) == "Bus") {
        shell.Box({m.width, m.height - clearance, m.length},
                  {0, clearance + (m.height - clearance) * 0.5f, 0}, white);
        const float bandLow = m.height * 0.48f, bandHigh = m.height * 0.86f;
        for (float x : {-hw - 0.02f, hw + 0.02f})
            glassPane({0.04f, bandHigh - bandLow, m.length - 1.2f},
                      {x, (bandLow + bandHigh) * 0.5f, 0.1f});
        glassPane({m.width - 0.3f, bandHigh - m.height * 0.3f, 0.04f},
                  {0, (bandHigh + m.height * 0.3f) * 0.5f, frontZ + 0.02f});
        glassPane({m.width - 0.5f, (bandHigh - bandLow) * 0.8f, 0.04f},
                  {0, (bandLow + bandHigh) * 0.5f, rearZ - 0.02f});
        trim.Box({m.width + 0.02f, 0.12f, m.length + 0.02f}, {0, bandLow - 0.2f, 0},
                 {0.95f, 0.95f, 0.92f});  // a white stripe under the windows
        trim.Box({1.2f, 0.3f, 0.05f}, {0, m.height - 0.25f, frontZ + 0.03f},
                 {1.0f, 0.6f, 0.1f});  // the destination board
    } else {
        // Vans and box trucks: a driver's cab at the front and the load behind it.
        const bool truck = std::string_view(m.name) == "BoxTruck";
        const float cabLength = truck ? 2.0f : m.length * (1.0f - m.cabinLength) + 1.6f;
        const float cabRear = frontZ - cabLength;
        const float cabHeight = truck ? m.height * 0.78f : m.height;
        shell.Box({m.width, deckHeight, m.length}, {0, clearance + deckHeight * 0.5f, 0}, white);
        shell.Box({m.width, cabHeight - deckTop, cabLength - 0.5f},
                  {0, (deckTop + cabHeight) * 0.5f, cabRear + (cabLength - 0.5f) * 0.5f}, white);
        // The nose below the windscreen slopes back.
        shell.Cabin({0, deckTop, 0}, hw, hw * 0.97f, frontZ - 0.5f, frontZ, frontZ - 0.5f,
                    frontZ - 0.5f, cabHeight - deckTop, white);
        const float screenLow = deckTop + 0.15f, screenHigh = cabHeight - 0.15f;
        glassPane({m.width - 0.25f, screenHigh - screenLow, 0.05f},
                  {0, (screenLow + screenHigh) * 0.5f, frontZ - 0.47f});
        for (float x : {-hw - 0.02f, hw + 0.02f})
            glassPane({0.04f, (screenHigh - screenLow) * 0.85f, 1.1f},
                      {x, screenLow + (screenHigh - screenLow) * 0.55f, frontZ - 1.15f});
        if (truck) {
            trim.Box({m.width, m.height - deckTop + 0.05f, cabRear - rearZ - 0.2f},
                     {0, (deckTop - 0.05f + m.height) * 0.5f, (rearZ + cabRear - 0.2f) * 0.5f},
                     {0.88f, 0.88f, 0.84f});
            trim.Box({0.05f, 0.5f, cabRear - rearZ - 1.0f},
                     {hw + 0.03f, m.height * 0.6f, (rearZ + cabRear) * 0.5f},
                     {0.75f, 0.2f, 0.15f});  // a stripe on the load box
            trim.Box({0.05f, 0.5f, cabRear - rearZ - 1.0f},
                     {-hw - 0.03f, m.height * 0.6f, (rearZ + cabRear) * 0.5f},
                     {0.75f, 0.2f, 0.15f});
        } else {
            shell.Box({m.width, m.height - deckTop, cabRear - rearZ},
                      {0, (deckTop + m.height) * 0.5f, (rearZ + cabRear) * 0.5f}, white);
            glassPane({m.width * 0.7f, 0.6f, 0.04f},
                      {0, m.height - 0.6f, rearZ - 0.02f});  // rear door windows
        }
        for (float x : {-hw - 0.12f, hw + 0.12f})
            trim.Box({0.15f, 0.35f, 0.1f}, {x, screenLow + 0.4f, frontZ - 0.6f}, black);
    }

    // Bumpers, grille, head and tail lamps, plates (the lit brake lamps and indicators sit just
    // outside these, so they cover the dark lenses when they switch on).
    trim.Box({m.width + 0.04f, 0.22f, 0.16f}, {0, clearance + 0.08f, frontZ}, black);
    trim.Box({m.width + 0.04f, 0.22f, 0.16f}, {0, clearance + 0.08f, rearZ}, black);
    trim.Box({m.width * 0.4f, 0.2f, 0.04f}, {0, clearance + 0.34f, frontZ + 0.01f}, black);
    trim.Box({0.5f, 0.13f, 0.04f}, {0, clearance + 0.32f, rearZ - 0.01f}, {0.9f, 0.9f, 0.85f});
    for (float x : {-m.width * 0.35f, m.width * 0.35f}) {
        heads.Box({0.34f, 0.16f, 0.04f}, {x, 0.75f, frontZ + 0.01f}, headlamp);
        tails.Box({0.33f, 0.16f, 0.02f}, {x, 0.75f, rearZ - 0.005f}, taillamp);
    }

    const float wheelX = hw - 0.15f;
    const float wheelZ = m.length * 0.5f - 0.9f;
    const float radius = kWheelSize * 0.5f * 1.15f;
    std::vector<WheelAt> wheels;
    for (float x : {-wheelX, wheelX})
        for (float z : {-wheelZ, wheelZ})
            wheels.push_back({{x, radius, z}, x < 0 ? -1.0f : 1.0f});

    MeshBuilder brakes("TrafficBrakeLamps");
    for (float x : {-m.width * 0.35f, m.width * 0.35f})
        brakes.Box({0.35f, 0.18f, 0.06f}, {x, 0.75f, rearZ - 0.03f}, {1, 0.15f, 0.1f});
    return {shell.Finish(),  WithWheels(*trim.Finish(), wheels, radius, 0.3f),
            heads.Finish(),  tails.Finish(),
            brakes.Finish(), radius};
}

}  // namespace

const std::vector<engine::PrefabPtr>& TrafficTemplates() {
    static const std::vector<engine::PrefabPtr> templates = [] {
        std::vector<engine::PrefabPtr> out;
        for (const TrafficModel& m : kModels)
            out.push_back(std::make_shared<engine::Prefab>(
                std::string("Traffic") + m.name,
                [&m](engine::GameObject& root) { BuildTraffic(root, m); }));
        return out;
    }();
    return templates;
}

}  // namespace content
