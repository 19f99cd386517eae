// Press / drag / release listeners (pedals, the steering wheel) and hover enter / exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

using namespace engine;
using enginetest::Box;
using enginetest::UiTest;

namespace {

// Records what an EventTrigger reports while each test feeds pointer calls into UIInput. The
// fixture places one image over x and y 100 to 300 and gives its six events listeners that append
// a name to a shared log, so comparing the log checks which events fired and in what order. The
// listeners also copy the event data, which lets a test read the last event after the pointer call
// has returned. The base set-up has to run first because the image is parented to root().
class TriggerTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Image* img = ui::CreateImage("wheel", root(), Box(100, 100, 200, 200));
        trigger = img->gameObject().AddComponent<EventTrigger>();
        auto note = [this](const char* what) {
            return [this, what](const PointerEventData& e) {
                log.push_back(what);
                last = e;
            };
        };
        trigger->onPointerDown.AddListener(note("down"));
        trigger->onDrag.AddListener(note("drag"));
        trigger->onPointerUp.AddListener(note("up"));
        trigger->onClick.AddListener(note("click"));
        trigger->onPointerEnter.AddListener(note("enter"));
        trigger->onPointerExit.AddListener(note("exit"));
    }
    EventTrigger* trigger = nullptr;
    std::vector<std::string> log;
    PointerEventData last;
};

using Log = std::vector<std::string>;

TEST_F(TriggerTest, PressDragRelease) {
    UIInput::PointerDown({200, 200}, 4);
    EXPECT_EQ(log, (Log{"enter", "down"}));
    EXPECT_EQ(last.pointerId, 4);
    EXPECT_EQ(last.delta, (Vector2{0, 0})) << "a new finger has not moved";

    // The finger is 5 pixels from the press here, so nothing is logged; the next move makes it 15
    // and dragging begins.
    UIInput::PointerMove({205, 200}, 4);  // inside the drag threshold
    EXPECT_EQ(log.size(), 2u);
    UIInput::PointerMove({215, 200}, 4);
    UIInput::PointerMove({230, 210}, 4);
    EXPECT_EQ(log, (Log{"enter", "down", "drag", "drag"}));
    EXPECT_EQ(last.position, (Vector2{230, 210}));
    // The delta runs from the previous move, (215, 200), not from the press point.
    EXPECT_EQ(last.delta, (Vector2{15, 10}));
    EXPECT_EQ(last.pressPosition, (Vector2{200, 200}));
    EXPECT_TRUE(last.dragging);

    UIInput::PointerUp({230, 210}, 4);
    // Having dragged does not cancel the click, as the release is still over the image.
    EXPECT_EQ(log, (Log{"enter", "down", "drag", "drag", "up", "click", "exit"}));
}

TEST_F(TriggerTest, DragsFollowThePressedElementOffItsArea) {
    UIInput::PointerDown({200, 200});
    UIInput::PointerMove({600, 600});  // far outside: hover leaves, the drag stays
    EXPECT_EQ(log, (Log{"enter", "down", "exit", "drag"}));
    UIInput::PointerUp({600, 600});
    EXPECT_EQ(log, (Log{"enter", "down", "exit", "drag", "up"})) << "no click outside";
}

TEST_F(TriggerTest, ZeroThresholdDragsOnTheFirstMove) {
    UIInput::dragThreshold(0);
    UIInput::PointerDown({200, 200});
    UIInput::PointerMove({201, 200});
    EXPECT_EQ(log.back(), "drag");
    // The threshold is set through a static call, not on this fixture's objects, so the test puts
    // it back itself.
    UIInput::dragThreshold(10);
}

TEST_F(TriggerTest, ClearedTriggerReportsNothing) {
    trigger->Clear();
    Tap({200, 200});
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, HoverWithoutPressSendsEnterAndExit) {
    UIInput::PointerMove({50, 50}, 0);
    UIInput::PointerMove({150, 150}, 0);
    UIInput::PointerMove({160, 150}, 0);
    UIInput::PointerMove({50, 50}, 0);
    EXPECT_EQ(log, (Log{"enter", "exit"}));
}

TEST_F(TriggerTest, DestroyedTargetGetsNoRelease) {
    UIInput::PointerDown({200, 200});
    Destroy(&trigger->gameObject());
    // The frame lets the destruction take effect before the pointer moves again; trigger must not
    // be used after it.
    Engine::Get().Tick(1.0 / 60);
    UIInput::PointerMove({250, 250});
    UIInput::PointerUp({250, 250});
    EXPECT_EQ(log, (Log{"enter", "down"}));
}

}  // namespace
