#pragma once
// The interface tree of a race scene: the HUD's controls and read-outs, the count-down, the
// pause screen and the game-over screen, with the driver input's control groups and wheel.

namespace engine {
class Transform;
}
class InputSystem;

namespace content {

// Builds the race canvas under `sceneRoot` and wires `input`'s control groups and wheel.
void BuildRaceHud(engine::Transform* sceneRoot, InputSystem& input);

}  // namespace content
