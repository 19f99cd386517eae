// What the garage shows of the browsed car: its name and class, upgrades that look unavailable
// while the car is locked, and a mark on the paint being previewed.

#include <gtest/gtest.h>

#include "content/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"
#include "screens/CarsViewPresenter.h"
#include "support/MenuScene.h"

namespace {

class GarageLookTest : public test::MenuSceneTest {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        LoadMenu();
        Click("btnPlay");
        Frames(1);
    }
    static bool LooksAvailable(const char* button) {
        engine::GameObject* go = Active(button);
        return go && go->GetComponent<engine::Image>()->color == content::theme::kPositive;
    }
};

TEST_F(GarageLookTest, TheGarageNamesTheCarAndGreysTheUpgradesOfALockedOne) {
    EXPECT_EQ(TextOf("txtCarName"), "EMBER HATCH");
    EXPECT_EQ(TextOf("txtCarClass"), "HATCHBACK  -  OWNED");
    EXPECT_TRUE(LooksAvailable("btnUpSpeed"));
    Click("btnNextCar");
    Frames(1);
    EXPECT_EQ(TextOf("txtCarName"), "BLUE COMET");
    EXPECT_EQ(TextOf("txtCarClass"), "SALOON  -  LOCKED");
    for (const char* up : {"btnUpSpeed", "btnUpBrake", "btnUpFuel", "btnUpAcc"})
        EXPECT_FALSE(LooksAvailable(up)) << up;
    Click("btnPreCar");
    Frames(1);
    EXPECT_TRUE(LooksAvailable("btnUpAcc"));
}

TEST_F(GarageLookTest, ThePreviewedSwatchIsMarked) {
    Click("btnColor");
    Frames(1);
    auto marked = [] {
        int count = 0, which = -1;
        for (int i = 0; i < 8; ++i)
            if (engine::GameObject* swatch = Active("btnColors" + std::to_string(i)))
                if (swatch->transform().Find("Chosen")->gameObject().activeSelf()) {
                    ++count;
                    which = i;
                }
        return count == 1 ? which : -1 - count;
    };
    EXPECT_EQ(marked(), 0);  // the first car is bought red, the first swatch
    Click("btnColors5");
    Frames(1);
    EXPECT_EQ(marked(), 5);
    Click("btnColors2");
    Frames(1);
    EXPECT_EQ(marked(), 2);
}

}  // namespace
