// Buttons and pointer routing: listeners only grow, clicks need press and release on the same
// button, covered buttons get nothing, canvases stack by sorting order, fingers are separate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

using namespace engine;
using enginetest::Box;
using enginetest::UiTest;

namespace {

// Sends presses, moves and releases to the UI and checks which button, if any, reacts. The buttons
// made by the helper append their name to a shared list when clicked, so that list shows both who
// was clicked and in what order. A press goes to the frontmost image that accepts raycasts, and a
// click follows only when the release lands on the same button. Some tests go through screen
// points and others look a button up by name, which obeys the same covering rules.
class ButtonTest : public UiTest {
  protected:
    Button* MakeButton(const char* name, ui::Placement at, Transform* parent = nullptr) {
        Button* b = ui::CreateButton(name, parent ? *parent : root(), at, name);
        // The listener keeps the name as a pointer, not as a copy of the text, so callers have to
        // pass strings that outlive the button, such as literals.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

TEST_F(ButtonTest, RegisteringTwiceRunsTwicePerClick) {
    Button* b = ui::CreateButton("btn", root(), Box(0, 0, 100, 100));
    int runs = 0;
    auto handler = [&] { ++runs; };
    b->onClick.AddListener(handler);
    // Adding an equal handler again does not merge the two. Both entries stay and run, so a single
    // tap counts 2.
    b->onClick.AddListener(handler);
    Tap({50, 50});
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(b->onClick.listenerCount(), 2u);
}

TEST_F(ButtonTest, ListenerAddedWhileClickingRunsFromTheNextClick) {
    Button* b = ui::CreateButton("btn", root(), Box(0, 0, 100, 100));
    int outer = 0, inner = 0;
    b->onClick.AddListener([&] {
        ++outer;
        // The list grows while it is being run, and the new entry has to wait for the next click.
        // The second tap runs the one added by the first and adds another that has not run yet, so
        // the inner count is 1, not 2.
        b->onClick.AddListener([&] { ++inner; });
    });
    Tap({50, 50});
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    Tap({50, 50});
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 1);
}

TEST_F(ButtonTest, EveryHandlerOnTheControlHearsThePress) {
    // A pedal: a button plus a press/release listener on the same object.
    Button* pedal = MakeButton("btnThrottleW", Box(1000, 0, 150, 200));
    auto* listener = pedal->gameObject().AddComponent<EventTrigger>();
    std::vector<std::string> heard;
    listener->onPointerDown.AddListener([&](const PointerEventData&) { heard.push_back("down"); });
    listener->onPointerUp.AddListener([&](const PointerEventData&) { heard.push_back("up"); });
    // The press has to reach both the button and the trigger on the same object; neither may
    // swallow it for the other.
    UIInput::PointerDown({1050, 100});
    EXPECT_TRUE(pedal->pressed());
    UIInput::PointerUp({1050, 100});
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(clicks, std::vector<std::string>{"btnThrottleW"});
}

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    Button* a = MakeButton("A", Box(0, 0, 100, 100));
    MakeButton("B", Box(200, 0, 100, 100));

    UIInput::PointerDown({50, 50});
    EXPECT_TRUE(a->pressed());
    // The pointer ends inside B, which spans x from 200 to 300. A loses its pressed state and
    // neither button counts a click.
    UIInput::PointerMove({250, 50});
    UIInput::PointerUp({250, 50});
    EXPECT_TRUE(clicks.empty()) << "pressed on A, released on B";
    EXPECT_FALSE(a->pressed());

    UIInput::PointerDown({500, 500});  // on nothing
    UIInput::PointerMove({50, 50});
    UIInput::PointerUp({50, 50});
    EXPECT_TRUE(clicks.empty()) << "released on A without pressing it";

