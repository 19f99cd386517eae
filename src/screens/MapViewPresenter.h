#pragma once
// The two-step map screen of the menu scene: first one of three maps (unlocking a locked one
// with coins), then one of four race modes, then play, which loads the map's race scene.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"
#include "screens/PanelBase.h"

class MapViewPresenter : public PanelBase<MapViewPresenter> {
  public:
    engine::Button *btnMap0 = nullptr, *btnMap1 = nullptr, *btnMap2 = nullptr;
    engine::Button *btnType0 = nullptr, *btnType1 = nullptr, *btnType2 = nullptr,
                   *btnType3 = nullptr;
    engine::Button *btnPlay = nullptr, *btnNext = nullptr, *btnBack = nullptr;
    engine::Button *btnLocked0 = nullptr, *btnLocked1 = nullptr, *btnLocked2 = nullptr;
    std::vector<engine::GameObject*> btnLockeds;
    engine::Button* btnGetFree = nullptr;
    engine::GameObject* imgScene = nullptr;
    engine::GameObject* imgType = nullptr;
    engine::RectTransform* imgMapbg = nullptr;
    engine::RectTransform* imgMapbg2 = nullptr;
    engine::Text* txtPlayerCoin = nullptr;
    std::vector<engine::Text*> txtMapPrices;
    std::vector<engine::Text*> txtTypeScores;
    engine::GameObject* carContatiner = nullptr;
    engine::GameObject* load = nullptr;
    bool bShowedSelfAdIcon = false;

    // Preference key: 1 once a race has been started from this screen.
    static constexpr const char* isPlayedGameStr = "isPlayedGameStr";
    static int isPlayedGame;  // cached value, -1 until first read
    static bool IsPlayedGame();
    static void IsPlayedGame(bool value);

    void Awake() override;

    void ShowPanel();
    void HidePanel();
    void ShowScene();
    void ShowType();
    void SelectedMap(int i);
    void SelectedType(int i);
    void UnLockedMap(int i);
    void OnBtnNextClick();
    void OnBtnBackClick();
    void OnBtnPlayClick();
    void Load();
    void UpdateCoins();
    void UpdateTextScore();

  private:
    engine::Button* MapButton(int i) const;
    engine::Button* TypeButton(int i) const;
    engine::Task WaitThenLoad();
};
