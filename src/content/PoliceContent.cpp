// The police-car template at resource "PoliceCar": a shaped body, two wheel axles, two roof
// beacons, a soft shadow, a looping siren, and its own four lane markers (used when the race
// set-up hands none).

#include <cmath>
#include <string>

#include "content/CarBodies.h"
#include "content/RoadContent.h"
#include "content/RoadLayout.h"
#include "content/Sounds.h"
#include "content/TrafficParts.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "traffic/PoliceCar.h"
#include "traffic/Types.h"

namespace content {
namespace {

using engine::Vector3;

// In the car's space x runs across, y up and z along. The body, collider, axles, beacons and
// shadow take their sizes from these three, so a change here moves them together.
constexpr float kLength = 4.8f, kWidth = 1.9f, kHeight = 1.45f;

// A two-tone wail: the pitch sweeps 650 -> 1300 Hz and back over 1.2 s.
engine::AudioClipPtr SirenClip() {
    // Made on the first call and then shared, so the samples are computed once however many cars
    // ask for the clip.
    static const engine::AudioClipPtr clip = [] {
        auto c = std::make_shared<engine::AudioClip>();
        c->name = "Siren";
        c->frequency = 22050;
        const int n = static_cast<int>(1.2f * static_cast<float>(c->frequency));
        c->samples.resize(static_cast<size_t>(n));
        if (!SynthesizeSounds())
            return c;  // nobody hears it: silent, of the same length
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            const double u = static_cast<double>(i) / n;
            // A triangle that rises and falls once: u = 0.25 gives sweep 0.5 and 975 Hz, u = 0.5
            // gives the 1300 Hz peak.
            const double sweep = u < 0.5 ? u * 2 : (1 - u) * 2;
            const double hz = 650 + 650 * sweep;
            // The phase is summed sample by sample because the pitch keeps changing. The sweep
            // averages 975 Hz, which over 1.2 s makes 1170 whole cycles, so the looped clip joins
            // its own start without a click. Changing the length or the pitches can break that.
            phase += 2 * 3.14159265358979 * hz / c->frequency;
            c->samples[static_cast<size_t>(i)] = static_cast<float>(0.35 * std::sin(phase));
        }
        return c;
    }();
    return clip;
}

// The patrol car's shape: a four-door saloon in white with a black roof.
CarBodyRecipe PoliceLook() {
    CarBodyRecipe r;
    r.length = kLength;
    r.width = kWidth;
    r.roof = kHeight;
    r.tail = 0.88f, r.deck = 0.92f, r.belt = 0.95f, r.nose = 0.72f;
    r.rearScreenFoot = -0.3f, r.roofRear = -0.16f, r.roofFront = 0.06f, r.screenFoot = 0.21f;
    r.wheelRadius = 0.35f;
    // Axle places are shares of the length here: 0.5 - 0.9 / 4.8 = 0.3125, or 1.5 units ahead of
    // the centre. BuildPolice gives AddAxle the same 0.9 inset in units, so the two must change
    // together or the tyres leave the places the body recipe names.
    r.axleFront = 0.5f - 0.9f / kLength;
    r.axleRear = -0.5f + 0.9f / kLength;
    r.extras = kFourDoors | kBlackRoof;
    return r;
}

// Built once: every patrol car of the process draws the same meshes.
const CarBodyMeshes& PoliceMeshes() {
    static const CarBodyMeshes meshes = [] {
        CarBodyMeshes m = BuildCarBody(PoliceLook());
        // The band is added to a copy of the finished detail mesh, which then replaces m.detail,
        // so it is drawn with the same part and material as the cabin.
        MeshBuilder detail("PoliceDetail");
        detail.Append(*m.detail);
        // A blue band along both flanks.
        const CarBodyRecipe r = PoliceLook();
        for (float side : {-1.0f, 1.0f}) {
            // Set 0.006 outside half the width, at x = 0.956 on the right, so the band does not
            // share a plane with the paint at that width and flicker.
            const float x = side * (kWidth * 0.5f + 0.006f);
            const float z0 = -kLength * 0.5f + 0.35f, z1 = kLength * 0.5f - 0.4f;
            const float y0 = r.belt - 0.3f, y1 = r.belt - 0.16f;
            detail.Quad({x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0}, {0.1f, 0.2f, 0.75f},
                        {0, y0, 0});
        }
        m.detail = detail.Finish();
        return m;
    }();
    return meshes;
}

// The axle node sits at hub height with both tyres level with it, so turning this one node rolls
// the pair.
engine::Transform* AddAxle(engine::Transform& root, const char* name, float z) {
    const WheelPlacement wp = WheelsOf(PoliceLook());
    engine::GameObject* axle = parts::AddChild(root, name, {0, wp.y, z});
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject* tyre =
            parts::AddMesh(axle->transform(), "Tyre", WheelMesh(), CarDetailMaterial());
        tyre->transform().localPosition({side * wp.x, 0, 0});
        // The negative x scale mirrors the left tyre, so one mesh serves both sides. wp.y is both
        // the hub height and the tyre's scale, so the two change together.
        tyre->transform().localScale({side * PoliceLook().wheelWidth, wp.y, wp.y});
    }
    return &axle->transform();
}

