#pragma once
// The full-screen loading cover every scene carries (a LoadingView on an active holder, the
// cover hidden below it), on a canvas above everything else.

#include <string>

#include "platform/core/Transform.h"

class LoadingView;

namespace content {

// A hidden full-screen cover reading "LOADING..." named `name`, below `parent`.
engine::GameObject* BuildCoverObject(const std::string& name, engine::Transform& parent);
// A canvas with the scene's LoadingView (under `sceneRoot` when given).
LoadingView* BuildLoadingCanvas(engine::Transform* sceneRoot = nullptr);

// A notice over everything on screen in the current scene: a dark cover with a title and a
// line below it (the game's last word before its window closes).
void ShowNotice(const std::string& title, const std::string& line);

}  // namespace content
