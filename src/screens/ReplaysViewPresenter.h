#pragma once
// The garage's replays window: the last race and the best race of each mode, each one click
// from playing in a window of its own. A race that is not on the shelf greys its button out.
// Its layout is built by content::BuildGarageReplays.

#include <array>
#include <filesystem>

#include "platform/core/Component.h"
#include "platform/ui/UI.h"

class ReplaysViewPresenter : public engine::Component {
  public:
    engine::Button* btnReplays = nullptr;  // opens the window
    engine::GameObject* window = nullptr;
    engine::Button* btnLast = nullptr;
    std::array<engine::Button*, 4> btnBest{};  // by mode: police, two-way, timed, free
    std::array<engine::Text*, 4> txtBest{};
    engine::Text* txtLast = nullptr;
    engine::Button* btnClose = nullptr;

    void Awake() override;
    void Open();
    void Close();
    // Reads the shelf again into the buttons.
    void Refresh();

  private:
    std::filesystem::path last_;
    std::array<std::filesystem::path, 4> best_{};
};
