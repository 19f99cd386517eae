#pragma once
// A race scene built by the content code, set up as the menu screens would and stepped on the
// virtual clock one physics step per frame.

#include <gtest/gtest.h>

#include <string>

#include "content/CarModels.h"
#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/PreferenceStore.h"
#include "race/GameContext.h"
#include "race/GameMgr.h"
#include "race/GamePlay.h"
#include "race/InputSystem.h"
#include "race/LineCarControl.h"
#include "race/sim/HeadlessRace.h"
#include "savedstate/CarManager.h"
#include "savedstate/MapManager.h"
#include "savedstate/PlayerManager.h"
#include "screens/GameInfoViewPresenter.h"
#include "screens/GameViewPresenter.h"
#include "screens/OverViewPresenter.h"
#include "support/Managers.h"
#include "traffic/CarAI.h"
#include "traffic/PoliceCar.h"
#include "traffic/PoolW.h"

namespace racetest {

class RaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::PlayerPrefs::UseInMemory();
        test::DestroyManagers();
        content::RegisterAllContent();
        GameContext::CreateManagers(static_cast<int>(content::CarModels().size()));
    }
    void TearDown() override {
        engine::Engine::Reset();
        test::DestroyManagers();
    }

    // Loads the race scene of `map` in `mode` with car `car` and runs its first frame.
    void LoadRace(int map = 0, Map::Type mode = Map::Type::One, int car = 0,
                  std::uint32_t seed = 7) {
        race::sim::RaceOptions o;
        o.map = map;
        o.mode = mode;
        o.car = car;
        o.seed = seed;
        o.seconds = 1e5;
        run_ = std::make_unique<race::sim::HeadlessRace>(o);
        std::string error;
        ASSERT_TRUE(run_->Start(error)) << error;
        Step();
        ASSERT_NE(Car(), nullptr);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Get().Tick(engine::Time::fixedDeltaTime());
    }
    // Steps until the count-down has ended (traffic may spawn and input reaches the car).
    void FinishCountDown() {
        for (int i = 0; i < 400 && !Mgr().start; ++i)
            Step();
        ASSERT_TRUE(Mgr().start);
    }
    // Keeps traffic off the road so a test controls every car there.
    void NoTraffic() { Mgr().aiNum = 0; }

    GameMgr& Mgr() { return *GameMgr::Instance; }
    LineCarControl* Car() { return Mgr().lineCarControl.get(); }
    InputSystem& Input() { return *InputSystem::Instance; }
    GameViewPresenter& Hud() { return *GameViewPresenter::Instance; }
    // Presses or releases a HUD control by its object.
    void Press(engine::Button* control, bool down) {
        Hud().BtnAlways(&control->gameObject(), down);
    }

    // Takes a traffic car from the pool and puts it at (x, car z + ahead) with `speed`.
    CarAI* PlaceTraffic(float x, float ahead, float speed) {
        CarAI* ai = PoolW::Instance->GetAICar();
        EXPECT_NE(ai, nullptr);
        if (!ai)
            return nullptr;
        const engine::Vector3 p = Car()->transform().position();
        ai->transform().position({x, p.y, p.z + ahead});
        ai->transform().rotation(engine::Quaternion::identity());
        ai->BeforeGetObject();
        ai->type = AIType::Vertical;
        ai->speed = speed;
        return ai;
    }

    // Half the length of a car's body collider.
    static float HalfLength(const engine::Component& c) {
        auto* box = c.GetComponent<engine::BoxCollider>();
        return box ? 0.5f * box->size.z * c.transform().lossyScale().z : 2.0f;
    }

    std::unique_ptr<race::sim::HeadlessRace> run_;
};

}  // namespace racetest
