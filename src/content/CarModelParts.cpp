#include "content/CarModelParts.h"

#include <memory>
#include <string>

#include "content/RoadContent.h"
#include "content/Shapes.h"
#include "content/Sounds.h"
#include "content/SpeedFeel.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "race/LineCarAudio.h"
#include "race/LineCarControl.h"
#include "traffic/Types.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

engine::MaterialPtr SharedMaterial(const char* name, Color diffuse, Color emission) {
    auto m = std::make_shared<engine::Material>(name, diffuse);
    m->emission(emission);
    return m;
}

const engine::MaterialPtr& Glass() {
    static const auto m = SharedMaterial("RaceCarGlass", {0.12f, 0.15f, 0.2f, 1}, Color::black());
    return m;
}
const engine::MaterialPtr& Rubber() {
    static const auto m = SharedMaterial("RaceCarTyre", {0.08f, 0.08f, 0.08f, 1}, Color::black());
    return m;
}
const engine::MaterialPtr& HeadLamp() {
    static const auto m = SharedMaterial("RaceCarHeadLamp", {1, 1, 0.85f, 1}, {1, 1, 0.8f, 1});
    return m;
}
const engine::MaterialPtr& BrakeLamp() {
    static const auto m = SharedMaterial("RaceCarBrakeLamp", {1, 0.05f, 0.05f, 1}, {1, 0, 0, 1});
    return m;
}
const engine::MaterialPtr& FlameGlow() {
    static const auto m = SharedMaterial("RaceCarFlame", {0.2f, 0.5f, 1, 1}, {0.3f, 0.6f, 1, 1});
    return m;
}
const engine::MaterialPtr& Dark() {
    static const auto m = SharedMaterial("RaceCarTrim", {0.15f, 0.15f, 0.15f, 1}, Color::black());
    return m;
}
const engine::MaterialPtr& Shadow() {
    static const auto m = SharedMaterial("RaceCarShadow", {0, 0, 0, 0.5f}, Color::black());
    return m;
}

GameObject& Node(engine::Transform& parent, const char* name, Vector3 pos) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().localPosition(pos);
    return *go;
}

GameObject& Box(engine::Transform& parent, const char* name, Vector3 size, Vector3 pos,
                const engine::MaterialPtr& material) {
    GameObject& go = Node(parent, name, pos);
    go.transform().localScale(size);
    go.AddComponent<engine::MeshRenderer>(UnitBox(), material);
    return go;
}

}  // namespace

void CabinGlass::LateUpdate() {
    if (!glass || !eye || !camera)
        return;
    const bool inside = (camera->position() - eye->position()).sqrMagnitude() < 0.36f;
    if (glass->activeSelf() == inside)
        glass->SetActive(!inside);
}

