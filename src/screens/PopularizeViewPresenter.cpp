/*
 * Shows a randomly picked promotion and opens the matching game on request. ShowPanel picks the
 * index that OpenDownLoad later uses, and the show count is kept in GameMgr, not in this panel.
 */
#include "screens/PopularizeViewPresenter.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "race/GameManager.h"
#include "race/GameMgr.h"
#include "screens/ScreenSounds.h"

void PopularizeViewPresenter::Awake() {
    PanelBase::Awake();
    RegisterBtn(btnClose, RegisterNull([this] {
                    screens::PlayClick();
                    HidePanel();
                }));
    RegisterBtn(btnGame3, RegisterNull([this] { OpenDownLoad(); }));
}

void PopularizeViewPresenter::ShowPanel() {
    if (!GameMgr::Instance)
        return;
    // Every call counts, even one that is then refused: calls 1 to 3 show the panel, and the
    // fourth returns here.
    GameMgr::Instance->tgcount += 1;
    if (GameMgr::Instance->tgcount > kMaxShows)
        return;
    // The shorter list sets the range, so one index fits both.
    const int games = static_cast<int>(std::min(icons.size(), xcs.size()));
    if (games > 0) {
        index = engine::Random::Range(0, games);
        if (TGIcon)
            TGIcon->sprite = icons[static_cast<size_t>(index)];
        if (TGXc)
            TGXc->sprite = xcs[static_cast<size_t>(index)];
    }
    Show();
}

void PopularizeViewPresenter::HidePanel() {
    Hide();
}

void PopularizeViewPresenter::OpenDownLoad() {
    screens::PlayClick();
    if (index >= 0 && index <= 2)
        GameManager::OpenSiblingGame(index + 1);
}