engine::Transform* AddBeacon(engine::Transform& body, const char* name, float x,
                             const engine::MaterialPtr& lamp) {
    // The lamp is 0.16 high and centred at 1.55, so its underside at 1.47 just clears the 1.45
    // roof.
    engine::GameObject* beacon = parts::AddChild(body, name, {x, kHeight + 0.1f, -0.2f});
    // Off-centre lamps so the turn about the vertical axis reads as a rotating light.
    parts::AddBox(beacon->transform(), "Lamp", {0.18f, 0.16f, 0.32f}, {0.09f, 0, 0}, lamp);
    return &beacon->transform();
}

void BuildPolice(engine::GameObject& root) {
    root.tag(std::string(Tag::Police));
    root.layer(RaceLayers::Police);
    auto* rb = root.AddComponent<engine::Rigidbody>();
    // A kinematic body is moved by code and is not pushed about by forces or collisions.
    rb->isKinematic(true);
    // Raised by half its height so that the box stands on y = 0, not half below it.
    parts::AddBoxCollider(root, {kWidth, kHeight, kLength}, {0, kHeight * 0.5f, 0}, false);
    auto* police = root.AddComponent<PoliceCar>();
    engine::Transform& t = root.transform();

    auto white = parts::SharedMaterial("PoliceWhite", {0.95f, 0.95f, 0.95f});
    auto blue = parts::SharedMaterial("PoliceBlue", {0.1f, 0.2f, 1}, {0, 0.2f, 1});
    auto red = parts::SharedMaterial("PoliceRed", {1, 0.1f, 0.1f}, {1, 0, 0});

    engine::GameObject* body = parts::AddChild(t, "Body");
    engine::Transform& bt = body->transform();
    const CarBodyMeshes& look = PoliceMeshes();
    parts::AddMesh(bt, "Chassis", look.paint, white);
    parts::AddMesh(bt, "Cabin", look.detail, CarDetailMaterial());
    parts::AddMesh(bt, "HeadLamps", look.headLamps, HeadLampMaterial());
    parts::AddMesh(bt, "TailLamps", look.tailLamps, TailLampMaterial());
    // The beacons hang under Body and follow whatever is done to it, while the axles, shadow and
    // lane carrier hang on the root and stay put.
    police->body = &bt;
    police->BlueLight = AddBeacon(bt, "BlueLight", -0.3f, blue);
    police->RedLight = AddBeacon(bt, "RedLight", 0.3f, red);
    police->Wheel1 = AddAxle(t, "Wheel1", kLength * 0.5f - 0.9f);
    police->Wheel2 = AddAxle(t, "Wheel2", -kLength * 0.5f + 0.9f);
    police->wheelRadius = WheelsOf(PoliceLook()).y;
    AddShadowBlob(t, kWidth, kLength);
    police->angle = 8.0f;
    police->angleSpeed = 4.0f;

    auto* siren = root.AddComponent<engine::AudioSource>();
    siren->clip(SirenClip());
    siren->loop(true);
    // The siren stays silent until something plays it through police->audio.
    siren->playOnAwake(false);
    siren->spatialBlend(1.0f);
    siren->minDistance(5.0f);
    siren->maxDistance(120.0f);
    police->audio = siren;

    // Its own lane markers; PoliceCar::Start lifts the carrier out of the car onto the road.
    engine::GameObject* lanes = parts::AddChild(t, "Road", {0, 0, -2});
    police->road = &lanes->transform();
    // Markers are pushed in lane order, so roadWays[i] stands at road::kLanes[i].
    for (int lane = 0; lane < 4; ++lane)
        police->roadWays.push_back(&parts::AddChild(lanes->transform(),
                                                    "Lane" + std::to_string(lane),
                                                    {road::kLanes[lane], 0.6f, 0})
                                        ->transform());
}

}  // namespace

engine::PrefabPtr PoliceCarTemplate() {
    // One prefab object is shared by each caller; BuildPolice is handed over as the function that
    // fills a root object.
    static const engine::PrefabPtr prefab =
        std::make_shared<engine::Prefab>("PoliceCar", BuildPolice);
    return prefab;
}

void RegisterPoliceCar() {
    engine::Resources::RegisterPrefab("PoliceCar", PoliceCarTemplate());
}

}  // namespace content
