#pragma once
// The menu scene "Garage" (build index 0): main menu, garage and map selection.

namespace content {

inline constexpr int kGarageSceneIndex = 0;
inline constexpr const char* kGarageSceneName = "Garage";

void RegisterGarageScene();
void BuildGarageScene();

}  // namespace content
