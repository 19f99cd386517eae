#pragma once
// The shaped bodies of the cars, the player's and the traffic's: a side profile lofted with
// bevelled edges for the lower body (boot, waist, hood, nose), a greenhouse of roof, pillars
// and glass, lamps, bumpers, wheel arches and the extras that give each model its silhouette.
// A body is baked into a few meshes, so a car costs a handful of draw calls; the lamps, wheel
// and shadow materials are shared by every car.

#include "content/MeshBuilder.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// What a body may carry beyond its profile.
enum CarExtra : unsigned {
    kSpoiler = 1u << 0,      // a lip on the boot (on the roof of a hatchback)
    kWing = 1u << 1,         // a rear wing on two stands
    kHoodScoop = 1u << 2,    // an air scoop on the hood
    kRoofScoop = 1u << 3,    // an air scoop on the roof
    kOpenTop = 1u << 4,      // no roof: a windscreen, seats and roll hoops
    kFins = 1u << 5,         // two fins on the rear deck
    kStripes = 1u << 6,      // two white stripes over hood, roof and boot
    kSideIntakes = 1u << 7,  // black intakes ahead of the rear wheels
    kBed = 1u << 8,          // an open load bed behind the cab
    kRoofSign = 1u << 9,     // a sign on the roof (taxi)
    kLightPod = 1u << 10,    // four extra lamps on the front (rally)
    kFourDoors = 1u << 11,   // a centre pillar between front and rear side windows
    kBlackRoof = 1u << 12,   // the roof and pillars in black instead of the body colour
};

// A body's shape in metres, the car pointing along +z, its wheels on the road at y = 0.
struct CarBodyRecipe {
    float length = 4.4f, width = 1.8f;
    float clearance = 0.3f;  // underside above the road
    float tail = 0.85f;      // top of the body at the rear end
    float deck = 0.9f;       // top of the boot at the foot of the rear screen
    float belt = 0.95f;      // waist under the side windows, at the foot of the windscreen
    float nose = 0.7f;       // top of the body at the front end
    float roof = 1.4f;       // top of the roof (of the windscreen on an open car)
    // Along the car, as fractions of the length from the centre (front positive).
    float rearScreenFoot = -0.3f, roofRear = -0.18f, roofFront = 0.04f, screenFoot = 0.2f;
    float tumblehome = 0.86f;  // roof width over body width
    float bevel = 0.08f;
    float wheelRadius = 0.33f, wheelWidth = 0.26f;
    float axleFront = 0.31f, axleRear = -0.31f;  // fractions of the length
    float lampHeight = 0.13f;
    unsigned extras = 0;
};

// The meshes of one body. The paint mesh is white where the body colour goes and carries its
// black trim as vertex colours; the detail mesh (glass, plates, chrome) is for a white material.
struct CarBodyMeshes {
    engine::MeshPtr paint, detail;
    engine::MeshPtr headLamps, tailLamps;    // for HeadLampMaterial / TailLampMaterial
    engine::MeshPtr brakeLamps, flashLamps;  // brighter lenses over them: braking, the horn
};

CarBodyMeshes BuildCarBody(const CarBodyRecipe& recipe);
// The motorbike of the given length with its rider; the helmet and visor are detail, so they
// hide with the glass when the camera rides at the rider's eyes.
CarBodyMeshes BuildMotorbike(float length);

// Where a driver's eyes sit in this body (the cockpit camera), behind the windscreen.
engine::Vector3 DriverEye(const CarBodyRecipe& recipe);
// Where the wheel centres are: x of the right wheels, y, z of the front and rear axles.
struct WheelPlacement {
    float x, y, zFront, zRear;
};
WheelPlacement WheelsOf(const CarBodyRecipe& recipe);

// A tyre with its rim and spokes, in place in `mesh`; `side` +1 puts the rim on the +x face.
// `turn` (radians) turns the rim about the axle the way a wheel rolling forward turns.
void AddWheel(MeshBuilder& mesh, engine::Vector3 center, float radius, float width, float side,
              float turn = 0);
// One such wheel of radius 1 and width 1 about the origin, rim on +x: scale it by (width,
// radius, radius) and mirror x for the left side. Shared by every car.
const engine::MeshPtr& WheelMesh();
// The same with a rim on both faces (a motorbike's wheels are seen from either side).
const engine::MeshPtr& BikeWheelMesh();

// The soft round shadow: a unit disc on the ground, dark in the middle and clear at the rim,
// blended; scaled under each car. One mesh and one material for every car.
const engine::MeshPtr& ShadowBlobMesh();
const engine::MaterialPtr& ShadowBlobMaterial();
// Places a shadow blob under a car of that width and length, as a child of `parent`.
engine::GameObject* AddShadowBlob(engine::Transform& parent, float width, float length);

// The materials every car shares.
const engine::MaterialPtr& CarDetailMaterial();  // white: glass, chrome, plates, tyres
const engine::MaterialPtr& HeadLampMaterial();
const engine::MaterialPtr& TailLampMaterial();
const engine::MaterialPtr& BrakeLampMaterial();
const engine::MaterialPtr& FlashLampMaterial();
// How strongly the head and tail lamps glow: brighter on a night map than by day.
void SetCarLampGlow(bool night);
// Whether they glow for the night now (the head lamps then light the road ahead).
bool CarLampsLightTheNight();

}  // namespace content
