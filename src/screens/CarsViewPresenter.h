#pragma once
// The garage: browse the cars on a turntable, buy a locked one, upgrade the four statistics of
// an owned one, repaint it, and open the bonus game, the settings and the map screen. The car
// browsed last is the car raced.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/UI.h"
#include "screens/PanelBase.h"

class Car;
class Bonus;
class PlayShare;

class CarsViewPresenter : public PanelBase<CarsViewPresenter> {
  public:
    engine::Button *btnBack = nullptr, *btnNext = nullptr;
    engine::Button *btnNextCar = nullptr, *btnPreCar = nullptr;
    engine::Button* btnBuyCar = nullptr;
    engine::Button* btnGetFree = nullptr;
    engine::Button *btnUpSpeed = nullptr, *btnUpBrake = nullptr, *btnUpFuel = nullptr,
                   *btnUpAcc = nullptr;
    engine::Button* btnColor = nullptr;
    std::vector<engine::Button*> btnColors;
    engine::Button* btnApplyColor = nullptr;
    engine::Button *btnColorClose = nullptr, *btnColorCloseBack = nullptr;
    engine::Button *btnBonus = nullptr, *btnBonusBack = nullptr, *btnBonusStart = nullptr;
    engine::Button* btnSet = nullptr;
    engine::Button *btnRank = nullptr, *btnLevel = nullptr;
    engine::Button *btnRate = nullptr, *btnShare = nullptr;
    engine::GameObject* imgData = nullptr;
    engine::GameObject* imgColor = nullptr;
    engine::Image *imgSpeed = nullptr, *imgBrake = nullptr, *imgFuel = nullptr, *imgAcc = nullptr;
    engine::GameObject* imgBonus = nullptr;
    engine::Text *txtPlayerCoin = nullptr, *txtPlayerTickets = nullptr;
    engine::Text* txtCarCoin = nullptr;
    engine::Text *txtMaxSpeed = nullptr, *txtMaxFuel = nullptr, *txtBrake = nullptr,
                 *txtAcc = nullptr;
    engine::Text *txtSpeedUpCoins = nullptr, *txtBrakeUpCoins = nullptr, *txtFuelUpCoins = nullptr,
                 *txtAccUpCoins = nullptr;
    engine::GameObject* objLock = nullptr;
    engine::GameObject* objNext = nullptr;
    engine::GameObject* CarPos = nullptr;
    Bonus* bonus = nullptr;

    // The car on the turntable (a display copy owned by the screen) and its paint holder.
    engine::Ref<engine::GameObject> CurrCarObj;
    engine::Ref<PlayShare> playShare;
    bool bShowedSelfAdIcon = false;

    // What a repaint costs, whatever the colour.
    static constexpr int kPaintPrice = 500;

    void Awake() override;

    void ShowPanel();
    void HidePanel();
    void OnBtnBackClick();
    void OnBtnNextClick();
    void ShowNextCar();
    void ShowPreCar();
    void ShowCurrCar();
    void ShowCar(int id, Car* carInfo);
    void DestroyCar();
    void ShowCarColor();
    void UpdateInfo(Car* car);
    void Lock(bool value);
    void UpdateCoins();
    void UpdateTickets();
    void OnBtnBuyCarClick();
    void OnBtnUpSpeedClick();
    void OnBtnUpBrakeClick();
    void OnBtnUpFuelClick();
    void OnBtnUpAccClick();
    void ShowColor();
    void ShowOrHideColor();
    void OnBtnColorClick(engine::Button* btn);
    void OnBtnApplyColorClick();
    void OnBtnColorCloseClick();
    void OnBtnSetClick();
    void ShowBonus(bool isShow);
    void BonusStart();
    void OnBtnRankClick();
    void OnBtnLevelClick();
    void OnBtnGameClick(int id);

  private:
    enum class Statistic { Speed, Brake, Fuel, Acc };
    void Upgrade(Statistic which);
};
