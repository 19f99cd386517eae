// What a race shows of the cars: wheels that turn as far as the road moves under them, a soft
// shadow under every car, meshes shared by the pool's cars, and lamps that glow brighter at
// night.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "RaceFixture.h"
#include "content/CarBodies.h"
#include "content/CarModelParts.h"
#include "content/RoadContent.h"
#include "content/SelfAdsPictures.h"
#include "platform/render/Renderer.h"

namespace racetest {
namespace {

// A wheel's turn about its axle, in degrees (wheels only ever turn about their local x).
float SpinOf(const engine::Transform& wheel) {
    const engine::Quaternion q = wheel.localRotation();
    return 2.0f * std::atan2(q.x, q.w) * engine::Mathf::Rad2Deg;
}

float Wrapped(float degrees) {
    return std::remainder(degrees, 360.0f);
}

class CarLook : public RaceTest, public ::testing::WithParamInterface<int> {};

// However the race moves the car, in every frame each wheel turns by the distance covered over
// its radius.
TEST_P(CarLook, WheelsTurnAsFarAsTheRoadMovesUnderThem) {
    LoadRace(0, Map::Type::No, GetParam());
    FinishCountDown();
    Press(Hud().btnThrottleA, true);
    LineCarControl& car = *Car();
    ASSERT_EQ(car.wheelMesh.size(), GetParam() == content::kMotorbikeId ? 2u : 4u);
    std::map<engine::Transform*, float> last;
    for (engine::Transform* w : car.wheelMesh)
        last[w] = SpinOf(*w);
    const float z0 = car.transform().position().z;
    float z = z0;
    float worst = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        const float moved = car.transform().position().z - z;
        z += moved;
        for (engine::Transform* w : car.wheelMesh) {
            const float radius = w->localScale().y;  // the wheel mesh has radius 1
            const float expected = moved / radius * engine::Mathf::Rad2Deg;
            worst = std::max(worst, std::fabs(Wrapped(SpinOf(*w) - last[w] - expected)));
            last[w] = SpinOf(*w);
        }
    }
    EXPECT_GT(z - z0, 40.0f) << "the car should be well under way";
    EXPECT_LT(worst, 0.5f) << "degrees off in the worst frame";
}

INSTANTIATE_TEST_SUITE_P(Models, CarLook, ::testing::Values(0, 2, 8, content::kMotorbikeId));

// A run that draws nothing leaves the player's wheels and dashboard needles as they stand while
// the car speeds up; once pictures are drawn again the needles show the speed at once and the
// wheels turn from where the car is then, by the distance it covers after.
TEST_F(RaceTest, ThePlayersWheelsAndNeedlesStandStillInARunThatDrawsNothing) {
    struct DrawAgain {
        ~DrawAgain() { content::DrawPictures(true); }
    } drawAgain;
    LoadRace(0, Map::Type::No, 0);
    FinishCountDown();
    Press(Hud().btnThrottleA, true);
    Step(5);
    LineCarControl& car = *Car();
    ASSERT_NE(car.speedPointer, nullptr);
    ASSERT_NE(car.gearPointer, nullptr);
    std::vector<engine::Transform*> parts = car.wheelMesh;
    parts.push_back(car.speedPointer);
    parts.push_back(car.gearPointer);
    std::vector<engine::Quaternion> before;
    for (engine::Transform* t : parts)
        before.push_back(t->localRotation());
    const float speed = car.speed;
    const float z = car.transform().position().z;

    content::DrawPictures(false);
    Step(30);
    ASSERT_GT(car.speed, speed + 1.0f) << "the car sped up";
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(parts[i]->localRotation(), before[i]) << parts[i]->gameObject().name();

    content::DrawPictures(true);
    Step(1);
    const float shown = car.speedPointerAngleZ + car.speed * 3.6f / car.MaxSpeed * 180.0f;
    EXPECT_NEAR(std::remainder(car.speedPointer->localEulerAngles().z - shown, 360.0f), 0, 0.05f);
    EXPECT_NE(car.gearPointer->localRotation(), before[parts.size() - 1]);
    for (size_t i = 0; i < car.wheelMesh.size(); ++i)
        EXPECT_EQ(car.wheelMesh[i]->localRotation(), before[i])
            << "the road driven unseen is not made up for";
    const float from = car.transform().position().z;
    ASSERT_GT(from, z);
    Step(1);
    const float moved = car.transform().position().z - from;
    for (size_t i = 0; i < car.wheelMesh.size(); ++i) {
        engine::Transform* w = car.wheelMesh[i];
        const float turned =
            SpinOf(*w) - 2.0f * std::atan2(before[i].x, before[i].w) * engine::Mathf::Rad2Deg;
        EXPECT_NEAR(Wrapped(turned), Wrapped(moved / w->localScale().y * engine::Mathf::Rad2Deg),
                    0.5f);
    }
}

// Every car on the road, the player's and the pool's, stands on one soft blended shadow, and the
// cars of one traffic model draw the same few meshes.
TEST_F(RaceTest, EveryCarHasASoftShadowAndThePoolSharesItsMeshes) {
    LoadRace();
    std::vector<engine::GameObject*> cars{&Car()->gameObject()};
    for (CarAI* ai : PoolW::Instance->caraiNoActive)
        cars.push_back(&ai->gameObject());
    ASSERT_GT(cars.size(), 8u);
    engine::GameObject* police = content::PoliceCarTemplate()->Instantiate();
    cars.push_back(police);
    std::map<std::string, std::set<const engine::Mesh*>> meshesByModel;
    for (engine::GameObject* go : cars) {
        SCOPED_TRACE(go->name());
        engine::Transform* shadow = go->transform().Find("Shadow");
        ASSERT_NE(shadow, nullptr);
        auto* blob = shadow->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(blob, nullptr);
        EXPECT_EQ(blob->mesh, content::ShadowBlobMesh());
        EXPECT_LT(blob->sharedMaterial()->color().a, 1.0f) << "blended, not a black slab";
        // Dark under the middle of the car, clear at the rim.
        EXPECT_GT(blob->mesh->colors.front().a, 0.5f);
        EXPECT_EQ(blob->mesh->colors.back().a, 0.0f);
        const auto* box = go->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_GT(shadow->localScale().x, box->size.x * 0.5f);
        EXPECT_GT(shadow->localScale().z, box->size.z * 0.5f);
        int drawn = 0;  // what draws while the car is on the road, its brake lamps off
        for (auto* r : go->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (!r->gameObject().activeSelf())
                continue;
            ++drawn;
            meshesByModel[go->name()].insert(r->mesh.get());
        }
        if (go != &Car()->gameObject() && go != police) {
            EXPECT_LE(drawn, 5) << "paint, trim, two lamps and the shadow";
        }
    }
    for (const auto& [model, meshes] : meshesByModel)
        if (model.rfind("Traffic", 0) == 0) {
            EXPECT_EQ(meshes.size(), 5u) << model << ": two cars, one set of meshes";
        }
}

TEST_F(RaceTest, LampsGlowBrighterOnTheNightMap) {
    auto glow = [](const engine::MaterialPtr& m) {
        const engine::Color e = m->emission();
        return e.r + e.g + e.b;
    };
    std::map<int, float> head, tail;
    for (int map : {0, 1, 2}) {
        LoadRace(map);
        head[map] = glow(content::HeadLampMaterial());
        tail[map] = glow(content::TailLampMaterial());
        EXPECT_GT(tail[map], 0) << "the tail lamps glow on every map";
    }
    EXPECT_GT(head[2], head[0] * 1.5f);
    EXPECT_GT(tail[2], tail[0] * 1.5f);
    EXPECT_EQ(head[1], head[0]);
    // Braking lights a lens brighter than the tail lamps over them.
    EXPECT_GT(glow(content::BrakeLampMaterial()), tail[2]);
}

// The boost flame is a tapered plume fading out at its tip round an opaque hot core, sticking
// out behind the car, and its length flickers while it burns.
TEST_F(RaceTest, TheBoostFlameIsATaperedPlumeRoundAHotCoreThatFlickers) {
    LoadRace(0, Map::Type::No, 0);
    NoTraffic();
    FinishCountDown();
    engine::GameObject& flame = *Car()->flame;
    engine::Transform* plume = flame.transform().Find("Plume");
    engine::Transform* core = flame.transform().Find("Core");
    ASSERT_NE(plume, nullptr);
    ASSERT_NE(core, nullptr);
    auto* plumeLook = plume->gameObject().GetComponent<engine::MeshRenderer>();
    auto* coreLook = core->gameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_LT(plumeLook->sharedMaterial()->color().a, 1.0f) << "the plume is blended";
    EXPECT_EQ(coreLook->sharedMaterial()->color().a, 1.0f) << "the core is solid";
    const auto brightness = [](const engine::MaterialPtr& m) {
        return m->emission().r + m->emission().g + m->emission().b;
    };
    EXPECT_GT(brightness(coreLook->sharedMaterial()), brightness(plumeLook->sharedMaterial()));
    // Wide at the nozzle, a point at the tip, where it fades out.
    const engine::Mesh& shape = *plumeLook->mesh;
    float nozzleWidth = 0, tipWidth = 0, tipAlpha = 1;
    engine::Vector3 lo, hi;
    shape.Bounds(lo, hi);
    for (size_t i = 0; i < shape.positions.size(); ++i) {
        const engine::Vector3 p = shape.positions[i];
        const float across = std::hypot(p.x, p.y);
        if (p.z > hi.z - 0.05f * (hi.z - lo.z))
            nozzleWidth = std::max(nozzleWidth, across);
        if (p.z < lo.z + 0.05f * (hi.z - lo.z)) {
            tipWidth = std::max(tipWidth, across);
            tipAlpha = std::min(tipAlpha, shape.colors[i].a);
        }
    }
    EXPECT_LT(tipWidth, nozzleWidth * 0.2f);
    EXPECT_EQ(tipAlpha, 0.0f);
    EXPECT_LT(core->localScale().x, plume->localScale().x);
    EXPECT_LT(core->localScale().z, plume->localScale().z);

    Press(Hud().btnThrottleA, true);
    Press(Hud().btnFull, true);
    ASSERT_TRUE(flame.activeSelf());
    const float bodyRear = -Car()->GetComponent<engine::BoxCollider>()->size.z * 0.5f;
    std::set<float> lengths;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        lengths.insert(flame.transform().localScale().z);
        const engine::Vector3 tip =
            Car()->transform().InverseTransformPoint(plume->TransformPoint({0, 0, -1}));
        EXPECT_LT(tip.z, bodyRear - 1.0f) << "the flame sticks out behind the car";
    }
    EXPECT_GT(lengths.size(), 10u) << "its length flickers";
    // The rear-view mirror (the cockpit's view of it) sees past the car's own body to most of
    // the flame: its near plane lies between the rear bumper and the flame's middle.
    const engine::Transform& mirror = Car()->backCamera->transform();
    const float nearPlane = Car()->backCamera->GetComponent<engine::Camera>()->nearClip;
    const float toBumper = mirror.localPosition().z - bodyRear;
    const float toFlameMiddle =
        mirror.localPosition().z -
        Car()->transform().InverseTransformPoint(plume->TransformPoint({0, 0, -0.5f})).z;
    EXPECT_GT(nearPlane, toBumper);
    EXPECT_LT(nearPlane, toFlameMiddle);
}

