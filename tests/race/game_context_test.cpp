/*
 * These tests load the garage scene and check what its GameContext sets up: the manager
 * singletons, the static settings and the car prefabs. The first load creates the managers; later
 * loads replace the GameContext but must leave the managers and their state alone. Because both
 * managers and hooks are held in statics, the fixture clears them around each test. Content has to
 * be registered before a scene is loaded by name.
 */
#include <gtest/gtest.h>

#include "content/CarModels.h"
#include "content/Content.h"
#include "content/GarageScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/Settings.h"
#include "platform/ui/UI.h"
#include "race/GameContext.h"
#include "race/GameMgr.h"
#include "race/PlayShare.h"
#include "race/ResManager.h"
#include "savedstate/CarManager.h"
#include "savedstate/MapManager.h"
#include "savedstate/PlayerManager.h"
#include "savedstate/SetManager.h"
#include "support/Managers.h"

namespace prefs = engine::PlayerPrefs;

namespace {

class GameContextTest : public ::testing::Test {
  protected:
    // The managers outlive a scene, so they are destroyed explicitly here; the next load then has
    // to create them anew. Preferences are switched to memory before that, which keeps a test's
    // saves out of the real store.
    void SetUp() override {
        engine::Engine::Reset();
        prefs::UseInMemory();
        test::DestroyManagers();
        engine::Settings::SetGame(engine::Settings::FromTexts(
            {{"test", R"({"packageIdentifier": "com.example.test"})"}}));
        GameContext::installGameInterface = nullptr;
        content::RegisterAllContent();
    }
    void TearDown() override {
        engine::Engine::Reset();
        test::DestroyManagers();
        engine::Settings::SetGame(engine::Settings());
        // A test may have installed a lambda that captures its own locals by reference, so the
        // static hook must not outlive the test.
        GameContext::installGameInterface = nullptr;
    }
};

TEST_F(GameContextTest, FirstSceneCreatesEveryManagerAndWakesTheGame) {
    // Sleep timeout and time scale start at values other than the expected ones, so the checks
    // below can pass only if loading the scene changes them.
    engine::Screen::sleepTimeout(engine::Screen::SleepTimeout::SystemSetting);
    engine::Time::timeScale(0);
    int installs = 0;
    GameContext::installGameInterface = [&] { ++installs; };

    engine::Engine::Get().LoadSceneNow(content::kGarageSceneName);

    EXPECT_EQ(engine::Engine::Get().activeScene().buildIndex, 0);
    ASSERT_TRUE(GameContext::gameContext);
    EXPECT_EQ(GameContext::gameContext->prefabs.size(), 11u);
    EXPECT_TRUE(GameContext::gameContext->ais.empty());
    ASSERT_NE(CarManager::Instance, nullptr);
    EXPECT_EQ(CarManager::Instance->cars.size(), 11u);
    EXPECT_NE(PlayerManager::Instance, nullptr);
    EXPECT_NE(SetManager::Instance, nullptr);
    EXPECT_NE(MapManager::Instance, nullptr);
    EXPECT_NE(GameMgr::Instance, nullptr);
    EXPECT_NE(ResManager::Instance, nullptr);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::SleepTimeout::NeverSleep);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(GameContext::packageIdentifier, "com.example.test");
    EXPECT_EQ(installs, 1);
}

TEST_F(GameContextTest, LaterScenesKeepTheManagers) {
    engine::Engine::Get().LoadSceneNow(content::kGarageSceneName);
    auto* cars = CarManager::Instance;
    auto* player = PlayerManager::Instance;
    auto* game = GameMgr::Instance;
    // The Ref turns false once its object is destroyed, so it can be tested after the scene
    // change, where a plain pointer would dangle.
    engine::Ref<GameContext> first = GameContext::gameContext;
    // Changes the manager's state first, so that the later check for id 1 shows the contents
    // survived as well as the address.
    CarManager::Instance->GetNextCar();

    // Unlike LoadSceneNow, this load is followed by a tick before anything is checked.
    engine::Engine::Get().LoadScene(content::kGarageSceneName);
    engine::Engine::Get().Tick(1.0 / 60);

    EXPECT_EQ(CarManager::Instance, cars);
    EXPECT_EQ(PlayerManager::Instance, player);
    EXPECT_EQ(GameMgr::Instance, game);
    EXPECT_EQ(CarManager::Instance->currentCar->id, 1);
    EXPECT_FALSE(first);                    // went with its scene
    EXPECT_TRUE(GameContext::gameContext);  // the new scene's bootstrap took over
}

TEST_F(GameContextTest, ASecondBootstrapInOneSceneRemovesItself) {
    engine::Engine::Get().LoadSceneNow(content::kGarageSceneName);
    GameContext* first = GameContext::gameContext.get();
    engine::GameObject* extra = engine::GameObject::Create("Extra");
    // Taken before the component is added, since the object is expected to be gone after the tick
    // and the plain pointer could not be asked.
    engine::Ref<engine::GameObject> extraRef(extra);
    extra->AddComponent<GameContext>();
    engine::Engine::Get().Tick(1.0 / 60);
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(GameContext::gameContext.get(), first);
}

TEST_F(GameContextTest, CarModelsShareOnePaintedBodyMaterial) {
    const auto& models = content::CarModels();
    ASSERT_EQ(models.size(), 11u);
    std::vector<engine::Color> paints;
    for (const auto& model : models) {
        // Looks in the prefab asset itself, inactive children included, so no car has to be
        // instantiated to read its paint.
        auto* share = model->asset().GetComponentInChildren<PlayShare>(true);
        ASSERT_NE(share, nullptr) << model->name();
        ASSERT_NE(share->bodyMaterial, nullptr);
        paints.push_back(share->bodyMaterial->GetColor("_DiffuseColor"));
    }
    // Compares each pair once, 55 pairs for 11 models; two models with the same paint fail.
    for (size_t i = 0; i < paints.size(); ++i)
        for (size_t j = i + 1; j < paints.size(); ++j)
            EXPECT_NE(paints[i], paints[j]) << i << " and " << j;

    engine::GameObject* car = models[3]->Instantiate();
    auto* share = car->GetComponent<PlayShare>();
    ASSERT_NE(share, nullptr);
    // Compares pointers, not colours: an instance uses the very material of its prefab, so a
    // repaint through either shows on both.
    EXPECT_EQ(share->bodyMaterial,
              models[3]->asset().GetComponentInChildren<PlayShare>(true)->bodyMaterial);
    EXPECT_NE(car->transform().Find("Body"), nullptr);
    EXPECT_EQ(engine::Resources::LoadPrefab("Cars/Car3"), models[3]);
    EXPECT_NE(car->transform().Find("Body/Cabin"), nullptr);  // rides on the leaning body
}

}  // namespace
