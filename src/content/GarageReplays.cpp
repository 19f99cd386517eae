/*
 * Builds the button and the window under one holder and hands the presenter its controls by
 * filling its fields. The holder stays off from before the presenter is added until the last field
 * is set. The five rows come from one local helper, which keeps their size and pitch equal.
 */
#include "content/GarageReplays.h"

#include <string>

#include "content/GarageUi.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"
#include "screens/ReplaysViewPresenter.h"

namespace content {

using namespace garageui;

ReplaysViewPresenter* BuildGarageReplays(engine::Transform& panel) {
    engine::GameObject* holder = Group("ReplaysViewPresenter", panel, Placement::Stretch());
    // Inactive while it is built, so its Awake sees the finished layout.
    holder->SetActive(false);
    auto* view = holder->AddComponent<ReplaysViewPresenter>();
    engine::Transform& h = holder->transform();
    // Fifth in the left column of shortcuts (RATE, SHARE, RANK, AWARDS), same size and step.
    view->btnReplays =
        MakeButton("btnReplays", h, At({0, 0.5f}, {kMargin, 114.0f - 76.0f * 4}, {84, 60}),
                   "REPLAYS", kSecondary, 16);

    // The presenter gets this shade as its window, so switching one object takes the frame and the
    // rows with it.
    engine::Image* shade = Blocker("ReplaysWindow", h, kDim);
    view->window = &shade->gameObject();
    engine::Image* window =
        Window("ReplaysFrame", shade->transform(), At({0.5f, 0.5f}, {0, 0}, {560, 470}), "REPLAYS");
    engine::Transform& w = window->transform();
    view->btnClose = MakeButton("btnReplaysClose", w, At({1, 1}, {-12, -14}, {48, 48}), "X");
    const float rowStep = 70;
    // Tops lie 84 + 70 * i below the frame's top: row 4 spans 364 to 420 of the 470.
    auto row = [&](const std::string& name, int i, engine::Text*& label, Color face) {
        // With an empty caption MakeButton adds no text, so the label handed out through `label`
        // is the only one.
        engine::Button* b = MakeButton(
            name, w, At({0.5f, 1}, {0, -84 - rowStep * static_cast<float>(i)}, {460, 56}), "", face,
            kFontBody);
        label =
            Label(name + "Text", b->transform(), Placement::Stretch(), "", kFontBody, kText, true);
        return b;
    };
    view->btnLast = row("btnReplayLast", 0, view->txtLast, kAccent);
    for (int i = 0; i < 4; ++i)
        view->btnBest[static_cast<size_t>(i)] =
            row("btnReplayBest" + std::to_string(i), i + 1, view->txtBest[static_cast<size_t>(i)],
                kSecondary);
    holder->SetActive(true);
    return view;
}

}  // namespace content
