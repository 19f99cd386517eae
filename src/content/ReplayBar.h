#pragma once
// The controls over a replay playing in the window: a blocker that keeps the pointer off the
// race's own controls, a status line ("REPLAY 1x", "PAUSED", where the replay ended) and under
// it a bar with pause, the four speeds and the camera, in a column down the left edge that
// keeps clear of the HUD, the mirror, the pause window and the game-over screen. The window's
// replay player (app/common/ReplayWindow) answers them.

#include <array>
#include <string>

namespace engine {
class Button;
class Text;
class Canvas;
}  // namespace engine

namespace content {

struct ReplayBar {
    engine::Canvas* canvas = nullptr;
    engine::Text* status = nullptr;
    engine::Button* pause = nullptr;
    std::array<engine::Button*, 4> speeds{};  // 0.5x, 1x, 2x, 4x
    engine::Button* camera = nullptr;
};

inline constexpr std::array<float, 4> kReplaySpeeds = {0.5f, 1.0f, 2.0f, 4.0f};
inline constexpr std::array<const char*, 4> kReplaySpeedLabels = {"0.5x", "1x", "2x", "4x"};
inline constexpr const char* kReplayPauseName = "btnReplayPause";
inline constexpr const char* kReplayCameraName = "btnReplayCamera";
// "btnReplaySpeed0" .. "btnReplaySpeed3", slowest first.
std::string ReplaySpeedName(int index);

// Builds the replay's canvas in the loaded scene (it goes with the scene).
ReplayBar BuildReplayBar();
// A window over the scene that says why a replay cannot be played.
void BuildReplayRefusal(const std::string& file, const std::string& why);

}  // namespace content
