#include "content/CarModelParts.h"

#include <cmath>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "content/BoostFlame.h"
#include "content/HeadBeam.h"
#include "content/RoadContent.h"
#include "content/SelfAdsPictures.h"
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

const engine::MaterialPtr& Dark() {
    static const auto m = SharedMaterial("RaceCarTrim", {0.15f, 0.15f, 0.15f, 1}, Color::black());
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

GameObject& MeshPart(engine::Transform& parent, const char* name, engine::MeshPtr mesh,
                     const engine::MaterialPtr& material) {
    GameObject& go = Node(parent, name, Vector3::zero());
    go.AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    return go;
}

}  // namespace

void CabinGlass::LateUpdate() {
    // A run that draws nothing has no glass to hide; it is set afresh once pictures are drawn.
    if (!glass || !eye || !camera || !DrawPictures())
        return;
    const bool inside = (camera->position() - eye->position()).sqrMagnitude() < 0.36f;
    if (glass->activeSelf() == inside)
        glass->SetActive(!inside);
}

void WheelSpin::LateUpdate() {
    // A run that draws nothing has no wheels to show; they are placed afresh where the car is
    // once pictures are drawn again.
    if (!DrawPictures()) {
        roll_.Forget();
        return;
    }
    roll_.Advance(transform(), radius);
    const engine::Quaternion spin = engine::Quaternion::Euler(roll_.degrees(), 0, 0);
    for (engine::Transform* w : wheels)
        if (w)
            w->localRotation(spin);
}

void BuildRaceCarParts(const CarShape& shape, GameObject& root) {
    const bool moto = shape.id == kMotorbikeId;
    const Vector3 body = moto ? Vector3{0.7f, 0.6f, 2.1f} : shape.bodySize;
    const float width = body.x;
    const float length = body.z;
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

    // The body leans and slides; everything that should move with it sits below it. Its look
    // is baked into a few meshes: paint, detail (glass, chrome, plates), head and tail lamps,
    // and the lenses that light up for the horn ("Body/Light") and the brakes.
    GameObject& bodyRoot = Node(root.transform(), "Body", Vector3::zero());
    car->Body = &bodyRoot.transform();
    CarBodyRecipe look = shape.look;
    look.length = length;
    look.width = width;
    // Built once per model: the garage and every race share them.
    static std::map<int, CarBodyMeshes> built;
    auto found = built.find(shape.id);
    if (found == built.end())
        found = built.emplace(shape.id, moto ? BuildMotorbike(length) : BuildCarBody(look)).first;
    const CarBodyMeshes& meshes = found->second;
    engine::Transform& bt = bodyRoot.transform();
    MeshPart(bt, "Shell", meshes.paint, shape.bodyMaterial);
    GameObject* glass = &MeshPart(bt, "Cabin", meshes.detail, CarDetailMaterial());
    MeshPart(bt, "HeadLamps", meshes.headLamps, HeadLampMaterial());
    MeshPart(bt, "TailLamps", meshes.tailLamps, TailLampMaterial());
    MeshPart(bt, "Light", meshes.flashLamps, FlashLampMaterial());
    GameObject& rear = MeshPart(bt, "RearLight", meshes.brakeLamps, BrakeLampMaterial());
    rear.SetActive(false);
    car->rearLight = &rear;
    // The boost flame, long enough to show in the mirror from the cockpit.
    car->flame =
        &AddBoostFlame(bt, {moto ? 0.0f : width * 0.3f, moto ? 0.5f : 0.42f, -front + 0.05f},
                       moto ? 0.11f : 0.14f, moto ? 1.3f : 1.6f);
    Node(bt, "FollowPos", {0, 1.2f, 0});
    // The driver's eyes (the cockpit camera), behind the windscreen under the roof.
    const Vector3 eye = moto ? Vector3{0, 1.6f, -0.2f} : DriverEye(look);

    // Dashboard: steering wheel (handlebar), needles and the driver's hand.
    GameObject& dash =
        Node(bt, "Dash", moto ? Vector3{0, 1.22f, 0.45f} : eye + Vector3{0, -0.3f, 0.45f});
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

    // Wheels: tyres with spoked rims that turn with the car's real speed.
    // They ride on the body, so they go with it when it slides back after a crash.
    const WheelPlacement wp =
        moto ? WheelPlacement{0, 0.33f, front - 0.35f, -front + 0.35f} : WheelsOf(look);
    const float tyreWidth = moto ? 0.14f : look.wheelWidth;
    struct W {
        const char* name;
        float side, z;
    };
    const W bike[] = {{"WheelF", 0, wp.zFront}, {"WheelR", 0, wp.zRear}};
    const W car4[] = {{"WheelFL", -1, wp.zFront},
                      {"WheelFR", 1, wp.zFront},
                      {"WheelRL", -1, wp.zRear},
                      {"WheelRR", 1, wp.zRear}};
    const std::span<const W> wheels = moto ? std::span<const W>(bike) : std::span<const W>(car4);
    auto* spin = root.AddComponent<WheelSpin>();
    spin->radius = wp.y;
    for (const W& w : wheels) {
        GameObject& wheel =
            MeshPart(bt, w.name, moto ? BikeWheelMesh() : WheelMesh(), CarDetailMaterial());
        wheel.transform().localPosition({w.side * wp.x, wp.y, w.z});
        wheel.transform().localScale({(w.side < 0 ? -1.0f : 1.0f) * tyreWidth, wp.y, wp.y});
        car->wheelMesh.push_back(&wheel.transform());
        spin->wheels.push_back(&wheel.transform());
    }
    car->shadow = &AddShadowBlob(root.transform(), width, length)->transform();
    AddHeadBeam(root, front - 0.2f, moto ? 1.4f : width * 1.1f, moto ? 11.0f : 13.0f);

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
    // The camera sits in the cabin; its near plane, just past the rear bumper, clips the car's
    // own back half away and leaves the boost flame behind it in view.
    mirrorCam->nearClip = front + 0.35f;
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
    GameObject& head = Node(root.transform(), "RiderHead", eye);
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
    {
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
