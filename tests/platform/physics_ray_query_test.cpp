// The ray query forms side by side on generated road scenes: the yes-or-no ray, the rays cast
// together in one query, with and without hit records, and the nearest-hit ray, against a
// reference that tests every collider's box in turn.
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/BoxGeometry.h"

namespace physics_test {
namespace {

using engine::physics::OrientedBox;
using engine::physics::RayHitsBox;

constexpr int kTrafficLayers = (1 << 2) | (1 << 10) | (1 << 13);

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(Vector3 a, Vector3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Ray {
    Vector3 origin, dir;
    float reach;
};

struct Reference {
    bool found = false;
    bool sure = true;  // no box within a hair of deciding it the other way
    const Collider* nearest = nullptr;
    float distance = 0;
};

// What one ray should find: every live collider on the mask's layers, its box built from the
// object's world pose. A box that the ray only hits when grown or shrunk by a hair makes the
// answer unsure (rounding in the world pose may go either way).
Reference Expected(const std::vector<BoxCollider*>& colliders, const Ray& ray, int mask,
                   bool triggers) {
    Reference ref;
    const Vector3 dir = ray.dir.normalized();
    float best = ray.reach;
    for (BoxCollider* c : colliders) {
        const GameObject& go = c->gameObject();
        if (!go.activeInHierarchy() || !c->enabled() || go.layer() < 0 || go.layer() > 31 ||
            !(mask & (1 << go.layer())) || (!triggers && c->isTrigger()))
            continue;
        bool doomed = false;
        for (const Transform* t = &go.transform(); t; t = t->parent())
            doomed = doomed || t->gameObject().state().destroyRequested;
        if (doomed)
            continue;
        const Transform& t = go.transform();
        auto hits = [&](float grow, float& d) {
            const OrientedBox box =
                OrientedBox::FromPose(t.position(), t.rotation().normalized(), t.lossyScale(),
                                      c->center, c->size + Vector3(grow, grow, grow));
            return RayHitsBox(ray.origin, dir, ray.reach + grow, box, d);
        };
        float d = 0, dBig = 0, dSmall = 0;
        const bool hit = hits(0, d);
        if (hits(2e-3f, dBig) != hits(-2e-3f, dSmall))
            ref.sure = false;
        if (hit && d < best - 1e-3f) {
            best = d;
            ref.found = true;
            ref.nearest = c;
            ref.distance = d;
        } else if (hit && d <= best + 1e-3f) {
            ref.sure = false;  // two hits at about one distance
        }
    }
    return ref;
}

struct Scene {
    const char* name;
    unsigned seed;
    int boxes;
    float turnedShare;   // of the boxes, those turned about y
    float nestedShare;   // put under a scaled, turned parent
    float triggerShare;  // triggers
};

class RayQueryScenes : public PhysicsTest, public ::testing::WithParamInterface<Scene> {};

TEST_P(RayQueryScenes, EveryFormGivesTheNearestHitsAnswer) {
    const Scene& scene = GetParam();
    std::mt19937 rng(scene.seed);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto chance = [&](float p) { return uniform(0, 1) < p; };
    const float lanes[] = {-4.5f, -1.5f, 1.5f, 4.5f};
    const int layers[] = {0, 2, 9, 10, 13, 40};
    auto lane = [&] { return lanes[std::uniform_int_distribution<int>(0, 3)(rng)]; };

    std::vector<GameObject*> objects;
    std::vector<BoxCollider*> colliders;
    for (int i = 0; i < scene.boxes; ++i) {
        Transform* parent = nullptr;
        if (chance(scene.nestedShare)) {
            GameObject* p = GameObject::Create("Parent" + std::to_string(i));
            p->transform().position({uniform(-1, 1), 0, uniform(-30, 30)});
            p->transform().localScale({uniform(0.5f, 2), 1, uniform(0.5f, 2)});
            p->transform().localRotation(Quaternion::Euler(0, chance(0.5f) ? 180.0f : 0.0f, 0));
            parent = &p->transform();
        }
        GameObject* go = GameObject::Create("Box" + std::to_string(i), parent);
        go->transform().position({lane() + uniform(-0.4f, 0.4f), 0, uniform(-40, 40)});
        if (chance(scene.turnedShare))
            go->transform().localRotation(Quaternion::Euler(0, uniform(-30, 30), 0));
        go->layer(layers[std::uniform_int_distribution<int>(0, 5)(rng)]);
        colliders.push_back(AddBox(go, {uniform(1.5f, 2.2f), uniform(1, 3), uniform(3, 9)},
                                   chance(scene.triggerShare), {0, uniform(0, 0.5f), 0}));
        objects.push_back(go);
    }

    int checked = 0, hits = 0;
    for (int round = 0; round < 40; ++round) {
        // Between queries the road moves on: cars drive, turn, change lanes and layers, leave
        // and come back, some with a physics step between, most without.
        for (GameObject* go : objects) {
            Transform& t = go->transform();
            if (chance(0.6f))
                t.localPosition(t.localPosition() + Vector3(0, 0, uniform(-2, 2)));
            if (chance(0.05f))
                t.localPosition({lane(), 0, t.localPosition().z});
            if (chance(0.03f))
                t.localRotation(Quaternion::Euler(0, uniform(-20, 20), 0));
            if (chance(0.03f))
                go->layer(layers[std::uniform_int_distribution<int>(0, 5)(rng)]);
            if (chance(0.04f))
                go->SetActive(!go->activeSelf());
        }
        if (chance(0.3f))
            Step();

        for (int q = 0; q < 12; ++q) {
            // From a car's origin (inside its own box) or from anywhere on the road.
            const GameObject* from = objects[rng() % objects.size()];
            const Vector3 origin = chance(0.5f) ? from->transform().position()
                                                : Vector3(lane(), 0.3f, uniform(-45, 45));
            const float reach = chance(0.2f) ? 1000.0f : uniform(2, 25);
            const Vector3 dir =
                chance(0.8f) ? Vector3::forward() : Vector3(uniform(-0.2f, 0.2f), 0, 1);
            const int mask = chance(0.8f) ? kTrafficLayers : Physics::DefaultRaycastLayers;
            const bool triggers = chance(0.7f);
            const Ray rays[2] = {{origin, dir, reach}, {origin, -dir, reach}};

            // Asked one by one with a record, the established form.
            RaycastHit single[2];
            bool singleFound[2];
            for (int k = 0; k < 2; ++k)
                singleFound[k] =
                    Physics::Raycast(rays[k].origin, rays[k].dir, single[k], reach, mask, triggers);
            // Together, with records and without, and yes-or-no one at a time.
            RaycastHit together[2];
            RayCast withRecords[2] = {{origin, dir, reach, &together[0]},
                                      {origin, -dir, reach, &together[1]}};
            Physics::CastRays(withRecords, 2, mask, triggers);
            RayCast bare[2] = {{origin, dir, reach}, {origin, -dir, reach}};
            Physics::CastRays(bare, 2, mask, triggers);

            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(std::string(scene.name) + " round " + std::to_string(round) +
                             " query " + std::to_string(q) + (k ? " behind" : " ahead"));
                EXPECT_EQ(bare[k].found, singleFound[k]);
                EXPECT_EQ(withRecords[k].found, singleFound[k]);
                if (triggers) {
                    EXPECT_EQ(Physics::Raycast(rays[k].origin, rays[k].dir, reach, mask),
                              singleFound[k]);
                }
                if (singleFound[k] && withRecords[k].found) {
                    EXPECT_EQ(together[k].collider, single[k].collider);
                    EXPECT_TRUE(SameBits(together[k].distance, single[k].distance));
                    EXPECT_TRUE(SameBits(together[k].point, single[k].point));
                }
                const Reference ref = Expected(colliders, rays[k], mask, triggers);
                if (!ref.sure)
                    continue;
                ++checked;
                ASSERT_EQ(singleFound[k], ref.found);
                if (ref.found) {
                    ++hits;
                    EXPECT_EQ(single[k].collider, ref.nearest);
                    EXPECT_NEAR(single[k].distance, ref.distance, 1e-3f);
                }
            }
        }
    }
    // The scenes give both answers often enough to mean something.
    EXPECT_GT(checked, 700);
    EXPECT_GT(hits, checked / 10);
    EXPECT_LT(hits, checked - checked / 10);
}

INSTANTIATE_TEST_SUITE_P(Roads, RayQueryScenes,
                         ::testing::Values(Scene{"straight", 1, 14, 0, 0, 0},
                                           Scene{"turned", 2, 20, 0.5f, 0, 0.2f},
                                           Scene{"nested", 3, 16, 0.2f, 0.5f, 0.3f},
                                           Scene{"crowded", 4, 60, 0.3f, 0.2f, 0.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaysCastTogetherEachKeepTheirOwnReachAndMiss) {
    // Three lanes: a car 5 ahead in the first, 12 ahead in the second, none in the third.
    MakeBox("Near", {0, 0, 5})->layer(10);
    MakeBox("Far", {3, 0, 12})->layer(2);
    RaycastHit hits[4];
    hits[2].distance = 42;  // a miss leaves the record as it was
    RayCast rays[4] = {{{0, 0, 0}, Vector3::forward(), 10, &hits[0]},
                       {{3, 0, 0}, Vector3::forward(), 10, &hits[1]},
                       {{6, 0, 0}, Vector3::forward(), 100, &hits[2]},
                       {{3, 0, 0}, Vector3::forward(), 20, &hits[3]}};
    Physics::CastRays(rays, 4, kTrafficLayers);
    EXPECT_TRUE(rays[0].found);
    EXPECT_FALSE(rays[1].found) << "12 ahead is out of a reach of 10";
    EXPECT_FALSE(rays[2].found);
    EXPECT_EQ(hits[2].distance, 42);
    ASSERT_TRUE(rays[3].found);
    EXPECT_EQ(hits[3].gameObject()->name(), "Far");
    EXPECT_NEAR(hits[3].distance, 11.5f, 1e-4f);
    // An answer is always the query's own: a found ray cast again out of reach finds nothing.
    rays[0].maxDistance = 1;
    Physics::CastRays(rays, 1, kTrafficLayers);
    EXPECT_FALSE(rays[0].found);
    // Degenerate rays find nothing and leave the others alone.
    RayCast odd[3] = {{{0, 0, 0}, Vector3::zero(), 10},
                      {{0, 0, 0}, Vector3::forward(), -1},
                      {{0, 0, 0}, Vector3::forward(), 10}};
    Physics::CastRays(odd, 3, kTrafficLayers);
    EXPECT_FALSE(odd[0].found);
    EXPECT_FALSE(odd[1].found);
    EXPECT_TRUE(odd[2].found);
}

TEST_F(PhysicsTest, ABoxUnderATurnThatIsNotNormalisedIsFoundWhereItLies) {
    // A half turn about y given at 1.2 times unit length: the box (centre 5, 0, 3 turned to
    // -5, 0, -3) is where the normalised turn puts it, while its bounding sphere, which takes
    // the turn as it is, lies beside the slanted ray's bounds. The ray meets the box at 1.12.
    GameObject* go = GameObject::Create("Turned");
    go->layer(10);
    go->transform().localRotation(Quaternion{0, std::sqrt(1.2f), 0, 0});
    AddBox(go, {1, 1, 1}, false, {5, 0, 3});
    const Vector3 origin{-6, 0, -4}, dir{0.5f, 0, 1};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, dir, hit, 2.0f, kTrafficLayers));
    EXPECT_EQ(hit.gameObject(), go);
    EXPECT_NEAR(hit.distance, std::sqrt(1.25f), 1e-4f);
    EXPECT_TRUE(Physics::Raycast(origin, dir, 2.0f, kTrafficLayers));
    RayCast both[2] = {{origin, dir, 2.0f}, {origin, -dir, 2.0f}};
    Physics::CastRays(both, 2, kTrafficLayers);
    EXPECT_TRUE(both[0].found);
    EXPECT_FALSE(both[1].found);
}

TEST_F(PhysicsTest, MoreRaysThanOneWalkTakesAreAllAnswered) {
    // One car per lane x = 0..19, each a lane's distance further ahead.
    for (int i = 0; i < 20; ++i)
        MakeBox("Car" + std::to_string(i), {3.0f * i, 0, 2.0f + i})->layer(13);
    std::vector<RaycastHit> hits(20);
    std::vector<RayCast> rays;
    for (int i = 0; i < 20; ++i)
        rays.push_back({{3.0f * i, 0, 0}, Vector3::forward(), 50, i % 3 ? &hits[i] : nullptr});
    Physics::CastRays(rays.data(), rays.size(), kTrafficLayers);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(rays[static_cast<std::size_t>(i)].found) << i;
        if (i % 3) {
            EXPECT_EQ(hits[static_cast<std::size_t>(i)].gameObject()->name(),
                      "Car" + std::to_string(i));
            EXPECT_NEAR(hits[static_cast<std::size_t>(i)].distance, 1.5f + i, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace physics_test
