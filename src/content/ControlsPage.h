#pragma once
// The controls page as the garage settings and the pause settings show it.

#include "platform/core/GameObject.h"

class ControlsViewPresenter;

namespace content {

// Builds the page under `parent` (hidden); `settingsWindow` is hidden while the page is up.
ControlsViewPresenter* BuildControlsPage(engine::Transform& parent,
                                         engine::GameObject* settingsWindow);

}  // namespace content
