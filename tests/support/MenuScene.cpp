/*
 * Gives each menu test a fresh state and drives the garage scene by object name. SetUp and
 * TearDown both reset the engine, the kit state and the managers, so leftovers pass neither in nor
 * out. Loading the scene is a separate step, which leaves a test room to prepare values first.
 * Click and the time helpers advance the engine in steps of kFrame, while the query helpers read
 * the scene without running a frame.
 */
#include "support/MenuScene.h"

#include "content/Content.h"
#include "content/GarageScene.h"
#include "kit/config/KitReset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/Settings.h"
#include "platform/ui/UIInput.h"
#include "race/GameContext.h"
#include "screens/MapViewPresenter.h"
#include "screens/MessageWindow.h"
#include "support/Managers.h"

namespace test {

void MenuSceneTest::SetUp() {
    engine::Engine::Reset();
    QorinSDK::ResetKitState();
    engine::PlayerPrefs::UseInMemory();
    DestroyManagers();
    engine::Settings::SetGame(
        engine::Settings::FromTexts({{"test", R"({"packageIdentifier": "com.example.test",
                      "siblingGames": {"game1": "com.example.one", "game2": "com.example.two",
                                       "game3": "com.example.three"}})"}}));
    engine::Screen::SetSize(1280, 720);
    MapViewPresenter::isPlayedGame = -1;
    content::RegisterAllContent();
    engine::Engine::Get().Tick(kFrame);  // Reset cleared the clock override; set it after a frame
    engine::Clock::SetNow(start_);
}

void MenuSceneTest::TearDown() {
    engine::Engine::Reset();
    QorinSDK::ResetKitState();
    DestroyManagers();
    engine::Settings::SetGame(engine::Settings());
    engine::Screen::SetSize(1280, 720);
    MapViewPresenter::isPlayedGame = -1;
}

void MenuSceneTest::LoadMenu() {
    engine::Engine::Get().LoadSceneNow(content::kGarageSceneName);
    Frames(2);
}

void MenuSceneTest::Frames(int n) const {
    engine::Engine::Get().RunFrames(n, kFrame);
}

void MenuSceneTest::Seconds(double s) const {
    // Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s gives one and 0.008 s gives none.
    Frames(static_cast<int>(s / kFrame + 0.5));
}

void MenuSceneTest::Click(const std::string& name) const {
    // A failed ASSERT records the failure but leaves just this helper; the calling test carries
    // on.
    ASSERT_TRUE(engine::UIInput::Click(name)) << "no clickable " << name;
    Frames(1);
}

bool MenuSceneTest::Clickable(const std::string& name) const {
    return engine::UIInput::FindClickable(name) != nullptr;
}

engine::GameObject* MenuSceneTest::Active(const std::string& name) {
    // Skips objects that are no longer alive or sit under an inactive parent, so a hidden namesake
    // does not hide the one on show.
    for (engine::GameObject* go : engine::Engine::Get().sceneObjects())
        if (go->alive() && go->name() == name && go->activeInHierarchy())
            return go;
    return nullptr;
}

std::string MenuSceneTest::TextOf(const std::string& name) {
    engine::GameObject* go = Active(name);
    // The two fallback texts differ, so a failed comparison tells a hidden object from one without
    // a text component.
    if (!go)
        return "<" + name + " not shown>";
    auto* text = go->GetComponent<engine::Text>();
    return text ? text->text() : "<" + name + " has no text>";
}

std::string MenuSceneTest::Message() {
    MessageWindow* window = MessageWindow::Instance.get();
    if (!window || !window->gameObject().activeInHierarchy() || !window->txt)
        return "";
    return window->txt->text();
}

}  // namespace test
