// The roadside scenery: purely visual children of the road segments, shared between segments,
// inside its own segment's stretch, and without the faces nobody on the road can see.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/MapAtmosphere.h"
#include "content/MeshBuilder.h"
#include "content/RoadContent.h"
#include "content/RoadLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "traffic/RoadSetting.h"

namespace {

using engine::Vector3;

class SceneryTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
};

engine::MeshPtr SceneryMesh(engine::GameObject& segment) {
    engine::Transform* t = segment.transform().Find("Scenery");
    if (!t)
        return nullptr;
    auto* r = t->gameObject().GetComponent<engine::MeshRenderer>();
    return r ? r->mesh : nullptr;
}

TEST_P(SceneryTest, EverySegmentCarriesVisualSceneryWithinItsOwnStretchAndNoColliders) {
    content::RoadBuild road = content::BuildRoad(nullptr, GetParam());
    const auto& segments = road.roadSetting->roads;
    ASSERT_EQ(segments.size(), static_cast<size_t>(content::road::kSegments));
    for (size_t i = 0; i < segments.size(); ++i) {
        engine::GameObject& segment = *segments[i];
        engine::MeshPtr mesh = SceneryMesh(segment);
        ASSERT_NE(mesh, nullptr) << "segment " << i;
        EXPECT_EQ(mesh->colors.size(), mesh->positions.size());
        EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
        Vector3 lo, hi;
        mesh->Bounds(lo, hi);
        // Inside the segment's own 100 units: the ring stays seamless when a segment jumps.
        EXPECT_GE(lo.z, -0.01f);
        EXPECT_LE(hi.z, content::road::kSegmentLength + 0.01f);
        // Nothing on the asphalt or the barriers up to well above a bus (the lamps' arms reach
        // over the road higher up).
        for (const Vector3& p : mesh->positions)
            if (p.y > 0.05f && p.y < 5.0f) {
                ASSERT_GT(std::abs(p.x), content::road::kHalfWidth + content::road::kWallThickness)
                    << "scenery on the road at z " << p.z;
            }
        // The scenery objects carry meshes only: the physics world never sees them.
        for (int c = 0; c < segment.transform().childCount(); ++c) {
            engine::GameObject& child = segment.transform().GetChild(c)->gameObject();
            if (child.name().rfind("Scenery", 0) == 0) {
                EXPECT_TRUE(child.GetComponentsInChildren<engine::Collider>(true).empty())
                    << child.name();
            }
        }
    }
    // Segments share their meshes: three variants for six segments.
    EXPECT_EQ(SceneryMesh(*segments[0]), SceneryMesh(*segments[3]));
    EXPECT_NE(SceneryMesh(*segments[0]), SceneryMesh(*segments[1]));
}

// The renderer skips the scenery's faces turned away from the camera: that is only right when
// every triangle's winding points out of the face it belongs to.
TEST_P(SceneryTest, SceneryTrianglesAreWoundOutOfTheFacesTheyShow) {
    content::RoadBuild road = content::BuildRoad(nullptr, GetParam());
    for (const auto& segment : road.roadSetting->roads) {
        engine::MeshPtr mesh = SceneryMesh(*segment);
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->backFacesHidden);
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            const std::uint32_t a = mesh->indices[t], b = mesh->indices[t + 1],
                                c = mesh->indices[t + 2];
            const Vector3 n = Vector3::Cross(mesh->positions[b] - mesh->positions[a],
                                             mesh->positions[c] - mesh->positions[a]);
            if (n.sqrMagnitude() < 1e-10f)
                continue;  // a sliver shows no side
            ASSERT_GT(Vector3::Dot(n, mesh->normals[a]), 0) << "triangle " << t / 3;
        }
    }
}

