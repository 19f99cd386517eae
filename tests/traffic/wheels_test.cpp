// The wheels of the pool's cars and of the police turn as far as the road moves under them.

#include <cmath>
#include <set>

#include "TrafficFixture.h"
#include "content/SelfAdsPictures.h"
#include "content/TrafficWheels.h"
#include "platform/core/Resources.h"
#include "platform/render/Renderer.h"
#include "traffic/PoliceCar.h"

namespace traffic_test {
namespace {

float Wrapped(float degrees) {
    return std::remainder(degrees, 360.0f);
}

// Every model of the pool: a car driving off turns its wheels by the distance it covers over
// their radius and shows its rims turning through the bakes of its trim; a parked car's rims
// stand still.
TEST_F(TrafficScene, APoolCarsWheelsTurnWithTheDistanceItDrives) {
    Build(Map::Type::One);
    driver->move = false;
    std::set<std::string> models;
    for (int n = 0; n < 16; ++n) {
        CarAI* car = Spawn(Way::Three, PlayerPosition().z + 60.0f + 30.0f * n, 8.0f);
        ASSERT_NE(car, nullptr);
        if (!models.insert(car->gameObject().name()).second)
            continue;
        SCOPED_TRACE(car->gameObject().name());
        auto* wheels = car->GetComponent<content::TrafficWheels>();
        ASSERT_NE(wheels, nullptr);
        engine::Transform* trimAt = car->transform().Find("Model/Trim");
        ASSERT_NE(trimAt, nullptr);
        auto* trim = trimAt->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_EQ(wheels->trim, trim);
        Step(1);
        std::set<const engine::Mesh*> shown;
        float worst = 0, covered = 0;
        for (int step = 0; step < 60; ++step) {
            const engine::Vector3 before = car->transform().position();
            const float angle = wheels->angleDegrees();
            Step(1);
            const float moved = engine::Vector3::Dot(car->transform().position() - before,
                                                     car->transform().forward());
            covered += moved;
            const float expected = moved / wheels->radius * engine::Mathf::Rad2Deg;
            worst = std::max(worst, std::fabs(Wrapped(wheels->angleDegrees() - angle - expected)));
            shown.insert(trim->mesh.get());
        }
        EXPECT_GT(covered, 4.0f) << "the car should be under way";
        EXPECT_LT(worst, 0.05f) << "degrees off in the worst step";
        EXPECT_GE(shown.size(), 4u) << "the rims turn through the bakes";
        car->speed = 0;
        Step(1);
        const engine::Mesh* parked = trim->mesh.get();
        Step(30);
        EXPECT_EQ(trim->mesh.get(), parked) << "parked, the rims stand still";
    }
    EXPECT_GE(models.size(), 3u);
}

// A run that draws nothing leaves the rims as they stand while the car drives; once pictures
// are drawn again the wheels turn from where the car is then, by the distance it covers after.
TEST_F(TrafficScene, WheelsStandStillInARunThatDrawsNothing) {
    Build(Map::Type::One);
    driver->move = false;
    CarAI* car = Spawn(Way::Three, PlayerPosition().z + 60.0f, 8.0f);
    ASSERT_NE(car, nullptr);
    auto* wheels = car->GetComponent<content::TrafficWheels>();
    ASSERT_NE(wheels, nullptr);
    ASSERT_NE(wheels->trim, nullptr);
    Step(1);
    const float before = wheels->angleDegrees();
    const engine::Mesh* shown = wheels->trim->mesh.get();
    content::DrawPictures(false);
    Step(30);
    EXPECT_EQ(wheels->angleDegrees(), before);
    EXPECT_EQ(wheels->trim->mesh.get(), shown);
    content::DrawPictures(true);
    Step(1);  // placed where the car is now
    EXPECT_EQ(wheels->angleDegrees(), before) << "the road driven unseen is not made up for";
    const engine::Vector3 from = car->transform().position();
    Step(1);
    const float moved =
        engine::Vector3::Dot(car->transform().position() - from, car->transform().forward());
    ASSERT_GT(moved, 0.0f);
    EXPECT_NEAR(Wrapped(wheels->angleDegrees() - before),
                Wrapped(moved / wheels->radius * engine::Mathf::Rad2Deg), 0.05f);
}

// A turn of the wheels shows the bake of the rims nearest it, whole spoke pitches left out and
// backward turns included.
TEST(TrafficWheelTurns, AnAngleShowsTheBakeNearestItWithinASpokePitch) {
    const float step = content::kSpokePitchDegrees / content::kTrimTurns;
    struct Case {
        float degrees;
        int bake;
    };
    const Case cases[] = {{0, 0},
                          {step * 0.49f, 0},
                          {step * 0.51f, 1},
                          {step * 3, 3},
                          {content::kSpokePitchDegrees - step * 0.4f, 0},
                          {content::kSpokePitchDegrees + step * 2, 2},
                          {-step, content::kTrimTurns - 1},
                          {359.0f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(content::TrimTurnFor(c.degrees), c.bake) << c.degrees;
}

// A scene with a police car on the road behind the player, driving at 25 units a second.
class PoliceScene : public TrafficScene {
  protected:
    PoliceCar* PoliceBehind() {
        Build(Map::Type::One);
        content::RegisterPoliceCar();
        engine::GameObject* go =
            engine::Resources::LoadPrefab("PoliceCar")
                ->Instantiate(road.playerStart, engine::Quaternion::identity());
        auto* police = go->GetComponent<PoliceCar>();
        police->road = road.roads;
        police->roadWays = road.roadWay;
        police->player = player;
        player->speed = 30.0f;
        police->speed = 25.0f;
        police->transform().position({road.playerStart.x, 0, PlayerPosition().z - 20.0f});
        return police;
    }
    void TearDown() override {
        content::DrawPictures(true);
        TrafficScene::TearDown();
    }
};

// The police car's axles turn by the distance it drives each step over the wheel radius.
TEST_F(PoliceScene, ThePoliceCarsAxlesTurnWithTheDistanceItDrives) {
    PoliceCar* police = PoliceBehind();
    ASSERT_NE(police->Wheel1, nullptr);
    const float radius = police->Wheel1->GetChild(0)->localScale().y;  // the tyre has radius 1
    Step(1);
    float worst = 0;
    for (int s = 0; s < 100; ++s) {
        const float z = police->transform().position().z;
        const engine::Quaternion before = police->Wheel1->localRotation();
        Step(1);
        const float moved = police->transform().position().z - z;
        const engine::Quaternion turn =
            engine::Quaternion::Inverse(before) * police->Wheel1->localRotation();
        const float degrees = 2.0f * std::atan2(turn.x, turn.w) * engine::Mathf::Rad2Deg;
        worst =
            std::max(worst, std::fabs(Wrapped(degrees - moved / radius * engine::Mathf::Rad2Deg)));
    }
    EXPECT_LT(worst, 0.5f) << "degrees off in the worst step";
}

// A run that draws nothing leaves the police axles and beacons as they stand while the car
// drives on; once pictures are drawn again they turn.
TEST_F(PoliceScene, AxlesAndBeaconsStandStillInARunThatDrawsNothing) {
    PoliceCar* police = PoliceBehind();
    ASSERT_NE(police->Wheel1, nullptr);
    ASSERT_NE(police->BlueLight, nullptr);
    Step(1);
    const engine::Quaternion axle = police->Wheel1->localRotation();
    const engine::Quaternion beacon = police->BlueLight->localRotation();
    const float z = police->transform().position().z;
    content::DrawPictures(false);
    Step(30);
    ASSERT_GT(police->transform().position().z, z + 1.0f) << "the police car drove on";
    EXPECT_EQ(police->Wheel1->localRotation(), axle);
    EXPECT_EQ(police->BlueLight->localRotation(), beacon);
    content::DrawPictures(true);
    Step(1);
    EXPECT_NE(police->Wheel1->localRotation(), axle);
    EXPECT_NE(police->BlueLight->localRotation(), beacon);
}

}  // namespace
}  // namespace traffic_test
