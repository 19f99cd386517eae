// What a player sees of the race interface: the read-outs and controls keep clear of each other
// and of the rear-view mirror in every control layout, the race's windows are not crowded, the
// cockpit view looks out through the cabin and the game-over screen hides the HUD.

#include <algorithm>
#include <string>
#include <vector>

#include "content/CarModelParts.h"
#include "content/ReplayBar.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIDrawList.h"
#include "race/RaceFixture.h"
#include "savedstate/SetManager.h"
#include "screens/ControlsViewPresenter.h"
#include "screens/PauseViewPresenter.h"

namespace racetest {
namespace {

using Rect = engine::RectTransform::Rect;

struct Item {
    std::string name;
    Rect rect;
};

bool Overlap(const Rect& a, const Rect& b) {
    const float ox = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float oy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return ox > 0.5f && oy > 0.5f;
}

bool Shows(const engine::GameObject& go) {
    if (auto* text = go.GetComponent<engine::Text>())
        return !text->text().empty();
    return go.GetComponent<engine::Image>() != nullptr;
}

// The HUD's elements as a player reads them: every shown object directly on a panel or on one
// of its control-layout groups (an element's own parts belong to it).
void HudItems(engine::GameObject& panel, std::vector<Item>& out) {
    for (engine::Transform* child : panel.transform().children()) {
        engine::GameObject& go = child->gameObject();
        // The speed streaks sweep over the screen's edges on purpose.
        if (!go.activeInHierarchy() || go.name() == "SpeedStreaks")
            continue;
        if (!Shows(go)) {
            HudItems(go, out);  // a layout group
            continue;
        }
        out.push_back({go.name(), go.GetComponent<engine::RectTransform>()->screenRect()});
    }
}

// Controls and loose labels of a window (labels on controls belong to the control).
void WindowItems(engine::GameObject& root, std::vector<Item>& out, bool top = true) {
    if (!root.activeInHierarchy())
        return;
    const bool control =
        root.GetComponent<engine::Button>() || root.GetComponent<engine::Dropdown>();
    auto* text = root.GetComponent<engine::Text>();
    if (!top && (control || (text && !text->text().empty())))
        out.push_back({root.name(), root.GetComponent<engine::RectTransform>()->screenRect()});
    if (control)
        return;
    for (engine::Transform* child : root.transform().children())
        WindowItems(child->gameObject(), out, false);
}

std::vector<std::string> Overlaps(const std::vector<Item>& items) {
    std::vector<std::string> found;
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            if (Overlap(items[i].rect, items[j].rect))
                found.push_back(items[i].name + " / " + items[j].name);
    return found;
}

class HudLayoutTest : public RaceTest, public ::testing::WithParamInterface<engine::Vector2> {
  protected:
    void SetUp() override {
        RaceTest::SetUp();
        engine::Screen::SetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    }
    void TearDown() override {
        engine::Screen::SetSize(1280, 720);
        RaceTest::TearDown();
    }
    Rect Mirror() const {
        const float w = GetParam().x, h = GetParam().y;
        return {content::kMirrorViewport[0] * w, content::kMirrorViewport[1] * h,
                content::kMirrorViewport[2] * w, content::kMirrorViewport[3] * h};
    }
};

TEST_P(HudLayoutTest, NoHudElementOverlapsAnotherOrTheMirror) {
    LoadRace(0, Map::Type::Timer);
    GameInfoViewPresenter& info = *GameInfoViewPresenter::Instance;
    // Everything the read-outs can show at once: the streak badge, the clock, the flash.
    info.ShowOrHideHighSpeed(true);
    info.imgTime->gameObject().SetActive(true);
    info.UpdateScore(5);
    for (int scheme : {0, 1, 2}) {
        Input().SwitchController(scheme);
        Step();
        std::vector<Item> items;
        HudItems(*info.UIGameObject, items);
        HudItems(*Hud().UIGameObject, items);
        // The boost gauge rings the speedometer on purpose.
        std::vector<Item> checked;
        for (const Item& item : items)
            if (item.name != "imgFullBack")
                checked.push_back(item);
        ASSERT_GT(checked.size(), 8u);
        for (const std::string& pair : Overlaps(checked))
            ADD_FAILURE() << "layout " << scheme << ": " << pair << " overlap";
        for (const Item& item : items) {
            EXPECT_FALSE(Overlap(item.rect, Mirror()))
                << "layout " << scheme << ": " << item.name << " lies under the mirror";
            EXPECT_TRUE(item.rect.x >= -0.5f && item.rect.y >= -0.5f &&
                        item.rect.x + item.rect.w <= GetParam().x + 0.5f &&
                        item.rect.y + item.rect.h <= GetParam().y + 0.5f)
                << "layout " << scheme << ": " << item.name << " leaves the screen";
        }
    }
    // The speedometer keeps to a bottom corner, out of the middle where the car is drawn.
    const Rect dial = info.imgSpeed->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(dial.x + dial.w < GetParam().x * 0.3f || dial.x > GetParam().x * 0.7f);
    EXPECT_LT(dial.y + dial.h, GetParam().y * 0.5f);
}

TEST_P(HudLayoutTest, TheRaceWindowsAreNotCrowded) {
    LoadRace();
    OverViewPresenter& over = *OverViewPresenter::Instance;
    PauseViewPresenter& pause = *PauseViewPresenter::Instance;
    struct Page {
        const char* state;
        engine::GameObject* root;
        std::function<void()> show;
    } pages[] = {
        {"pause", &pause.imgPause->gameObject(), [&] { pause.ShowPanel(); }},
        {"pause settings", &pause.imgSet->gameObject(), [&] { pause.OnBtnShowSetClick(); }},
        {"controls page", pause.controlsPage->UIGameObject,
         [&] { pause.controlsPage->ShowPanel(); }},
        {"continue offer", over.UIGameObject, [&] { over.Show(); }},
        {"results", over.UIGameObject, [&] { over.btnCancelActive(); }},
    };
    for (const Page& page : pages) {
        page.show();
        Step();
        std::vector<Item> items;
        WindowItems(*page.root, items);
        ASSERT_FALSE(items.empty()) << page.state;
        for (const std::string& pair : Overlaps(items))
            ADD_FAILURE() << page.state << ": " << pair << " overlap";
    }
}

// A replay's status line and bar (the window's replay player puts them over the race) keep
// clear of what the race shows in every state a replay passes through: the HUD in each control
// layout with the clock up, the mirror, the pause window and the game-over screen's banner and
// windows.
TEST_P(HudLayoutTest, TheReplayControlsKeepClearOfTheRaceInEveryState) {
    LoadRace(0, Map::Type::Timer);
    GameInfoViewPresenter& info = *GameInfoViewPresenter::Instance;
    info.ShowOrHideHighSpeed(true);
    info.imgTime->gameObject().SetActive(true);
    info.UpdateScore(5);
    const content::ReplayBar bar = content::BuildReplayBar();
    ASSERT_NE(bar.canvas, nullptr);
    OverViewPresenter& over = *OverViewPresenter::Instance;
    PauseViewPresenter& pause = *PauseViewPresenter::Instance;
    auto rectOf = [](engine::Component* c) {
        return c->GetComponent<engine::RectTransform>()->screenRect();
    };
    struct State {
        std::string name;
        std::function<void()> show;
        std::function<void(std::vector<Item>&)> shown;
    };
    auto hud = [&](std::vector<Item>& items) {
        HudItems(*info.UIGameObject, items);
        HudItems(*Hud().UIGameObject, items);
    };
    std::vector<State> states;
    for (int scheme : {0, 1, 2})
        states.push_back({"race, layout " + std::to_string(scheme),
                          [&, scheme] { Input().SwitchController(scheme); }, hud});
    states.push_back({"pause", [&] { pause.ShowPanel(); },
                      [&](std::vector<Item>& items) {
                          items.push_back({"imgPause", rectOf(pause.imgPause)});
                      }});
    auto overItems = [&](std::vector<Item>& items) {
        items.push_back({"imgBroken", rectOf(over.imgBroken)});
        for (engine::Image* window : {over.imgCrashed, over.imgOver})
            if (window->gameObject().activeInHierarchy())
                items.push_back({window->gameObject().name(), rectOf(window)});
    };
    states.push_back({"continue offer",
                      [&] {
                          pause.ResumeGame();
                          over.Show();
                      },
                      overItems});
    states.push_back({"results", [&] { over.btnCancelActive(); }, overItems});
    for (const State& state : states) {
        state.show();
        Step();
        std::vector<Item> replay, race;
        WindowItems(bar.canvas->gameObject(), replay);
        state.shown(race);
        race.push_back({"mirror", Mirror()});
        ASSERT_GT(replay.size(), 6u) << state.name;
        ASSERT_FALSE(race.empty()) << state.name;
        for (const Item& mine : replay) {
            for (const Item& theirs : race)
                EXPECT_FALSE(Overlap(mine.rect, theirs.rect))
                    << state.name << ": the replay's " << mine.name << " covers " << theirs.name;
            EXPECT_TRUE(mine.rect.x >= -0.5f && mine.rect.y >= -0.5f &&
                        mine.rect.x + mine.rect.w <= GetParam().x + 0.5f &&
                        mine.rect.y + mine.rect.h <= GetParam().y + 0.5f)
                << state.name << ": the replay's " << mine.name << " leaves the screen";
        }
        for (const std::string& pair : Overlaps(replay))
            ADD_FAILURE() << state.name << ": the replay's " << pair << " overlap";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudLayoutTest,
                         ::testing::Values(engine::Vector2{1280, 720},
                                           engine::Vector2{1920, 1080}));

// What the interface draws, by object name.
std::vector<std::string> Drawn() {
    std::vector<engine::UIDrawItem> items;
    engine::CollectUIDrawList(items);
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.graphic->gameObject().name());
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(RaceTest, NothingOfTheHudIsDrawnUnderTheGameOverScreen) {
    LoadRace(0, Map::Type::Timer);
    ASSERT_TRUE(Has(Drawn(), "txtScore"));
    ASSERT_TRUE(Has(Drawn(), "btnPause"));
    // The time-out entry leaves the HUD panels up; the player still sees only the results.
    OverViewPresenter::Instance->Show2();
    Step();
    EXPECT_TRUE(Hud().UIGameObject->activeSelf());
    std::vector<std::string> shown = Drawn();
    EXPECT_FALSE(Has(shown, "btnPause"));
    EXPECT_FALSE(Has(shown, "imgSpeed"));
    EXPECT_TRUE(Has(shown, "txtHightScore"));
    // A granted continue brings the HUD back.
    OverViewPresenter::Instance->HidePanel();
    Step();
    EXPECT_TRUE(Has(Drawn(), "btnPause"));
    EXPECT_TRUE(Has(Drawn(), "txtScore"));
}

TEST_F(RaceTest, TheCockpitViewLooksOutThroughTheCabin) {
    LoadRace();
    engine::Transform* cabin = Car()->transform().Find("Body/Cabin");
    ASSERT_NE(cabin, nullptr);
    Mgr().SetCameraParent(3);
    Step(30);
    EXPECT_FALSE(cabin->gameObject().activeSelf()) << "the glass hides the road";
    // The driver's eyes are inside the cabin, under its roof (the top of the body shell).
    engine::Transform* shell = Car()->transform().Find("Body/Shell");
    ASSERT_NE(shell, nullptr);
    engine::Vector3 low, high;
    shell->gameObject().GetComponent<engine::MeshRenderer>()->mesh->Bounds(low, high);
    EXPECT_LT(Car()->cameraTransform->position().y, shell->TransformPoint(high).y);
    Mgr().SetCameraParent(0);
    Step(30);
    EXPECT_TRUE(cabin->gameObject().activeSelf());
}

TEST_F(RaceTest, TheCameraButtonsChoiceIsWhatThePauseSettingsShow) {
    LoadRace();
    ASSERT_EQ(SetManager::Instance->CameraType(), 0);
    Hud().OnBtnCameraClick();
    Hud().OnBtnCameraClick();
    EXPECT_EQ(SetManager::Instance->CameraType(), Mgr().currentCameraParentIndex);
    PauseViewPresenter::Instance->ShowPanel();
    EXPECT_EQ(PauseViewPresenter::Instance->dropCamera->value(), 2);
    EXPECT_EQ(PauseViewPresenter::Instance->dropCamera->captionText->text(), "High");
}

}  // namespace
}  // namespace racetest
