// The scene renderer, seen through pixels: what the camera should see is where it should be.

#include <gtest/gtest.h>

#include "DesktopFixture.h"
#include "content/MeshBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/render/RenderSettings.h"

namespace desktoptest {
namespace {

using namespace engine;

class RenderTest : public DesktopTest {
  protected:
    // A grey road plane, a red car-sized box ahead of the camera and a sun.
    void BuildRoadScene() {
        road_ = Box("Road", {0, -0.05f, 50}, {12, 0.1f, 140}, {0.32f, 0.32f, 0.34f});
        car_ = Box("Car", {0, 1, 10}, {2, 1.6f, 4}, {0.85f, 0.08f, 0.08f});
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().localEulerAngles({50, 30, 0});
        sun->AddComponent<Light>();
        main_ = MakeCamera("Main Camera", {0, 1.2f, 0}, {0, 0, 0});
        main_->gameObject().tag("MainCamera");
    }
    GameObject* road_ = nullptr;
    GameObject* car_ = nullptr;
    Camera* main_ = nullptr;
};

TEST_F(RenderTest, RoadCarAndSkyAppearWhereTheCameraLooks) {
    OpenFrontend();
    BuildRoadScene();
    desktop::Pixels p = DrawFrame();
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 180);
    EXPECT_TRUE(IsReddish(At(p, 0.5f, 0.5f))) << "the car ahead fills the centre";
    Rgb road = At(p, 0.5f, 0.95f);
    EXPECT_LT(std::abs(road.r - road.b), 30) << "grey road under the camera";
    EXPECT_GT(road.r, 30);
    EXPECT_LT(road.r, 200);
    EXPECT_TRUE(IsBluish(At(p, 0.5f, 0.05f))) << "sky above the horizon";
}

TEST_F(RenderTest, InactiveObjectsAreNotDrawn) {
    OpenFrontend();
    BuildRoadScene();
    car_->SetActive(false);
    EXPECT_FALSE(IsReddish(At(DrawFrame(), 0.5f, 0.5f)));
    car_->SetActive(true);
    EXPECT_TRUE(IsReddish(At(DrawFrame(), 0.5f, 0.5f)));
}

TEST_F(RenderTest, SharedMaterialRepaintShowsOnEveryHolder) {
    OpenFrontend();
    BuildRoadScene();
    // A second car on the left with the same material object.
    GameObject* other = Box("Car2", {-3, 1, 10}, {2, 1.6f, 4}, Color::white());
    other->GetComponent<MeshRenderer>()->materials[0] =
        car_->GetComponent<MeshRenderer>()->sharedMaterial();
    DrawFrame();
    car_->GetComponent<MeshRenderer>()->sharedMaterial()->color({0.1f, 0.8f, 0.1f});
    desktop::Pixels p = DrawFrame();
    EXPECT_TRUE(IsGreenish(At(p, 0.5f, 0.5f)));
    EXPECT_TRUE(IsGreenish(At(p, 0.28f, 0.5f)));
}

TEST_F(RenderTest, EditedMeshIsUploadedAgainWhenItsVersionChanges) {
    OpenFrontend();
    BuildRoadScene();
    ASSERT_TRUE(IsReddish(At(DrawFrame(), 0.5f, 0.5f)));
    MeshPtr mesh = car_->GetComponent<MeshRenderer>()->mesh;
    for (Vector3& v : mesh->positions)
        v.x += 3.0f;  // slide the car's shape to the right of the centre
    ++mesh->version;
    desktop::Pixels p = DrawFrame();
    EXPECT_FALSE(IsReddish(At(p, 0.5f, 0.5f)));
    EXPECT_TRUE(IsReddish(At(p, 0.9f, 0.5f)));
}

TEST_F(RenderTest, FogHidesFarGeometryAndEmissionLightsADarkScene) {
    OpenFrontend();
    BuildRoadScene();
    RenderSettings& rs = RenderSettings::Get();
    rs.fogStart = 20;
    rs.fogEnd = 60;
    car_->transform().localPosition({0, 1, 200});
    car_->transform().localScale({20, 16, 4});
    Rgb far = At(DrawFrame(), 0.5f, 0.5f);
    EXPECT_FALSE(IsReddish(far)) << "a red wall beyond the fog end shows the fog colour";

    // Night: no sun, no ambient; only a lamp's own light is visible.
    rs = RenderSettings{};
    rs.ambientSky = rs.ambientGround = Color::black();
    GameObject::Find("Sun")->SetActive(false);
    GameObject* lamp = Box("Lamp", {0, 1, 6}, {1, 1, 1}, Color::black());
    lamp->GetComponent<MeshRenderer>()->sharedMaterial()->emission({1.0f, 0.9f, 0.1f});
    desktop::Pixels p = DrawFrame();
    Rgb lit = At(p, 0.5f, 0.5f);
    EXPECT_GT(lit.r, 200);
    EXPECT_GT(lit.g, 180);
    EXPECT_LT(lit.b, 80);
}

TEST_F(RenderTest, RearMirrorShowsWhatIsBehindOnlyWhileItsObjectIsActive) {
    OpenFrontend(400, 240);
    BuildRoadScene();
    // Behind the camera: a yellow truck straight back and a green van behind on the left.
    Box("Truck", {0, 1.5f, -12}, {3, 3, 4}, {0.9f, 0.8f, 0.1f});
    Box("Van", {-5, 1.5f, -12}, {2.5f, 3, 4}, {0.1f, 0.8f, 0.1f});
    Camera* mirror = MakeCamera("BackCamera", {0, 0, 0}, {0, 180, 0}, &main_->transform());
    mirror->viewportX = 0.25f;
    mirror->viewportY = 0.75f;
    mirror->viewportW = 0.5f;
    mirror->viewportH = 0.22f;
    mirror->depth = 1;
    mirror->mirrorImage = true;
    mirror->fieldOfView = 50;
    // Even light all round, so the faces turned away from the sun keep their colour.
    RenderSettings::Get().ambientSky = RenderSettings::Get().ambientGround = {0.9f, 0.9f, 0.9f};

    desktop::Pixels on = DrawFrame();
    // The mirror strip spans y 0.03 .. 0.25 from the top, x 0.25 .. 0.75; the cars behind
    // show in its upper half.
    EXPECT_TRUE(IsYellowish(At(on, 0.5f, 0.12f))) << "the truck behind, in the mirror";
    bool greenLeft = false, greenRight = false;
    for (float x = 0.26f; x < 0.74f; x += 0.01f) {
        Rgb c = At(on, x, 0.12f);
        if (IsGreenish(c))
            (x < 0.5f ? greenLeft : greenRight) = true;
    }
    EXPECT_TRUE(greenLeft) << "a mirror keeps left on the left";
    EXPECT_FALSE(greenRight);
    EXPECT_TRUE(IsReddish(At(on, 0.5f, 0.55f))) << "the main view still shows the road ahead";

    mirror->gameObject().SetActive(false);
    desktop::Pixels off = DrawFrame();
    EXPECT_FALSE(IsYellowish(At(off, 0.5f, 0.12f))) << "without the mirror the strip is sky";
    EXPECT_TRUE(IsBluish(At(off, 0.5f, 0.12f)));
    for (float x = 0.26f; x < 0.74f; x += 0.02f)
        EXPECT_FALSE(IsGreenish(At(off, x, 0.12f)));
}

// With nothing in the scene the view shows the sky's gradient above the horizon, its ground
// colour far below it and the blend between, wherever the camera points.
TEST_F(RenderTest, EmptyViewShowsSkyAboveAndGroundColourFarBelow) {
    OpenFrontend();
    RenderSettings& rs = RenderSettings::Get();
    rs.groundColor = {0.1f, 0.6f, 0.1f};
    rs.sunDisc = false;
    MakeCamera("Camera", {0, 1, 0}, {0, 0, 0});
    struct Case {
        float pitch;  // degrees, down positive
        float y;      // where to look, 0 top .. 1 bottom
        bool ground;
    };
    const Case cases[] = {{0, 0.05f, false}, {0, 0.6f, false},  {0, 0.95f, true},
                          {50, 0.5f, true},  {80, 0.05f, true}, {-50, 0.5f, false}};
    for (const Case& c : cases) {
        GameObject::Find("Camera")->transform().localEulerAngles({c.pitch, 0, 0});
        desktop::Pixels p = DrawFrame();
        Rgb px = At(p, 0.5f, c.y);
        const bool ground =
            std::abs(px.r - 26) <= 3 && std::abs(px.g - 153) <= 3 && std::abs(px.b - 26) <= 3;
        EXPECT_EQ(ground, c.ground)
            << "pitch " << c.pitch << " at " << c.y << ": " << px.r << "," << px.g << "," << px.b;
    }
}

// Where the scene says its ground covers the view, the sky leaves those rows to it: with no
// ground built there, the plain colour the view was cleared to shows instead of the sky's
// blend below the horizon, and the sky above is the same to the bit.
TEST_F(RenderTest, TheSkyLeavesTheRowsTheSceneSaysItsGroundCoversToTheGround) {
    OpenFrontend();
    RenderSettings& rs = RenderSettings::Get();
    rs.groundColor = {0.1f, 0.6f, 0.1f};
    rs.sunDisc = false;
    MakeCamera("Camera", {0, 2, 0}, {0, 0, 0});
    auto plainGround = [](Rgb px) {
        return std::abs(px.r - 26) <= 1 && std::abs(px.g - 153) <= 1 && std::abs(px.b - 26) <= 1;
    };
    const desktop::Pixels open = DrawFrame();
    rs.coveringGround = {.height = 0, .behind = 35, .ahead = 240, .side = 250};
    const desktop::Pixels covered = DrawFrame();
    for (float fy : {0.53f, 0.56f, 0.6f}) {
        EXPECT_FALSE(plainGround(At(open, 0.5f, fy))) << "the sky's blend at " << fy;
        EXPECT_TRUE(plainGround(At(covered, 0.5f, fy))) << "left to the ground at " << fy;
    }
    ASSERT_EQ(open.rgba.size(), covered.rgba.size());
    const size_t aboveHorizon = static_cast<size_t>(open.width) * 4 * (open.height / 2);
    int differing = 0;
    for (size_t i = 0; i < aboveHorizon; ++i)
        differing += open.rgba[i] != covered.rgba[i];
    EXPECT_EQ(differing, 0) << "the sky above the horizon is drawn as before";
}

// A one-sided wall shows its face and hides its back, in a mirror image too; the same wall
// built two-sided shows from behind as well.
TEST_F(RenderTest, OneSidedMeshesShowOnlyTheFaceTheyTurnToTheCamera) {
    struct Case {
        const char* name;
        bool oneSided;
        bool fromBehind;
        bool mirror;
        bool seen;
    };
    const Case cases[] = {
        {"one-sided, face", true, false, false, true},
        {"one-sided, back", true, true, false, false},
        {"one-sided, face in a mirror image", true, false, true, true},
        {"one-sided, back in a mirror image", true, true, true, false},
        {"two-sided, back", false, true, false, true},
    };
    OpenFrontend();
    RenderSettings::Get().ambientSky = RenderSettings::Get().ambientGround = {0.9f, 0.9f, 0.9f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content::MeshBuilder b("Wall");
        // A red wall across the view at z 10, its face turned toward z 0.
        b.Quad({-20, -10, 10}, {20, -10, 10}, {20, 10, 10}, {-20, 10, 10}, {0.9f, 0.1f, 0.1f},
               {0, 0, 20});
        MeshPtr mesh = b.Finish();
        mesh->backFacesHidden = c.oneSided;
        GameObject* wall = GameObject::Create("Wall");
        wall->AddComponent<MeshRenderer>(mesh, std::make_shared<Material>("Wall"));
        Camera* camera = MakeCamera("Camera", {0, 0, c.fromBehind ? 20.0f : 0.0f},
                                    {0, c.fromBehind ? 180.0f : 0.0f, 0});
        camera->mirrorImage = c.mirror;
        EXPECT_EQ(IsReddish(At(DrawFrame(), 0.5f, 0.5f)), c.seen);
        engine::Destroy(wall);
        engine::Destroy(&camera->gameObject());
        DrawFrame();
    }
}

// A roadside stretch reaches far to either side, so a sphere round it reaches behind the
// camera: it is culled when all of it lies behind the camera or off to one side, and drawn
// while any of it is in view.
TEST_F(RenderTest, WideGroundOutOfViewIsNotDrawn) {
    struct Case {
        const char* name;
        float z0, z1;  // the stretch's extent along the view
        float x0, x1;  // and across it
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", 20, 120, -260, 260, true},
        {"just behind", -110, -10, -260, 260, false},
        {"behind, reaching to the camera's side", -100, -1, -260, 260, false},
        {"around the camera", -50, 50, -260, 260, true},
        {"far off to the right", 0, 100, 600, 900, false},
    };
    OpenFrontend();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content::MeshBuilder b("Ground");
        b.Quad({c.x0, -1, c.z0}, {c.x1, -1, c.z0}, {c.x1, -1, c.z1}, {c.x0, -1, c.z1},
               {0.3f, 0.6f, 0.2f}, {0, -10, 0});
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshRenderer>(b.Finish(), std::make_shared<Material>("Ground"));
        Camera* camera = MakeCamera("Camera", {0, 1.5f, 0}, {0, 0, 0});
        DrawFrame();
        const auto& stats = frontend_->renderer().stats();
        EXPECT_EQ(stats.drawCalls, c.drawn ? 1 : 0);
        EXPECT_EQ(stats.culled, c.drawn ? 0 : 1);
        engine::Destroy(ground);
        engine::Destroy(&camera->gameObject());
        DrawFrame();
    }
}

}  // namespace
}  // namespace desktoptest
