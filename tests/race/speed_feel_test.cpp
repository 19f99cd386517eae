// Speed made felt on screen: the view widens with speed and more under boost, the edge streaks
// come in above 150 km/h, and a race car's camera lens carries it.

#include "content/SelfAdsPictures.h"
#include "content/SpeedFeel.h"
#include "platform/render/Renderer.h"
#include "race/RaceFixture.h"

namespace racetest {
namespace {

TEST(SpeedFeelTest, TheViewWidensWithSpeedAndMoreUnderBoost) {
    content::SpeedFeel feel;
    struct Case {
        float kmh;
        bool boost;
        float fov;
    } cases[] = {{0, false, 60},   {40, false, 60},  {120, false, 67},
                 {200, false, 74}, {300, false, 74}, {120, true, 75}};
    for (const Case& c : cases)
        EXPECT_NEAR(feel.TargetFov(c.kmh, c.boost), c.fov, 0.01f) << c.kmh << " " << c.boost;
    EXPECT_EQ(content::SpeedFeel::SpeedShake(139), 0.0f);
    EXPECT_GT(content::SpeedFeel::SpeedShake(200), content::SpeedFeel::SpeedShake(170));
}

TEST(SpeedFeelTest, EdgeStreaksShowAbove150) {
    EXPECT_EQ(content::SpeedStreaks::Strength(149), 0.0f);
    EXPECT_NEAR(content::SpeedStreaks::Strength(175), 0.5f, 1e-5f);
    EXPECT_EQ(content::SpeedStreaks::Strength(260), 1.0f);
}

TEST_F(RaceTest, TheRaceCameraWidensAsTheCarSpeedsUp) {
    LoadRace();
    NoTraffic();
    FinishCountDown();
    engine::Transform* lensObject = Car()->cameraContnier->Find("Lens");
    ASSERT_NE(lensObject, nullptr);
    auto* lens = lensObject->gameObject().GetComponent<engine::Camera>();
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lensObject->gameObject().tag(), "MainCamera");
    ASSERT_NE(lens->GetComponent<content::SpeedFeel>(), nullptr);
    const float still = lens->fieldOfView;
    Input().Accel(true);
    Step(400);
    EXPECT_GT(Car()->CurrentSpeed(), 90.0f);
    EXPECT_GT(lens->fieldOfView, still + 3.0f);
}

// A run that draws nothing leaves the lens's field as it stands while the car speeds up (the
// shake, which moves the listener, goes on); once pictures are drawn again it widens.
TEST_F(RaceTest, TheLensKeepsItsFieldInARunThatDrawsNothing) {
    struct DrawAgain {
        ~DrawAgain() { content::DrawPictures(true); }
    } drawAgain;
    LoadRace();
    NoTraffic();
    FinishCountDown();
    auto* lens = Car()->cameraContnier->Find("Lens")->gameObject().GetComponent<engine::Camera>();
    ASSERT_NE(lens, nullptr);
    const float still = lens->fieldOfView;
    content::DrawPictures(false);
    Input().Accel(true);
    Step(400);
    EXPECT_GT(Car()->CurrentSpeed(), 90.0f);
    EXPECT_EQ(lens->fieldOfView, still);
    content::DrawPictures(true);
    Step(60);
    EXPECT_GT(lens->fieldOfView, still + 3.0f);
}

}  // namespace
}  // namespace racetest
