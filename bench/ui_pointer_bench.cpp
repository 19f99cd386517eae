// Cost of pointer routing and of building the draw list on a race-HUD-sized interface: two
// canvases, a few panels, ~120 elements, as a steering drag or a repaint sees them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIInput.h"

using namespace engine;

namespace {

// Starts from a reset engine, so each benchmark measures the same tree whatever ran before it.
EventTrigger* BuildHud() {
    Engine::Reset();
    Screen::SetSize(1920, 1080);
    Canvas* info = ui::CreateCanvas("Info");
    Canvas* controls = ui::CreateCanvas("Controls", 1);
    for (int p = 0; p < 4; ++p) {
        auto* panel = ui::CreateElement("Panel" + std::to_string(p), info->transform(),
                                        ui::Placement::Stretch(float(p) * 10));
        // Texts step right by 50 and each panel's row sits 40 lower: text 3 of panel 2 is placed
        // at offset (150, -80).
        for (int i = 0; i < 20; ++i)
            ui::CreateText("txt" + std::to_string(i), panel->transform(),
                           ui::Placement::At({0, 1}, {float(i) * 50, -float(p) * 40}, {48, 30}),
                           "000");
    }
    // Integer division makes rows of four: button 6 is in column 2 of row 1, at offset (-220,
    // 110).
    for (int i = 0; i < 12; ++i)
        ui::CreateButton(
            "btn" + std::to_string(i), controls->transform(),
            ui::Placement::At({1, 0}, {-float(i % 4) * 110, float(i / 4) * 110}, {100, 100}), "B");
    Image* wheel = ui::CreateImage("wheel", controls->transform(),
                                   ui::Placement::At({0, 0}, {40, 40}, {300, 300}));
    auto* trigger = wheel->gameObject().AddComponent<EventTrigger>();
    // The empty listener gives a drag something to call without adding work of its own to the
    // timing.
    trigger->onDrag.AddListener([](const PointerEventData&) {});
    return trigger;
}

void BM_HitTest(benchmark::State& state) {
    BuildHud();
    Vector2 p{900, 500};  // misses everything on the top canvas, hits the info panels
    for (auto _ : state) {
        benchmark::DoNotOptimize(UIInput::RaycastTop(p));
        // Sweeps sideways at a fixed height and wraps to 100 once past 1800, so consecutive tests
        // use different points.
        p.x = p.x > 1800 ? 100 : p.x + 7;
    }
    Engine::Reset();
}
BENCHMARK(BM_HitTest);

void BM_SteeringDragEvent(benchmark::State& state) {
    BuildHud();
    // The press comes before the loop, so only the moves are timed.
    UIInput::PointerDown({190, 190}, 1);
    float x = 190;
    for (auto _ : state) {
        // Cycles between 150 and 303 in steps of 3, so no move repeats the position before it.
        x = x > 300 ? 150 : x + 3;
        UIInput::PointerMove({x, 200}, 1);
    }
    UIInput::PointerUp({x, 200}, 1);
    Engine::Reset();
}
BENCHMARK(BM_SteeringDragEvent);

void BM_CollectDrawList(benchmark::State& state) {
    BuildHud();
    // Declared outside the loop so that storage grown in one pass can serve the next.
    std::vector<UIDrawItem> items;
    for (auto _ : state) {
        CollectUIDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = double(items.size());
    Engine::Reset();
}
BENCHMARK(BM_CollectDrawList);

}  // namespace

BENCHMARK_MAIN();