void BuildRaceCarParts(const CarShape& shape, GameObject& root) {
    const bool moto = shape.id == kMotorbikeId;
    const Vector3 body = moto ? Vector3{0.7f, 0.6f, 2.1f} : shape.bodySize;
    const float width = body.x;
    const float length = body.z;
    const float bodyY = body.y * 0.5f + 0.3f;
    const float front = length * 0.5f;

    // Only the root's solid collider carries the car's tag, so each volume counts the car once.
    root.tag(Tag::Player);
    root.layer(RaceLayers::Player);
    root.AddComponent<engine::Rigidbody>()->useGravity = false;
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->center = {0, 0.7f, 0};
    box->size = {width, 1.4f, length};

    // The driving component first: its creation hook switches the engine sound on in races.
    auto* car = root.AddComponent<LineCarControl>();
    car->isMoto = moto;
    car->bodyRotationSpeed = moto ? 3.0f : 4.0f;
    car->pitch = 0.6f + 0.04f * static_cast<float>(shape.id % 5);
    car->camerZ = 0.3f;
    car->steery = 0.0f;
    car->motoX = moto ? -20.0f : 0.0f;

    auto* engineSource = root.AddComponent<engine::AudioSource>();
    engineSource->spatialBlend(1.0f);
    engineSource->enabled(false);  // the garage shows the car silent
    auto* audio = root.AddComponent<LineCarAudio>();
    audio->m_AudioClip = EngineLoop(shape.id);
    audio->source = engineSource;
    audio->enabled(false);

    // The body leans and slides; everything that should move with it sits below it.
    GameObject& bodyRoot = Node(root.transform(), "Body", Vector3::zero());
    car->Body = &bodyRoot.transform();
    Box(bodyRoot.transform(), "Shell", body, {0, bodyY, 0}, shape.bodyMaterial);
    const Vector3 cabin = shape.cabinSize;
    const float cabinTop = bodyY + body.y * 0.5f + cabin.y;
    const float cabinFront = shape.cabinOffsetZ + cabin.z * 0.5f;
    GameObject* glass = nullptr;
    if (moto) {
        Box(bodyRoot.transform(), "Rider", {0.5f, 0.8f, 0.5f}, {0, bodyY + 0.7f, -0.2f}, Dark());
    } else {
        glass = &Box(bodyRoot.transform(), "Cabin", cabin,
                     {0, cabinTop - cabin.y * 0.5f, shape.cabinOffsetZ}, Glass());
        // The roof in the body's colour and the front pillars frame the glass; from the driver's
        // seat they are what is left of the cabin.
        Box(bodyRoot.transform(), "Roof", {cabin.x + 0.04f, 0.06f, cabin.z * 0.78f},
            {0, cabinTop + 0.02f, shape.cabinOffsetZ - cabin.z * 0.06f}, shape.bodyMaterial);
        for (float side : {-1.0f, 1.0f})
            Box(bodyRoot.transform(), side < 0 ? "PillarL" : "PillarR", {0.07f, cabin.y, 0.07f},
                {side * (cabin.x * 0.5f - 0.03f), cabinTop - cabin.y * 0.5f, cabinFront - 0.04f},
                Dark());
    }
    GameObject& headLight = Box(bodyRoot.transform(), "Light", {width * 0.8f, 0.15f, 0.05f},
                                {0, bodyY, front + 0.03f}, HeadLamp());
    (void)headLight;
    GameObject& rear = Box(bodyRoot.transform(), "RearLight", {width * 0.8f, 0.15f, 0.05f},
                           {0, bodyY, -front - 0.03f}, BrakeLamp());
    rear.SetActive(false);
    car->rearLight = &rear;
    GameObject& flame = Box(bodyRoot.transform(), "Flame", {0.25f, 0.25f, 0.8f},
                            {moto ? 0.0f : width * 0.3f, 0.45f, -front - 0.45f}, FlameGlow());
    flame.AddComponent<FlameFlicker>();
    flame.SetActive(false);
    car->flame = &flame;
    Node(bodyRoot.transform(), "FollowPos", {0, 1.2f, 0});

    // Dashboard: steering wheel (handlebar), needles and the driver's hand.
    GameObject& dash = Node(bodyRoot.transform(), "Dash", {0, bodyY + 0.4f, front * 0.25f});
    GameObject& wheel = Box(dash.transform(), "SteeringWheel", {moto ? 0.7f : 0.35f, 0.05f, 0.05f},
                            {moto ? 0.0f : -0.35f, 0, 0}, Dark());
    car->steeringWheel = &wheel.transform();
    GameObject& speedNeedle =
        Box(dash.transform(), "SpeedPointer", {0.01f, 0.08f, 0.01f}, {-0.2f, 0.1f, 0.1f}, Dark());
    speedNeedle.transform().localEulerAngles({0, 0, 225.0f});
    car->speedPointer = &speedNeedle.transform();
    car->gearPointer =
        &Box(dash.transform(), "GearPointer", {0.01f, 0.06f, 0.01f}, {0.2f, 0.1f, 0.1f}, Dark())
             .transform();
    car->hand =
        &Box(dash.transform(), "Hand", {0.08f, 0.08f, 0.12f}, {-0.3f, -0.05f, -0.05f}, Dark());

    // The road light ahead, off in races until wanted.
    Node(root.transform(), "Light", {0, 0.5f, front + 2.0f});

    // Wheels.
    const float wheelY = 0.33f;
    if (moto) {
        for (auto [name, z] :
             {std::pair{"WheelF", front - 0.35f}, std::pair{"WheelR", -front + 0.35f}})
            car->wheelMesh.push_back(
                &Box(root.transform(), name, {0.15f, 0.66f, 0.66f}, {0, wheelY, z}, Rubber())
                     .transform());
    } else {
        const float x = width * 0.5f - 0.1f;
        const float z = front - 0.8f;
        struct W {
            const char* name;
            float x, z;
        };
        for (W w :
             {W{"WheelFL", -x, z}, W{"WheelFR", x, z}, W{"WheelRL", -x, -z}, W{"WheelRR", x, -z}})
            car->wheelMesh.push_back(
                &Box(root.transform(), w.name, {0.25f, 0.66f, 0.66f}, {w.x, wheelY, w.z}, Rubber())
                     .transform());
    }
    car->shadow = &Box(root.transform(), "Shadow", {width * 1.1f, 0.01f, length * 1.05f},
                       {0, 0.02f, 0}, Shadow())
                       .transform();

    // Rear-view mirror: a strip at the top centre of the screen looking backwards, between the
    // score on the left and the buttons on the right, above the clock.
    GameObject& mirror = Node(root.transform(), "BackCamera", {0, 1.3f, 0.2f});
    mirror.transform().localEulerAngles({0, 180.0f, 0});
    auto* mirrorCam = mirror.AddComponent<engine::Camera>();
    mirrorCam->viewportX = kMirrorViewport[0];
    mirrorCam->viewportY = kMirrorViewport[1];
    mirrorCam->viewportW = kMirrorViewport[2];
    mirrorCam->viewportH = kMirrorViewport[3];
    mirrorCam->mirrorImage = true;
    // The camera sits in the cabin; its near plane clips the car's own back half away.
    mirrorCam->nearClip = 3.0f;
    mirrorCam->depth = 1;
    mirror.SetActive(false);
    car->backCamera = &mirror;

    // Chase-camera mounts: 0 close behind (glides with the throttle), 1 far behind, 3 in the
    // cockpit (for the motorbike, in the rider's swaying view). Mount 2 belongs to the scene.
    GameObject& rig0 = Node(root.transform(), "CameraRig0", {0, 2.2f, -6.0f});
    car->cameraFollow1 = &Node(rig0.transform(), "CameraFollow1", {0, 0, car->camerZ}).transform();
    GameObject& follow2 = Node(root.transform(), "CameraFollow2", {0, 3.4f, -9.0f});
    follow2.transform().localEulerAngles({8.0f, 0, 0});
    car->cameraFollow2 = &follow2.transform();
    // The driver's eyes sit under the roof, a little behind the windscreen.
    GameObject& head = Node(
        root.transform(), "RiderHead",
        moto ? Vector3{0, 1.6f, -0.2f} : Vector3{0, cabinTop - 0.2f, shape.cabinOffsetZ + 0.15f});
    GameObject& view = Node(head.transform(), "RiderView", Vector3::zero());
    car->cameraTransform = &view.transform();
    car->cameraFollow3 = &Node(view.transform(), "CameraFollow3", Vector3::zero()).transform();

    // The camera carrier starts on mount 0; the race controller moves it between mounts.
    GameObject& carrier = Node(root.transform(), "CameraContnier", {0, 2.2f, -6.0f + car->camerZ});
    // The lens rides on the carrier: it widens and shakes with speed without moving the carrier.
    GameObject& lens = Node(carrier.transform(), "Lens", Vector3::zero());
    lens.tag("MainCamera");
    auto* chase = lens.AddComponent<engine::Camera>();
    chase->fieldOfView = 60.0f;
    chase->minAspect = 16.0f / 9.0f;  // a narrower screen still shows the lanes beside the car
    lens.AddComponent<engine::AudioListener>();
    lens.AddComponent<SpeedFeel>();
    car->cameraContnier = &carrier.transform();
    if (glass) {
        auto* inside = root.AddComponent<CabinGlass>();
        inside->glass = glass;
        inside->eye = &view.transform();
        inside->camera = &carrier.transform();
    }

    // Player-side volumes: the front crash zone three levels below the root, contact sparks.
    GameObject& zones = Node(root.transform(), "Zones", Vector3::zero());
    GameObject& zoneParent = Node(zones.transform(), "Front", Vector3::zero());
    AddFrontCrashZone(zoneParent.transform(), length, width);
    AddEffectTriggers(root.transform(), length, width);
}

}  // namespace content
