#pragma once
// A small sibling-game promotion panel of the menu scene: a random promoted game's icon and
// picture with a download button; shown at most three times per run of the game.

#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/UI.h"
#include "screens/PanelBase.h"

class PopularizeViewPresenter : public PanelBase<PopularizeViewPresenter> {
  public:
    engine::Button* btnClose = nullptr;
    engine::Button* btnGame3 = nullptr;
    engine::Image* TGIcon = nullptr;
    engine::Image* TGXc = nullptr;
    // One entry per promoted game (index i is sibling game i + 1), of equal length.
    std::vector<engine::TexturePtr> icons;
    std::vector<engine::TexturePtr> xcs;
    int index = 0;

    static constexpr int kMaxShows = 3;

    void Awake() override;
    void ShowPanel();
    void HidePanel();
    void OpenDownLoad();
};
