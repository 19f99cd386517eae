// Drop-down lists: the change event fires only on a real change; the list opens, chooses and
// closes through pointer clicks like a player's.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/DropdownList.h"

using namespace engine;
using enginetest::Box;
using enginetest::UiTest;

namespace {

// Works a drop-down with three options, both by setting its value directly and by clicking through
// the open list. A listener appends each reported value to a list, whose length therefore counts
// the change events. While open, the list has a blocker that catches clicks elsewhere on the
// screen. Choosing a row, clicking outside, and hiding or destroying the control all have to take
// both away, which several tests check after running one more frame.
class DropdownTest : public UiTest {
  protected:
    void SetUp() override {
        // The base set-up has to run first, since the control is placed below the root it
        // prepares.
        UiTest::SetUp();
        drop = ui::CreateDropdown("dropControl", root(), Box(100, 500, 300, 40),
                                  {"Tilt", "Buttons", "Wheel"});
        drop->onValueChanged.AddListener([this](int v) { fired.push_back(v); });
    }
    Dropdown* drop = nullptr;
    std::vector<int> fired;
};

TEST_F(DropdownTest, ChangeEventFiresOnlyWhenTheValueChanges) {
    struct Step {
        int set;
        int value;
        bool fires;
    } steps[] = {
        {0, 0, false},  // already 0
        {2, 2, true},  {2, 2, false},
        {7, 2, false},  // held to the last option, which it already is
        {-3, 0, true},  // held to the first option
        {1, 1, true},
    };
    for (const auto& s : steps) {
        // Each step starts from the value the previous one left, so the order of the table
        // matters. Setting 7 is held to 2, which is already the value after the step before, and
        // so fires nothing.
        size_t before = fired.size();
        drop->value(s.set);
        EXPECT_EQ(drop->value(), s.value) << "set " << s.set;
        EXPECT_EQ(fired.size() - before, s.fires ? 1u : 0u) << "set " << s.set;
        if (s.fires) {
            EXPECT_EQ(fired.back(), s.value);
        }
    }
    drop->SetValueWithoutNotify(2);
    EXPECT_EQ(drop->value(), 2);
    // The three events come from the steps that set 2, -3 and 1. The silent set adds none.
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(DropdownTest, CaptionShowsTheChosenOption) {
    ASSERT_TRUE(drop->captionText);
    EXPECT_EQ(drop->captionText->text(), "Tilt");
    drop->value(2);
    EXPECT_EQ(drop->captionText->text(), "Wheel");
    drop->ClearOptions();
    EXPECT_EQ(drop->captionText->text(), "");
    drop->value(1);  // no options: ignored
    EXPECT_EQ(drop->value(), 0);
    // Clearing the options took the value from 2 back to 0 without an event, so the only entry is
    // from the earlier set.
    EXPECT_EQ(fired, std::vector<int>{2});
}

TEST_F(DropdownTest, ChoosingAnOptionByClickingClosesTheList) {
    ASSERT_TRUE(UIInput::Click("dropControl"));
    ASSERT_TRUE(drop->expanded);
    ASSERT_NE(drop->list(), nullptr);
    EXPECT_EQ(drop->list()->transform().childCount(), 3);

    // Rows are named by index and text, which lets a test find one the way it finds any button.
    EXPECT_TRUE(UIInput::Click("Item 1: Buttons"));
    EXPECT_FALSE(drop->expanded);
    EXPECT_EQ(drop->value(), 1);
    EXPECT_EQ(fired, std::vector<int>{1});
    // The expanded flag drops as soon as a row is chosen, but the list's objects are only looked
    // for after a frame.
    Engine::Get().Tick(1.0 / 60);
    EXPECT_EQ(GameObject::Find("Blocker"), nullptr);
    EXPECT_FALSE(UIInput::Click("Item 1: Buttons")) << "the list is gone";

    // Choosing the option already chosen closes without an event.
    ASSERT_TRUE(UIInput::Click("dropControl"));
    EXPECT_TRUE(UIInput::Click("Item 1: Buttons"));
    EXPECT_EQ(fired, std::vector<int>{1});
}

TEST_F(DropdownTest, OpenListCoversWhatIsBelowIt) {
    Button* below = ui::CreateButton("Below", root(), Box(100, 400, 300, 40));
    int belowClicks = 0;
    below->onClick.AddListener([&] { ++belowClicks; });

    ASSERT_TRUE(UIInput::Click("dropControl"));
    // The rows hang below the control, over the button, above every ordinary canvas.
    EXPECT_EQ(UIInput::FindClickable("Below"), nullptr);
    // The control's lower edge is at y = 500, so this point is 20 below it. The first row is the
    // option already chosen, so the tap only closes the list.
    Tap({250, 480});  // first row
    EXPECT_EQ(drop->value(), 0);
    EXPECT_FALSE(drop->expanded);
    EXPECT_EQ(belowClicks, 0);
}

TEST_F(DropdownTest, ClickingElsewhereClosesItUnchanged) {
    ASSERT_TRUE(UIInput::Click("dropControl"));
    // This point is away from both the control and its rows, so the tap lands on the blocker,
    // which closes the list without choosing.
    Tap({1200, 50});
    EXPECT_FALSE(drop->expanded);
    EXPECT_EQ(drop->value(), 0);
    EXPECT_TRUE(fired.empty());
    // A click on the control itself while open closes it too (the blocker is in front).
    ASSERT_TRUE(UIInput::Click("dropControl"));
    Tap(drop->GetComponent<RectTransform>()->screenCenter());
    EXPECT_FALSE(drop->expanded);
}

TEST_F(DropdownTest, NonInteractableDropdownDoesNotOpen) {
    drop->interactable = false;
    // Opening has to fail by name and, below, by a real tap at the control's centre.
    EXPECT_FALSE(UIInput::Click("dropControl"));
    Tap(drop->GetComponent<RectTransform>()->screenCenter());
    EXPECT_FALSE(drop->expanded);
}

TEST_F(DropdownTest, HidingThePanelClosesTheList) {
    ASSERT_TRUE(UIInput::Click("dropControl"));
    drop->gameObject().SetActive(false);
    EXPECT_FALSE(drop->expanded);
    Engine::Get().Tick(1.0 / 60);
    // Nothing else was placed at this point, so a handler found here could only be a surviving
    // blocker.
    EXPECT_EQ(UIInput::HandlerAt({1200, 50}), nullptr) << "no blocker left behind";
}

}  // namespace

namespace {

TEST_F(DropdownTest, DestroyingAnOpenDropdownTakesItsBlockerWithIt) {
    ASSERT_TRUE(UIInput::Click("dropControl"));
    // The control is destroyed without being closed first, so its removal has to clean up the
    // blocker as well.
    Destroy(&drop->gameObject());
    Engine::Get().Tick(1.0 / 60);
    EXPECT_EQ(GameObject::Find("Blocker"), nullptr);
    EXPECT_EQ(UIInput::HandlerAt({1200, 50}), nullptr);
}

TEST_F(DropdownTest, ResetWithTheListOpenIsClean) {
    ASSERT_TRUE(UIInput::Click("dropControl"));
    Engine::Reset();
    // The list of enabled canvases is reached without any object, so an entry left by the open
    // list would carry over into the next test.
    EXPECT_TRUE(Canvas::enabledCanvases().empty());
}

}  // namespace
