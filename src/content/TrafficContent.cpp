// The traffic-car templates: five cars on layer 10 and three large vehicles on layer 2, each
// with a solid body collider on the root (tag "AI"), the three sensor volumes, brake lights and
// indicators.

#include <string>

#include "content/RoadContent.h"
#include "content/TrafficParts.h"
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
    parts::AddBoxCollider(*go, size, Vector3::zero(), true);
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
    auto glass = parts::SharedMaterial("TrafficGlass", {0.15f, 0.2f, 0.25f});
    auto tyre = parts::SharedMaterial("TrafficTyre", {0.08f, 0.08f, 0.08f});
    auto brake = parts::SharedMaterial("TrafficBrakeLight", {1, 0.1f, 0.1f}, {1, 0, 0});
    auto amber = parts::SharedMaterial("TrafficIndicator", {1, 0.6f, 0.1f}, {1, 0.55f, 0});

    // The model: one object per material (each object costs the engine on every pass).
    const float rearZ = -m.length * 0.5f;
    const float deckHeight = m.boxy ? m.height * 0.35f : m.height * 0.55f;
    const float cabinLength = m.length * m.cabinLength;
    const float cabinZ = rearZ + m.length * m.cabinStart + cabinLength * 0.5f;
    const float cabinHeight = m.height - 0.25f - deckHeight;
    const Vector3 cabinSize{m.width * (m.boxy ? 1.0f : 0.85f), cabinHeight, cabinLength};
    const Vector3 cabinCenter{0, 0.25f + deckHeight + cabinHeight * 0.5f, cabinZ};
    auto shell = parts::BoxMesh({m.width, deckHeight, m.length}, {0, 0.25f + deckHeight * 0.5f, 0});
    if (m.boxy)
        parts::AppendBox(*shell, cabinSize, cabinCenter);
    engine::GameObject* model = parts::AddMesh(t, "Model", shell, paint);
    engine::Transform& mt = model->transform();
    if (!m.boxy)
        parts::AddBox(mt, "Cabin", cabinSize, cabinCenter, glass);
    auto wheels = std::make_shared<engine::Mesh>();
    const float wheelX = m.width * 0.5f - 0.15f;
    const float wheelZ = m.length * 0.5f - 0.9f;
    for (float x : {-wheelX, wheelX})
        for (float z : {-wheelZ, wheelZ})
            parts::AppendBox(*wheels, {0.3f, kWheelSize, kWheelSize}, {x, kWheelSize * 0.5f, z});
    parts::AddMesh(mt, "Wheels", wheels, tyre);

    // Brake lights and indicators start hidden; CarAI switches them.
    auto redLamps = std::make_shared<engine::Mesh>();
    auto amberLamps = std::make_shared<engine::Mesh>();
    for (float x : {-m.width * 0.35f, m.width * 0.35f}) {
        parts::AppendBox(*redLamps, {0.35f, 0.18f, 0.06f}, {x, 0.75f, rearZ - 0.03f});
        parts::AppendBox(*amberLamps, {0.2f, 0.15f, 0.06f}, {x * 1.2f, 0.7f, -rearZ + 0.03f});
    }
    engine::GameObject* red = parts::AddMesh(t, "BrakeLight", redLamps, brake);
    engine::GameObject* yellow = parts::AddMesh(t, "Indicator", amberLamps, amber);
    red->SetActive(false);
    yellow->SetActive(false);
    car->lightRed = red;
    car->lightYellow = yellow;

    // Sensors: untagged triggers on layer 0, clear of the car's own body.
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
