// The police pursuer, made from the "PoliceCar" resource as the race set-up makes it.

#include "TrafficFixture.h"
#include "platform/audio/Audio.h"
#include "platform/core/Resources.h"
#include "traffic/PoliceCar.h"

namespace traffic_test {
namespace {

// Runs a police car built from its resource against the fixture's player and checks its parts, its
// pursuit and its choice of lane. BuildWithPolice comes first, since it creates the car, ties it
// to the scene's road markers and player, and leaves it inactive. Join then wakes it behind the
// player. After that a test either steps the scene or calls RayHit and Calu itself.
class Police : public TrafficScene {
  protected:
    void BuildWithPolice(Map::Type mode) {
        Build(mode);
        content::RegisterPoliceCar();
        engine::PrefabPtr prefab = engine::Resources::LoadPrefab("PoliceCar");
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* go =
            prefab->Instantiate(road.playerStart, engine::Quaternion::identity());
        police = go->GetComponent<PoliceCar>();
        ASSERT_NE(police, nullptr);
        // These assignments replace the markers the instance brought along, so the car steers by
        // the scene's lanes.
        police->road = road.roads;
        police->roadWays = road.roadWay;
        police->player = player;
        go->SetActive(false);
    }
    // What the race set-up does on the first step at 80 km/h.
    void Join() {
        police->speed = 25.0f;
        police->gameObject().SetActive(true);
        const engine::Vector3 p = PlayerPosition();
        police->transform().position({road.playerStart.x, road.playerStart.y, p.z - 20.0f});
    }
    PoliceCar* police = nullptr;
};

TEST_F(Police, TheTemplateCarriesWheelsBeaconsSirenAndFourLaneMarkers) {
    BuildWithPolice(Map::Type::One);
    EXPECT_TRUE(police->gameObject().CompareTag(Tag::Police));
    EXPECT_NE(police->Wheel1, nullptr);
    EXPECT_NE(police->Wheel2, nullptr);
    EXPECT_NE(police->BlueLight, nullptr);
    EXPECT_NE(police->RedLight, nullptr);
    EXPECT_NE(police->body, nullptr);
    ASSERT_NE(police->audio, nullptr);
    EXPECT_TRUE(police->audio->loop());
    EXPECT_NE(police->audio->clip(), nullptr);
    // This second instance is left unwired, so it still has the template's own markers, which
    // BuildWithPolice replaced on the first one.
    engine::GameObject& fresh = *content::PoliceCarTemplate()->Instantiate();
    PoliceCar* own = fresh.GetComponent<PoliceCar>();
    ASSERT_EQ(own->roadWays.size(), 4u);
    Step(1);
    EXPECT_EQ(own->road->parent(), nullptr) << "its own markers ride on the road";
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(own->roadWays[i]->position().x, road.roadSetting->roadWay[i]);
}

TEST_F(Police, OnceInItShadowsThePlayerWithTheSirenOnAndNeverEndsTheRun) {
    BuildWithPolice(Map::Type::One);
    player->speed = 30.0f;  // 108 km/h, on an empty road: only the police car is about
    Join();
    Step(1);
    EXPECT_TRUE(police->audio->isPlaying());
    // Both flags latch, because leading and easing need to happen only at some point in the run,
    // while the 40-unit limits hold on each of the 3000 steps.
    bool led = false, eased = false;
    for (int step = 0; step < 3000; ++step) {
        Step(1);
        const float lead = police->transform().position().z - PlayerPosition().z;
        ASSERT_GT(lead, -40.0f);
        ASSERT_LT(lead, 40.0f);
        led = led || lead > 10.0f;
        eased = eased || police->d == 0.0f;
    }
    EXPECT_TRUE(led);
    EXPECT_TRUE(eased);
    EXPECT_FALSE(mgr->over);
}

TEST_F(Police, AheadItEasesToTwoBelowThePlayerAndDriftsIntoThePlayersLine) {
    BuildWithPolice(Map::Type::No);
    player->speed = 30.0f;
    Join();
    // This overrides the place Join chose, 20 behind, so the car starts out ahead and in lane 0,
    // with room to drift sideways.
    police->transform().position({road.roadSetting->roadWay[0], 0, PlayerPosition().z + 30});
    RunSeconds(4.0f);
    EXPECT_EQ(police->d, 0.0f);
    // The factor 0.277 turns km/h into units per second: at 108 km/h the target is 108 * 0.277 -
    // 2, about 27.9.
    EXPECT_NEAR(police->speed, player->CurrentSpeed() * 0.277f - 2.0f, 1.0f);
    EXPECT_GT(police->transform().position().x, road.roadSetting->roadWay[0] + 1.0f)
        << "drifting toward the player's lane";
}

TEST_F(Police, ChasingItPicksTheLaneWithTheFarthestHitAndLaneZeroWhenAllAreClear) {
    BuildWithPolice(Map::Type::One);
    driver->move = false;
    Join();
    police->transform().position({road.playerStart.x, 0, PlayerPosition().z + 30});
    police->road->position({0, 0, police->transform().position().z - 2});
    // RayHit measures the lanes and Calu chooses from those results, so they run in this order and
    // again after the traffic changes.
    police->RayHit();
    EXPECT_EQ(police->Calu(), 0) << "all lanes clear: lane 0";
    // Parked traffic: lane 2 clearest (farthest hit), lane 0 clear of anything.
    const float z = police->transform().position().z;
    // The cars stand 20, 90 and 40 ahead in lanes 1, 2 and 3. Lane 0 stays empty and still loses
    // to lane 2: a lane without a hit does not count as the farthest once others have one.
    Spawn(Way::Two, z + 20, 0);
    Spawn(Way::Three, z + 90, 0);
    Spawn(Way::Foure, z + 40, 0);
    Step(1);
    // The step may have moved the police car, so the markers are lined up 2 behind it again before
    // casting.
    police->road->position({0, 0, police->transform().position().z - 2});
    police->RayHit();
    EXPECT_EQ(police->Calu(), 2);
    EXPECT_FLOAT_EQ(police->gotoRoad, road.roadSetting->roadWay[2]);
    // From 2 behind the police car, the centre of the car in lane 2 is 92 away, and its near end
    // is half a length closer. Over 80 rules out the cars at 20 and 40.
    EXPECT_GT(police->dis, 80.0f);
}

}  // namespace
}  // namespace traffic_test