// A segment's road (asphalt, lines, verges, the barriers' faces) is one mesh and one draw call,
// the same mesh on every segment, and it shows every face a driver sees: the asphalt across its
// width and along the whole segment, the barriers up to their height on both sides.
TEST_P(SceneryTest, EachSegmentDrawsItsRoadAsOneSharedOneSidedMesh) {
    using namespace content::road;
    content::RoadBuild road = content::BuildRoad(nullptr, GetParam());
    const auto& segments = road.roadSetting->roads;
    engine::MeshPtr shared;
    for (engine::GameObject* segment : segments) {
        std::vector<engine::MeshPtr> roadMeshes;
        for (auto* r : segment->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->gameObject().name().rfind("Scenery", 0) != 0)
                roadMeshes.push_back(r->mesh);
        ASSERT_EQ(roadMeshes.size(), 1u) << "one road draw per segment";
        engine::MeshPtr mesh = roadMeshes.front();
        if (!shared)
            shared = mesh;
        EXPECT_EQ(mesh, shared) << "segments share the road mesh";
        EXPECT_TRUE(mesh->backFacesHidden);
        EXPECT_EQ(mesh->colors.size(), mesh->positions.size());
        // The asphalt's top at road height covers the road across and along the segment.
        float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            const Vector3 p = mesh->positions[i];
            if (std::abs(p.y) < 1e-4f && mesh->normals[i].y > 0.99f) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
            }
        }
        EXPECT_LE(x0, -kHalfWidth);
        EXPECT_GE(x1, kHalfWidth);
        EXPECT_LE(z0, 0.0f);
        EXPECT_GE(z1, kSegmentLength);
        // Each barrier shows its side toward the road, from the ground to its top.
        for (float side : {-1.0f, 1.0f}) {
            float top = -1;
            for (size_t i = 0; i < mesh->positions.size(); ++i)
                if (mesh->normals[i].x * side < -0.99f && mesh->positions[i].x * side > kHalfWidth)
                    top = std::max(top, mesh->positions[i].y);
            EXPECT_FLOAT_EQ(top, kWallHeight) << "barrier on side " << side;
        }
        Vector3 lo, hi;
        mesh->Bounds(lo, hi);
        EXPECT_GE(lo.z, -0.01f);
        EXPECT_LE(hi.z, kSegmentLength + 0.01f);
        // Wound out of the faces they show, so culling the back faces loses nothing.
        for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
            const std::uint32_t a = mesh->indices[t], b = mesh->indices[t + 1],
                                c = mesh->indices[t + 2];
            const Vector3 n = Vector3::Cross(mesh->positions[b] - mesh->positions[a],
                                             mesh->positions[c] - mesh->positions[a]);
            ASSERT_GT(Vector3::Dot(n, mesh->normals[a]), 0) << "triangle " << t / 3;
        }
    }
}

// No flat face of the road lies under a flat face of the scenery laid just over it (the city's
// pavement over the verge): the software renderer would fill it and then fill the cover again.
// A crown hanging over the verge higher up is another matter: the verge shows under it.
TEST_P(SceneryTest, NoRoadFaceLiesUnderTheSceneryLaidOverIt) {
    content::RoadBuild road = content::BuildRoad(nullptr, GetParam());
    engine::GameObject& segment = *road.roadSetting->roads.front();
    struct Flat {
        Vector3 a, b, c;
    };
    std::vector<Flat> roadFaces, covers;
    for (auto* r : segment.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Mesh& m = *r->mesh;
        const bool scenery = r->gameObject().name().rfind("Scenery", 0) == 0;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Flat f{m.positions[m.indices[t]], m.positions[m.indices[t + 1]],
                         m.positions[m.indices[t + 2]]};
            const Vector3 n = Vector3::Cross(f.b - f.a, f.c - f.a);
            if (n.sqrMagnitude() > 1e-10f && n.normalized().y > 0.99f)
                (scenery ? covers : roadFaces).push_back(f);
        }
    }
    ASSERT_FALSE(roadFaces.empty());
    ASSERT_FALSE(covers.empty());
    auto side = [](Vector3 p, Vector3 q, Vector3 r) {
        return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
    };
    for (const Flat& f : roadFaces) {
        const Vector3 mid = (f.a + f.b + f.c) * (1.0f / 3.0f);
        for (const Flat& c : covers) {
            const float s0 = side(c.a, c.b, mid), s1 = side(c.b, c.c, mid),
                        s2 = side(c.c, c.a, mid);
            const bool inside = (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
            const float lift = std::min({c.a.y, c.b.y, c.c.y}) - mid.y;
            EXPECT_FALSE(inside && lift > 1e-3f && lift < 0.5f)
                << "road face around (" << mid.x << ", " << mid.y << ", " << mid.z
                << ") lies under scenery at height " << c.a.y;
        }
    }
}