    UIInput::PointerDown({50, 50});
    // x = 150 lies in the gap between A, which ends at 100, and B, which starts at 200. Leaving
    // does not cancel the press, so coming back before the release still clicks.
    UIInput::PointerMove({150, 50});  // slides off and comes back
    UIInput::PointerMove({60, 60});
    UIInput::PointerUp({60, 60});
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(ButtonTest, ACoveredButtonDoesNotReceiveTheClick) {
    struct Cover {
        const char* label;
        bool coverBlocksRaycasts;
        int coverCanvasOrder;  // the cover sits on its own canvas with this order
        bool buttonReachable;
    } cases[] = {
        {"image above on a higher canvas", true, 1, false},
        {"image on a lower canvas", true, -1, true},
        {"image above that lets events through", false, 1, true},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        // The reset discarded the fixture's canvas, so it is made again before a button is put
        // below the root.
        canvas = ui::CreateCanvas("Canvas");
        clicks.clear();
        MakeButton("Play", Box(100, 100, 200, 80));
        Canvas* overlay = ui::CreateCanvas("Overlay", c.coverCanvasOrder);
        Image* cover = ui::CreateImage("Cover", overlay->transform(), ui::Placement::Stretch());
        // With this off the image is still there but pointer events pass through it, even from a
        // canvas in front.
        cover->raycastTarget = c.coverBlocksRaycasts;

        EXPECT_EQ(UIInput::FindClickable("Play") != nullptr, c.buttonReachable) << c.label;
        EXPECT_EQ(UIInput::Click("Play"), c.buttonReachable) << c.label;
        Tap({200, 140});
        // A reachable button is clicked twice, once by name and once by the tap at its centre,
        // (100 + 200 / 2, 100 + 80 / 2) = (200, 140). A covered one gets neither.
        size_t expected = c.buttonReachable ? 2 : 0;
        EXPECT_EQ(clicks.size(), expected) << c.label;
    }
}

TEST_F(ButtonTest, LaterSiblingsAndChildrenDrawOverEarlierOnes) {
    MakeButton("Under", Box(0, 0, 200, 200));
    MakeButton("Over", Box(100, 100, 200, 200));  // later sibling, overlaps the upper right
    // (150, 150) lies in both boxes and goes to the later sibling, while (50, 50) lies only in the
    // earlier one.
    Tap({150, 150});
    Tap({50, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));
    // The lookup by name tests the button's centre, (100, 100). That is exactly the corner of the
    // other box, so a box's edge counts as inside.
    EXPECT_EQ(UIInput::FindClickable("Under"), nullptr) << "its centre is under Over";

    // A child image without a handler routes to the button above it.
    clicks.clear();
    Button* parent = MakeButton("Parent", Box(600, 0, 200, 200));
    ui::CreateImage("Icon", parent->transform(), {{0, 0}, {50, 50}});
    Tap({700, 100});
    EXPECT_EQ(clicks, std::vector<std::string>{"Parent"});
}

TEST_F(ButtonTest, EqualSortingOrdersStackInTheOrderCanvasesWereEnabled) {
    MakeButton("First", Box(0, 0, 100, 100));
    Canvas* second = ui::CreateCanvas("Second");
    MakeButton("Second", Box(0, 0, 100, 100), &second->transform());
    Tap({50, 50});
    EXPECT_EQ(clicks, std::vector<std::string>{"Second"});
    // The order is changed by a plain write with no frame run afterwards, so the next tap has to
    // read the current value.
    canvas->sortingOrder = 5;
    Tap({50, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Second", "First"}));
}

TEST_F(ButtonTest, NonInteractableButtonBlocksButNeverClicks) {
    MakeButton("Back", Box(0, 0, 300, 300));
    Button* locked = MakeButton("Locked", Box(0, 0, 100, 100));
    locked->interactable = false;
    // The point is inside both buttons. The locked one is in front and stops the tap, so the one
    // behind it hears nothing either.
    Tap({50, 50});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(locked->pressed());
    EXPECT_EQ(UIInput::FindClickable("Locked"), nullptr);
    EXPECT_FALSE(UIInput::Click("Locked"));
    locked->interactable = true;
    EXPECT_TRUE(UIInput::Click("Locked"));
    EXPECT_EQ(clicks, std::vector<std::string>{"Locked"});
}

TEST_F(ButtonTest, HiddenPanelsAndDisabledButtonsAreSkipped) {
    auto* panel = ui::CreateElement("Panel", root(), ui::Placement::Stretch());
    MakeButton("Back", Box(0, 0, 300, 300));
    Button* onPanel = MakeButton("OnPanel", Box(400, 0, 100, 100), &panel->transform());
    panel->gameObject().SetActive(false);
    // x = 450 is right of the other button, which ends at 300, so this tap can only reach
    // something on the panel.
    Tap({450, 50});
    EXPECT_TRUE(clicks.empty());
    panel->gameObject().SetActive(true);
    onPanel->enabled(false);  // its image still blocks, nothing handles the click
    Tap({450, 50});
    EXPECT_TRUE(clicks.empty());
    onPanel->enabled(true);
    Tap({450, 50});
    EXPECT_EQ(clicks, std::vector<std::string>{"OnPanel"});
}

TEST_F(ButtonTest, ClickHandlerThatHidesItsPanelIsSafe) {
    auto* panel = ui::CreateElement("Panel", root(), ui::Placement::Stretch());
    Button* close = ui::CreateButton("Close", panel->transform(), Box(0, 0, 100, 100));
    int runs = 0;
    close->onClick.AddListener([&] {
        ++runs;
        // The handler hides and destroys the panel that holds its own button while the click is
        // still being delivered, so delivery has to survive losing its target.
        panel->gameObject().SetActive(false);
        Destroy(&panel->gameObject());
    });
    EXPECT_TRUE(UIInput::Click("Close"));
    Engine::Get().Tick(1.0 / 60);
    EXPECT_FALSE(UIInput::Click("Close"));
    // Only the local counter is read here, because after the frame the panel and button pointers
    // no longer lead to live objects.
    EXPECT_EQ(runs, 1);
}

TEST_F(ButtonTest, FingersArePressedIndependently) {
    Button* pedal = MakeButton("Pedal", Box(1100, 0, 150, 150));
    Button* left = MakeButton("Left", Box(0, 0, 150, 150));
    UIInput::PointerDown({1150, 50}, 0);
    // The last argument is the finger's id. Each id keeps its own pressed button, so two can be
    // held at once.
    UIInput::PointerDown({50, 50}, 1);
    EXPECT_EQ(UIInput::pointersDown(), 2);
    EXPECT_TRUE(pedal->pressed());
    EXPECT_TRUE(left->pressed());
    UIInput::PointerUp({50, 50}, 1);
    EXPECT_TRUE(pedal->pressed()) << "lifting one finger leaves the other held";
    EXPECT_FALSE(left->pressed());
    EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
    UIInput::PointerUp({1150, 50}, 0);
    // Clicks are recorded at release, so the order is that of lifting the fingers, not of pressing
    // them.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Left", "Pedal"}));
    EXPECT_EQ(UIInput::pointersDown(), 0);
}

TEST_F(ButtonTest, CancelReleasesWithoutClicking) {
    Button* b = MakeButton("B", Box(0, 0, 100, 100));
    UIInput::PointerDown({50, 50}, 3);
    // Forgets the press for every finger, so the late release below has nothing to pair with and
    // cannot click.
    UIInput::CancelAll();
    EXPECT_FALSE(b->pressed());
    EXPECT_FALSE(UIInput::IsPointerDown(3));
    UIInput::PointerUp({50, 50}, 3);  // a stray release after the cancel
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonTest, ButtonStateTintsItsGraphic) {
    Button* b = MakeButton("B", Box(0, 0, 100, 100));
    EXPECT_EQ(b->currentTint(), b->colors.normalColor);
    UIInput::PointerDown({50, 50});
    EXPECT_EQ(b->currentTint(), b->colors.pressedColor);
    UIInput::PointerUp({50, 50});
    b->interactable = false;
    // No frame runs after the flag is written, so the tint has to follow the button's state at
    // once.
    EXPECT_EQ(b->currentTint(), b->colors.disabledColor);
}

}  // namespace

namespace {

TEST_F(ButtonTest, SwitchFlipsOnClickAndReportsOnlyChanges) {
    Toggle* sw = ui::CreateSwitch("m_SlidingToggle", root(), Box(0, 0, 120, 40), true);
    std::vector<bool> changes;
    sw->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    RectTransform* handle = sw->handle.get();
    ASSERT_NE(handle, nullptr);
    EXPECT_FLOAT_EQ(handle->anchoredPosition.x, 40) << "on: knob at the right end";

    EXPECT_TRUE(UIInput::Click("m_SlidingToggle"));
    EXPECT_FALSE(sw->isOn());
    // The knob mirrors the state around the track's centre, at 40 when on and -40 when off, and
    // moves without waiting for a frame.
    EXPECT_FLOAT_EQ(handle->anchoredPosition.x, -40);
    sw->isOn(false);  // no change, no event
    sw->SetIsOnWithoutNotify(true);
    EXPECT_FLOAT_EQ(handle->anchoredPosition.x, 40);
    Tap({10, 20});  // on the knob's side of the track
    // The click turns the switch off and reports false. Setting false again is silent, and so is
    // the forced return to on. The tap then turns it off once more, which gives the second false.
    EXPECT_EQ(changes, (std::vector<bool>{false, false}));
    sw->interactable = false;
    EXPECT_FALSE(UIInput::Click("m_SlidingToggle"));
}

}  // namespace
