// What the garage shows of the browsed car: its name and class, upgrades that look unavailable
// while the car is locked, and a mark on the paint being previewed.

#include <gtest/gtest.h>

#include "content/GarageShowcase.h"
#include "content/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UI.h"
#include "race/PlayShare.h"
#include "savedstate/CarManager.h"
#include "savedstate/PlayerManager.h"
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

// A locked car's model is shown in grey, not in the paint it would be bought in; once bought it
// shows its paint, and the shared paint itself never changed.
TEST_F(GarageLookTest, ALockedCarIsShownGreyAndInItsPaintOnceBought) {
    auto shellLook = [] {
        engine::GameObject* car = CarsViewPresenter::Instance->CurrCarObj.get();
        EXPECT_NE(car, nullptr);
        engine::Transform* shell = car ? car->transform().Find("Body/Shell") : nullptr;
        EXPECT_NE(shell, nullptr);
        return shell ? shell->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial()
                     : nullptr;
    };
    auto paint = [] { return CarsViewPresenter::Instance->playShare->bodyMaterial; };
    EXPECT_EQ(shellLook(), paint());
    Click("btnNextCar");
    Frames(1);
    ASSERT_EQ(TextOf("txtCarClass"), "SALOON  -  LOCKED");
    EXPECT_EQ(shellLook(), content::GarageShowcase::LockedLook());
    EXPECT_NE(paint()->color(), content::GarageShowcase::LockedLook()->color());
    const engine::Color bought = paint()->color();
    PlayerManager::Instance->AddCoins(CarManager::Instance->currentCar->price);
    Click("btnBuyCar");
    Frames(1);
    ASSERT_EQ(TextOf("txtCarClass"), "SALOON  -  OWNED");
    EXPECT_EQ(shellLook(), paint());
    EXPECT_EQ(paint()->color(), bought);
}

}  // namespace