// The renderer leaves the sky out where the map says its ground covers every view from the
// road: across that reach to either side of the road (from a camera anywhere over the asphalt)
// and along the whole of each segment, flat faces no lower than the ground's stated height
// leave no gap.
TEST_P(SceneryTest, TheFlatGroundLeavesNoGapAcrossTheReachTheRendererIsToldOf) {
    using namespace content::road;
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    content::ApplyMapAtmosphere(GetParam(), *sun->AddComponent<engine::Light>());
    const engine::RenderSettings::CoveringGround ground =
        engine::RenderSettings::Get().coveringGround;
    ASSERT_TRUE(ground.any());
    content::RoadBuild road = content::BuildRoad(nullptr, GetParam());
    const auto& segments = road.roadSetting->roads;
    struct Flat {
        Vector3 a, b, c;
    };
    auto inside = [](const Flat& f, float x, float z) {
        auto side = [&](Vector3 p, Vector3 q) {
            return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
        };
        const float s0 = side(f.a, f.b), s1 = side(f.b, f.c), s2 = side(f.c, f.a);
        return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    };
    for (size_t i = 0; i < 3 && i < segments.size(); ++i) {  // the scenery's three variants
        std::vector<Flat> flats;
        for (auto* r : segments[i]->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (&r->gameObject() == segments[i])
                continue;
            const engine::Mesh& m = *r->mesh;
            const Vector3 at = r->transform().localPosition();  // children sit on the segment
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                const Flat f{m.positions[m.indices[t]] + at, m.positions[m.indices[t + 1]] + at,
                             m.positions[m.indices[t + 2]] + at};
                const Vector3 n = Vector3::Cross(f.b - f.a, f.c - f.a);
                const float low = std::min({f.a.y, f.b.y, f.c.y});
                if (n.sqrMagnitude() > 1e-10f && std::fabs(n.normalized().y) > 0.99f &&
                    low >= ground.height - 1e-3f && low < 0.5f)
                    flats.push_back(f);
            }
        }
        const float reach = ground.side + kHalfWidth;
        int gaps = 0;
        for (float x = -reach; x <= reach; x += 1.3f)
            for (float z = 0.05f; z < kSegmentLength; z += 2.3f) {
                bool covered = false;
                for (const Flat& f : flats)
                    if ((covered = inside(f, x, z)))
                        break;
                if (!covered && ++gaps <= 5)
                    ADD_FAILURE() << "segment " << i << ": no ground at x " << x << ", z " << z;
            }
        EXPECT_EQ(gaps, 0) << "segment " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, SceneryTest, ::testing::Values(0, 1, 2));

TEST(MeshBuilderTest, OnlyRoadsideMeshesOfOneSidedFacesLetTheRendererSkipBackFaces) {
    auto box = [](bool roadside, const engine::Mesh* appended) {
        content::MeshBuilder b("Box");
        b.OnlyFacesSeenFromTheRoad(roadside);
        b.Box({2, 2, 2}, {-20, 1, 50}, {1, 1, 1});
        if (appended)
            b.Append(*appended);
        return b.Finish()->backFacesHidden;
    };
    content::MeshBuilder plain("Plain");
    plain.Box({1, 1, 1}, {0, 0, 0}, {1, 1, 1});
    engine::MeshPtr twoSided = plain.Finish();
    const engine::Mesh empty;
    EXPECT_TRUE(box(true, nullptr));
    EXPECT_FALSE(box(false, nullptr)) << "a car is looked at from inside its cabin";
    EXPECT_FALSE(box(true, twoSided.get())) << "two-sided faces appended";
    EXPECT_TRUE(box(true, &empty));
}

TEST(MeshBuilderTest, RoadsideMeshesLeaveOutTheFacesNoDriverCanSee) {
    // A box left of the road, below eye height: a driver coming from behind sees its side
    // toward the road, its front (facing the driver) and its top; never its far side, back or
    // bottom.
    content::MeshBuilder all("All"), seen("Seen");
    seen.OnlyFacesSeenFromTheRoad(true);
    for (content::MeshBuilder* b : {&all, &seen})
        b->Box({2, 2, 2}, {-20, 1, 50}, {1, 1, 1});
    engine::MeshPtr full = all.Finish(), kept = seen.Finish();
    ASSERT_EQ(full->positions.size(), 24u);
    for (size_t i = 0; i < full->positions.size(); ++i)  // normals point out of the box
        EXPECT_GT(Vector3::Dot(full->normals[i], full->positions[i] - Vector3(-20, 1, 50)), 0);
    std::vector<Vector3> normals;
    for (size_t i = 0; i < kept->normals.size(); i += 4)
        normals.push_back(kept->normals[i]);
    ASSERT_EQ(normals.size(), 3u);
    EXPECT_NE(std::find(normals.begin(), normals.end(), Vector3(1, 0, 0)), normals.end());
    EXPECT_NE(std::find(normals.begin(), normals.end(), Vector3(0, 0, -1)), normals.end());
    EXPECT_NE(std::find(normals.begin(), normals.end(), Vector3(0, 1, 0)), normals.end());

    // A tower's roof above every eye height is left out as well.
    content::MeshBuilder tower("Tower");
    tower.OnlyFacesSeenFromTheRoad(true);
    tower.Box({10, 40, 10}, {30, 20, 50}, {1, 1, 1});
    engine::MeshPtr t = tower.Finish();
    for (const Vector3& n : t->normals)
        EXPECT_LT(n.y, 0.5f) << "roof kept";
}

}  // namespace