// On the night map the head lamps throw a soft blended patch of light on the road ahead of the
// player's car; by day there is none.
TEST_F(RaceTest, AtNightTheHeadLampsLightTheRoadAhead) {
    for (int map : {0, 2}) {
        SCOPED_TRACE(map);
        LoadRace(map);
        Step(2);
        engine::Transform* beam = Car()->transform().Find("HeadBeam");
        ASSERT_NE(beam, nullptr);
        EXPECT_EQ(beam->gameObject().activeInHierarchy(), map == 2);
        auto* look = beam->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_LT(look->sharedMaterial()->color().a, 1.0f) << "blended";
        EXPECT_GT(look->sharedMaterial()->emission().r, 0.3f) << "it glows";
        // On the road, ahead of the nose, clear at its far edge.
        const float nose = Car()->GetComponent<engine::BoxCollider>()->size.z * 0.5f;
        engine::Vector3 lo, hi;
        look->mesh->Bounds(lo, hi);
        const engine::Vector3 nearEdge =
            Car()->transform().InverseTransformPoint(beam->TransformPoint(lo));
        const engine::Vector3 farEdge =
            Car()->transform().InverseTransformPoint(beam->TransformPoint(hi));
        EXPECT_GT(nearEdge.z, nose - 0.5f);
        EXPECT_GT(farEdge.z, nose + 10.0f);
        EXPECT_LT(std::fabs(nearEdge.y), 0.1f);
        EXPECT_EQ(look->mesh->colors.back().a, 0.0f);
    }
}

}  // namespace
}  // namespace racetest
