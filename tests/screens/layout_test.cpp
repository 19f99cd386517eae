// The menu scene's layout: in every state of every screen, no two controls or labels overlap
// and none leaves the screen, at 16:9 (1280x720, 1920x1080), 4:3 (1024x768, 800x600), 21:9
// (2560x1080) and on a portrait screen (720x1280); and a toast never lies over a control the
// player could use.

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"
#include "savedstate/MapManager.h"
#include "screens/MapViewPresenter.h"
#include "screens/MessageWindow.h"
#include "support/MenuScene.h"

namespace {

// `go` is borrowed from the scene and `rect` is a copy taken while collecting, so a list of items
// holds only until the next click or frame moves something. That is why `Check` collects afresh
// for each state.
struct Item {
    engine::GameObject* go;
    engine::RectTransform::Rect rect;
};

// The walk starts at the parent, so an object never counts as inside itself. "button" is the one
// kind it knows, and it covers drop-downs too; another string gives false.
bool Inside(const engine::GameObject* go, const char* type) {
    for (const engine::Transform* t = go->transform().parent(); t; t = t->parent()) {
        const engine::GameObject& p = t->gameObject();
        if (std::string(type) == "button" &&
            (p.GetComponent<engine::Button>() || p.GetComponent<engine::Dropdown>()))
            return true;
    }
    return false;
}

// Buttons, drop-downs and visible labels below `root` (labels on controls belong to them).
void Collect(engine::GameObject& root, std::vector<Item>& out) {
    // A hidden object hides its whole subtree, so the walk can stop here without looking at the
    // children.
    if (!root.activeInHierarchy())
        return;
    auto* rt = root.GetComponent<engine::RectTransform>();
    const bool control =
        root.GetComponent<engine::Button>() || root.GetComponent<engine::Dropdown>();
    auto* text = root.GetComponent<engine::Text>();
    // Empty text draws nothing and so cannot collide. As the walk does not go below a control, the
    // `Inside` test matters only when the first `root` itself sits under one.
    const bool label = text && !text->text().empty() && !Inside(&root, "button");
    // An object with no rectangle is left out of the list, but its children are still visited
    // below.
    if (rt && (control || label))
        out.push_back({&root, rt->screenRect()});
    if (control)
        return;  // its own parts are the control's business
    for (engine::Transform* child : root.transform().children())
        Collect(child->gameObject(), out);
}

std::string PathOf(const engine::GameObject* go) {
    std::string path = go->name();
    for (const engine::Transform* t = go->transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// Counts the object itself as well as its ancestors. A match lifts only the screen-edge check in
// `Check`; such objects are still tested for overlaps.
bool KitPlaced(const engine::GameObject* go) {
    for (const engine::Transform* t = &go->transform(); t; t = t->parent())
        if (t->gameObject().name().find("SelfAds") != std::string::npos)
            return true;
    return false;
}

// A map's unlock button lies over its card on purpose.
bool Covers(const engine::GameObject* a, const engine::GameObject* b) {
    // The lengths admit a single character after each prefix: "btnMap0" has 7 characters and
    // "btnLocked0" has 10, and their last characters must agree, so card 0 under button 1 is still
    // reported. The order counts too: `a` must be the card, which holds as long as the card comes
    // before its button in the hierarchy, since `Check` passes the earlier item first.
    const std::string& x = a->name();
    const std::string& y = b->name();
    return x.size() == 7 && y.size() == 10 && x.starts_with("btnMap") &&
           y.starts_with("btnLocked") && x.back() == y.back();
}

class LayoutTest : public test::MenuSceneTest,
                   public ::testing::WithParamInterface<engine::Vector2> {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        // The size is set before the menu loads, so the scene is built for the tested screen and
        // not for the one before it.
        engine::Screen::SetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
        LoadMenu();
    }
    // Checks what is drawn under `root` (the top-most panel of the state), and where a toast
    // can show there (`toasts`), that it covers no control.
    void Check(const std::string& state, const std::string& root, bool toasts = true) {
        engine::GameObject* top = Active(root);
        // A failed ASSERT leaves only this function. The calling test goes on clicking, so one
        // missing panel may bring further failures after it.
        ASSERT_NE(top, nullptr) << state;
        std::vector<Item> items;
        Collect(*top, items);
        // With no items the loops below would pass without having compared anything.
        ASSERT_FALSE(items.empty()) << state;
        const float w = GetParam().x, h = GetParam().y;
        for (size_t i = 0; i < items.size(); ++i) {
            const auto& a = items[i].rect;
            if (!KitPlaced(items[i].go)) {
                // Half a pixel of slack absorbs float rounding: on a 1280 wide screen a right edge
                // at 1280.4 passes and one at 1280.6 fails.
                EXPECT_TRUE(a.x >= -0.5f && a.y >= -0.5f && a.x + a.w <= w + 0.5f &&
                            a.y + a.h <= h + 0.5f)
                    << state << ": " << PathOf(items[i].go) << " leaves the screen";
            }
            for (size_t j = i + 1; j < items.size(); ++j) {
                if (Covers(items[i].go, items[j].go))
                    continue;
                const auto& b = items[j].rect;
                // The shared width is the smaller right edge less the larger left edge. Spans 0 to
                // 100 and 90 to 150 give 100 - 90 = 10; spans that just touch give 0, and spans
                // apart give a negative number.
                const float ox = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
                const float oy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
                // Both directions must overlap: two buttons in one row share their full height,
                // yet have no shared width.
                EXPECT_FALSE(ox > 0.5f && oy > 0.5f)
                    << state << ": " << PathOf(items[i].go) << " overlaps " << PathOf(items[j].go)
                    << " (" << a.x << "," << a.y << " " << a.w << "x" << a.h << " / " << b.x << ","
                    << b.y << " " << b.w << "x" << b.h << ")";
            }
        }
        if (!toasts)
            return;
        // The toast at its full size, wherever in its grow-hold-shrink it is now.
        ASSERT_TRUE(MessageWindow::Instance);
        engine::Transform& toast = MessageWindow::Instance->transform();
        // The current scale is kept and put back right after measuring, so the toast's animation
        // carries on undisturbed into the next state.
        const engine::Vector3 scale = toast.localScale();
        toast.localScale({1, 1, 1});
        const auto t = toast.gameObject().GetComponent<engine::RectTransform>()->screenRect();
        toast.localScale(scale);
        for (const Item& item : items) {
            auto* button = item.go->GetComponent<engine::Button>();
            auto* drop = item.go->GetComponent<engine::Dropdown>();
            // Plain labels and controls that are switched off may lie under a toast; only a
            // control that takes input counts.
            if (!(button && button->interactable) && !(drop && drop->interactable))
                continue;
            const auto& b = item.rect;
            const float ox = std::min(t.x + t.w, b.x + b.w) - std::max(t.x, b.x);
            const float oy = std::min(t.y + t.h, b.y + b.h) - std::max(t.y, b.y);
            EXPECT_FALSE(ox > 0.5f && oy > 0.5f)
                << state << ": a toast covers " << PathOf(item.go) << " (" << t.x << "," << t.y
                << " " << t.w << "x" << t.h << ")";
        }
    }
};

TEST_P(LayoutTest, NoScreenStateHasOverlappingElements) {
    // The rest is one continuous walk through the menu: each click relies on the page the previous
    // one left open, so a step cannot be removed or moved without mending those after it.
    Check("menu", "MenuPanel", false);  // nothing on the main menu page shows a message
    Click("btnPlay");
    Check("garage", "CarsPanel");
    Click("btnNextCar");
    Check("garage, locked car", "CarsPanel");
    Click("btnPreCar");
    Click("btnColor");
    Check("paint mode", "CarsPanel");
    Click("btnColorClose");
    Click("btnBonus");
    Check("bonus page", "imgBonus");
    Click("btnBonusBack");
    Click("btnDaily");
    Check("sign-in, claim due", "Sign");
    Click("btnSign");
    // The claim changes what the sign-in page shows, so the page is opened and measured a second
    // time.
    Click("btnDaily");
    Check("sign-in, counting down", "Sign");
    Click("btnClose");
    Click("btnSet");
    Check("settings", "SetPanel");
    Click("dropControl");
    Check("settings, control list open", "SetPanel");
    Click("Item 0: Tilt");
    Click("btnControls");
    Check("controls page", "ControlsPanel");
    Click("btnPad_horn");
    Check("controls page, waiting for a button", "ControlsPanel");
    Click("btnCloseControls");
    Click("btnClose");
    Click("btnNext");
    // Locking the first map puts its unlock button over the card, the one overlap `Covers` allows.
    // `ShowScene` redraws the cards from the changed state before they are measured.
    MapManager::Instance->mapList[0].Locked(true);
    MapViewPresenter::Instance->ShowScene();
    Frames(1);
    Check("map step", "MapPanel");
    Click("btnNext");
    Check("mode step", "MapPanel");
    // Three steps back: from the modes to the maps, from the maps to the garage, and from the
    // garage to the main menu, where the quit button is.
    Click("btnBack");
    Click("btnBack");
    Click("btnBack");
    Click("btnQuit");
    Check("quit dialog", "SharePanel");
    Click("btnClose");
    Click("btnOurGames");
    Check("more games dialog", "SharePanel");
    Click("btnClose");
    Click("btnFeatured");
    Check("featured game", "PopularizePanel");
}

// Each size is a test of its own with a freshly loaded menu, so the whole walk is repeated from
// the start for each.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(engine::Vector2{1280, 720}, engine::Vector2{1920, 1080},
                                           engine::Vector2{1024, 768}, engine::Vector2{800, 600},
                                           engine::Vector2{2560, 1080},
                                           engine::Vector2{720, 1280}));

}  // namespace
