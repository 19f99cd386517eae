// Feeding and reading input allocates nothing: keys pressed and released every frame, a finger
// held on a pedal while another drags the steering wheel through the pointer routing.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIInput.h"

using namespace engine;

namespace {

// Runs a frame of mixed input over and over and checks that it allocates nothing. Pointer 1 is
// pressed on the wheel once and never released, so its moves arrive as drags, while pointer 0
// presses and releases the pedal and a key toggles each frame. The same frame function serves for
// warm-up and for the counted run, so both take the same paths.
TEST(Allocation, InputAndPointerDragsAllocateNothing) {
    Engine::Reset();
    Screen::SetSize(1280, 720);
    Canvas* hud = ui::CreateCanvas("HUD");
    for (int i = 0; i < 12; ++i)
        ui::CreateButton("btn" + std::to_string(i), hud->transform(),
                         ui::Placement::At({0, 0}, {float(i) * 100, 600}, {90, 90}), "x");
    Image* wheel = ui::CreateImage("wheel", hud->transform(),
                                   ui::Placement::At({0, 0}, {100, 100}, {300, 300}));
    auto* trigger = wheel->gameObject().AddComponent<EventTrigger>();
    float angle = 0;
    trigger->onDrag.AddListener([&](const PointerEventData& e) { angle += e.delta.x; });
    Button* pedal = ui::CreateButton("btnThrottleW", hud->transform(),
                                     ui::Placement::At({1, 0}, {-20, 20}, {150, 200}));
    int presses = 0;
    auto* pedalTrigger = pedal->gameObject().AddComponent<EventTrigger>();
    pedalTrigger->onPointerDown.AddListener([&](const PointerEventData&) { ++presses; });

    auto frame = [&](int i) {
        Input::SetKey(KeyCode::Left, i % 2 == 0);
        (void)Input::GetKeyDown("Left");
        (void)Input::acceleration();
        UIInput::PointerMove({250.0f + float(i % 50), 250}, 1);
        // Pressing at 0, 30, 60 and so on gives 4 presses in the warm-up and 20 in the counted
        // run, 24 in all, which is why more than 20 are expected.
        if (i % 30 == 0)
            UIInput::PointerDown({1200, 100}, 0);
        if (i % 30 == 15)
            UIInput::PointerUp({1200, 100}, 0);
        Engine::Get().Tick(1.0 / 60);
    };
    UIInput::PointerDown({250, 250}, 1);
    for (int i = 0; i < 120; ++i)
        frame(i);
    alloctest::allocations = 0;
    alloctest::counting = true;
    for (int i = 0; i < 600; ++i)
        frame(i);
    alloctest::counting = false;
    EXPECT_EQ(alloctest::allocations.load(), 0);
    EXPECT_GT(presses, 20);
    // The deltas cancel each time x snaps back from 299 to 250, but the last frame ends at 299, so
    // the sum is not zero.
    EXPECT_NE(angle, 0.0f);
    Engine::Reset();
}

}  // namespace
