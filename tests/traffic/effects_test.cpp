// Contact effect triggers on the player's car and the coin bobbing effect.

#include "TrafficFixture.h"
#include "platform/core/Curve.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"
#include "traffic/CoinsJump.h"
#include "traffic/TriggerStar.h"

namespace traffic_test {
namespace {

// Checks when the spark objects on the player's flanks switch on and off, and how far a coin
// element rises along its curve. Flank finds a trigger by child name and gives null when the child
// or its component is absent, so the tests assert on it first. The flank tests place cars by hand,
// then step the scene before reading activeSelf.
TriggerStar* Flank(LineCarControl& car, const char* name) {
    engine::Transform* t = car.transform().Find(name);
    return t ? t->gameObject().GetComponent<TriggerStar>() : nullptr;
}

// Two parked cars brush the left flank; the sparks go out as soon as one of them leaves.
TEST_F(TrafficScene, SparksShowWhileTrafficBrushesTheFlankAndGoOutWhenAnyOfItLeaves) {
    Build(Map::Type::No);
    driver->move = false;
    TriggerStar* left = Flank(*player, "SparksLeft");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(left->go, nullptr);
    EXPECT_FALSE(left->go->activeSelf());
    const engine::Vector3 p = PlayerPosition();
    const float flankX = p.x - kCarWidth / 2 - 0.2f;
    CarAI* a = Spawn(Way::Two, p.z - 1.0f, 0.0f);
    CarAI* b = Spawn(Way::Two, p.z + 1.0f, 0.0f);
    for (CarAI* car : {a, b}) {
        const float w = car->GetComponent<engine::BoxCollider>()->size.x;
        const engine::Vector3 c = car->transform().position();
        // The near side lands at flankX + 0.1, still 0.1 outside half of kCarWidth from the
        // player's centre, so the car reaches the trigger without pressing into the body.
        car->transform().position({flankX - w / 2 + 0.1f, 0, c.z});
    }
    Step(2);
    EXPECT_TRUE(left->go->activeSelf());
    EXPECT_EQ(left->go->transform().parent(), &left->transform());
    // Only z changes and b stays put, so the next check sees one exit with a contact remaining.
    a->transform().position({a->transform().position().x, 0, p.z + 80.0f});
    Step(2);
    EXPECT_FALSE(left->go->activeSelf()) << "hidden although the other car still touches";
}

TEST_F(TrafficScene, SparksShowAgainstABarrier) {
    Build(Map::Type::No);
    driver->move = false;
    TriggerStar* right = Flank(*player, "SparksRight");
    ASSERT_NE(right, nullptr);
    // Lane Foure, right up against the barrier.
    player->transform().position({7.0f - kCarWidth / 2 - 0.1f, 0, PlayerPosition().z});
    Step(2);
    EXPECT_TRUE(right->go->activeSelf());
    player->transform().position({road.roadSetting->roadWay[2], 0, PlayerPosition().z});
    Step(2);
    EXPECT_FALSE(right->go->activeSelf());
}

TEST(CoinsJump, TheElementBobsAlongItsCurveInUnitsOfTwenty) {
    // No fixture looks after the engine here, so the test resets it at both ends.
    engine::Engine::Reset();
    engine::GameObject* go = engine::GameObject::Create("Coins");
    go->AddComponent<engine::RectTransform>()->anchoredPosition = {30, 40};
    auto* jump = go->AddComponent<CoinsJump>();
    jump->ac = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Log::Capture capture;
    engine::Engine::Get().RunFrames(25, 0.02);
    const engine::Vector2 at = go->GetComponent<engine::RectTransform>()->anchoredPosition;
    EXPECT_FLOAT_EQ(at.x, 30.0f);
    // The linear curve returns its input, so the rise is 20 times the timer: 25 frames of 0.02 s
    // give 0.5, about 10 units. The 0.03 leaves room for one frame either way.
    EXPECT_NEAR(at.y, 40.0f + 20.0f * jump->timer, 1e-3f);
    EXPECT_NEAR(jump->timer, 0.5f, 0.03f);
    EXPECT_TRUE(capture.Contains("跳动"));
    engine::Engine::Reset();
}

}  // namespace
}  // namespace traffic_test
