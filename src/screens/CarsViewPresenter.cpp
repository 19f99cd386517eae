/*
 * Runs the garage screen: it shows the current car on the turntable and turns button clicks into
 * purchases, upgrades and repaints. ShowPanel builds the view from CarManager and PlayerManager,
 * and ShowCar swaps the model and refreshes the figures. Each paid action takes the coins and
 * changes the car inside one PrefsStore transaction, commits, and only then updates the screen. A
 * colour under trial lives in CarManager's currentColor, apart from the car's own colour, until it
 * is paid for or dropped.
 */
#include "screens/CarsViewPresenter.h"

#include <algorithm>

#include "kit/selfads/SelfAdsMgr.h"
#include "platform/audio/Audio.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "race/GameContext.h"
#include "race/GameManager.h"
#include "race/GameMgr.h"
#include "race/PlayShare.h"
#include "race/SoundManager.h"
#include "rewards/Bonus.h"
#include "savedstate/Car.h"
#include "savedstate/CarManager.h"
#include "savedstate/GameData.h"
#include "savedstate/PlayerManager.h"
#include "savedstate/PrefsStore.h"
#include "screens/MapViewPresenter.h"
#include "screens/MenuViewPresenter.h"
#include "screens/MessageWindow.h"
#include "screens/ScreenSounds.h"
#include "screens/SetViewPresenter.h"

namespace {

// Must match the colour property's name in the body material; both the preview and the restore
// write through it.
constexpr const char* kBodyColor = "_DiffuseColor";

// These helpers skip null widgets, so a scene that leaves some of them unwired still works.
void SetText(engine::Text* label, const std::string& value) {
    if (label)
        label->text(value);
}

void SetFill(engine::Image* bar, float value) {
    if (bar)
        bar->fillAmount = value;
}

void SetActive(engine::GameObject* go, bool value) {
    if (go)
        go->SetActive(value);
}

void SetActive(engine::Button* btn, bool value) {
    if (btn)
        btn->gameObject().SetActive(value);
}

// A next-level cost of 0 stands for no further level, so the label reads "Max" instead of a price.
std::string CostText(int coins) {
    return coins == 0 ? "Max" : engine::Format::Int(coins);
}

}  // namespace

// The handlers capture this, so the presenter must live as long as the buttons can call them.
void CarsViewPresenter::Awake() {
    PanelBase::Awake();
    // All swatches share one handler, which learns the chosen colour from the button passed to it.
    for (engine::Button* swatch : btnColors)
        RegisterBtn(swatch, RegisterButton([this](engine::Button* btn) { OnBtnColorClick(btn); }));
    RegisterBtn(btnBonus, RegisterBool([this](bool b) { ShowBonus(b); }), true);
    RegisterBtn(btnBonusBack, RegisterBool([this](bool b) { ShowBonus(b); }), false);
    RegisterBtn(btnBack, RegisterNull([this] { OnBtnBackClick(); }));
    RegisterBtn(btnNext, RegisterNull([this] { OnBtnNextClick(); }));
    RegisterBtn(btnNextCar, RegisterNull([this] { ShowNextCar(); }));
    RegisterBtn(btnPreCar, RegisterNull([this] { ShowPreCar(); }));
    RegisterBtn(btnBuyCar, RegisterNull([this] { OnBtnBuyCarClick(); }));
    RegisterBtn(btnGetFree, RegisterNull(&GameManager::GetFreeCoint));
    RegisterBtn(btnColorClose, RegisterNull([this] { OnBtnColorCloseClick(); }));
    RegisterBtn(btnColorCloseBack, RegisterNull([this] { OnBtnColorCloseClick(); }));
    RegisterBtn(btnUpSpeed, RegisterNull([this] { OnBtnUpSpeedClick(); }));
    RegisterBtn(btnUpBrake, RegisterNull([this] { OnBtnUpBrakeClick(); }));
    RegisterBtn(btnUpFuel, RegisterNull([this] { OnBtnUpFuelClick(); }));
    RegisterBtn(btnUpAcc, RegisterNull([this] { OnBtnUpAccClick(); }));
    RegisterBtn(btnRank, RegisterNull([this] { OnBtnRankClick(); }));
    RegisterBtn(btnLevel, RegisterNull([this] { OnBtnLevelClick(); }));
    RegisterBtn(btnColor, RegisterNull([this] { ShowColor(); }));
    RegisterBtn(btnApplyColor, RegisterNull([this] { OnBtnApplyColorClick(); }));
    RegisterBtn(btnRate, RegisterNull(&GameManager::RateGame));
    RegisterBtn(btnShare, RegisterNull(&GameManager::ShareOther));
    RegisterBtn(btnSet, RegisterNull([this] { OnBtnSetClick(); }));
    RegisterBtn(btnBonusStart, RegisterNull([this] { BonusStart(); }));
}

void CarsViewPresenter::ShowPanel() {
    if (GameMgr::Instance)
        GameMgr::Instance->GameState = ::GameState::CARSSELECT;
    // Back from a race the menu scene opens here: the partner feed sees the menu again.
    GameManager::SetGameState(GameStateWLT::MENU);
    Show();
    // OnBtnBackClick switches the turntable off, so it has to be switched on again here for the
    // car to be seen.
    SetActive(CarPos, true);
    ShowCurrCar();
    UpdateCoins();
    UpdateTickets();
    // Music that is already playing carries on instead of starting over.
    if (SoundManager::Instance && !SoundManager::Instance->isBGMPlaying())
        SoundManager::Instance->PlayBGM("BGM0");
    if (GameMgr::Instance)
        GameMgr::Instance->menuBack = true;
    // Resets to the statistics view with the browse arrows, whatever was open when the screen was
    // last left.
    SetActive(imgData, true);
    SetActive(imgColor, false);
    SetActive(btnNextCar, true);
    SetActive(btnPreCar, true);
    // The flag belongs to this presenter, so the icon is requested once in its lifetime however
    // often the panel opens.
    if (!bShowedSelfAdIcon) {
        bShowedSelfAdIcon = true;
        QorinSDK::SelfAds::SelfAdsMgr::Instance().ShowSelfAdIcon(
            QorinSDK::SelfAds::AnchorPresets::TopLeft, {44, -96},
            UIGameObject ? &UIGameObject->transform() : nullptr, {0.8f, 0.8f, 0.8f}, 10);
    }
}

void CarsViewPresenter::HidePanel() {
    Hide();
}

void CarsViewPresenter::OnBtnBackClick() {
    screens::PlayClick();
    // The model hangs under CarPos, not the panel, so hiding the panel alone would not remove it.
    // ShowPanel builds a new one on return.
    DestroyCar();
    SetActive(CarPos, false);
    HidePanel();
    if (MenuViewPresenter::Instance)
        MenuViewPresenter::Instance->ShowPanel();
}

void CarsViewPresenter::OnBtnNextClick() {
    screens::PlayClick();
    if (MapViewPresenter::Instance) {
        MapViewPresenter::Instance->ShowPanel();
        MapViewPresenter::Instance->ShowScene();
    }
}

void CarsViewPresenter::ShowNextCar() {
    screens::PlayClick();
    CarManager& owner = *CarManager::Instance;
    Car* car = owner.GetNextCar();
    if (!car)
        return;
    ShowCar(car->id, owner.currentCar);
    // The trial colour follows the car now shown; otherwise a swatch tried on the previous car
    // could be applied to this one.
    owner.currentColor = car->color;
}

void CarsViewPresenter::ShowPreCar() {
    screens::PlayClick();
    CarManager& owner = *CarManager::Instance;
    Car* car = owner.GetPreCar();
    if (!car)
        return;
    ShowCar(car->id, owner.currentCar);
    owner.currentColor = car->color;
}

void CarsViewPresenter::ShowCurrCar() {
    CarManager& owner = *CarManager::Instance;
    if (!owner.currentCar)
        return;
    ShowCar(owner.currentCar->id, owner.currentCar);
    owner.currentColor = owner.currentCar->color;
}

// Replaces the turntable model with prefab number id and fills the figures from carInfo. The paint
// comes from CarManager's currentCar instead, so that must already be the car being shown. With no
// context, an id out of range or an empty prefab slot, the turntable stays empty but the figures
// are still updated.
void CarsViewPresenter::ShowCar(int id, Car* carInfo) {
    DestroyCar();
    GameContext* context = GameContext::gameContext.get();
    if (context && id >= 0 && id < static_cast<int>(context->prefabs.size()) &&
        context->prefabs[static_cast<size_t>(id)]) {
        engine::GameObject* car = context->prefabs[static_cast<size_t>(id)]->Instantiate();
        // The model is for display only: its audio listener must not take part in the scene's
        // hearing, and its body is made kinematic so that physics forces do not move it.
        if (auto* listener = car->GetComponentInChildren<engine::AudioListener>(true))
            listener->enabled(false);
        if (auto* body = car->GetComponent<engine::Rigidbody>())
            body->isKinematic(true);
        if (CarPos)
            car->transform().SetParent(&CarPos->transform(), false);
        // Set after parenting, because both values are relative to the turntable. The rotation is
        // left as it is.
        car->transform().localScale(engine::Vector3::one());
        car->transform().localPosition(engine::Vector3::zero());
        CurrCarObj = car;
        // Must come before ShowCarColor, which paints through playShare.
        playShare = car->GetComponentInChildren<PlayShare>(true);
        ShowCarColor();
    }
    UpdateInfo(carInfo);
}

void CarsViewPresenter::DestroyCar() {
    if (CurrCarObj)
        engine::Destroy(CurrCarObj.get());
    // Both references are cleared at once so that nothing paints or reuses the car being
    // destroyed.
    CurrCarObj = nullptr;
    playShare = nullptr;
}

// Puts the car's own colour back on the model and into currentColor, which drops any swatch being
// tried. currentColor is reset even when there is no material to paint.
void CarsViewPresenter::ShowCarColor() {
    CarManager& owner = *CarManager::Instance;
    if (!owner.currentCar)
        return;
    if (playShare && playShare->bodyMaterial)
        playShare->bodyMaterial->SetColor(kBodyColor, owner.currentCar->color);
    owner.currentColor = owner.currentCar->color;
}

void CarsViewPresenter::UpdateInfo(Car* car) {
    if (!car)
        return;
    SetText(txtCarCoin, engine::Format::Int(car->price));
    SetText(txtMaxSpeed, engine::Format::Float(car->MaxSpeed()));
    SetText(txtMaxFuel, engine::Format::Float(car->Fuel()));
    SetText(txtBrake, engine::Format::Float(car->Brake()));
    SetText(txtAcc, engine::Format::Float(car->Acc()));
    SetText(txtSpeedUpCoins, CostText(car->NextSpeedCoins()));
    SetText(txtBrakeUpCoins, CostText(car->NextBrakeCoins()));
    SetText(txtFuelUpCoins, CostText(car->NextFuelCoins()));
    SetText(txtAccUpCoins, CostText(car->NextAccCoins()));
    // Each bar is a share of a fixed full scale: a top speed of 150 fills 150 / 200 = 0.75 of its
    // bar, and a brake value of 5 fills 5 / 20 = 0.25.
    SetFill(imgSpeed, car->MaxSpeed() / 200.0f);
    SetFill(imgBrake, car->Brake() / 20.0f);
    SetFill(imgFuel, car->Fuel() / 10.0f);
    SetFill(imgAcc, car->Acc() / 10.0f);
    Lock(car->locked);
}

// The two objects are shown in turn, so a locked car never shows objNext and an unlocked one never
// shows objLock.
void CarsViewPresenter::Lock(bool value) {
    SetActive(objLock, value);
    SetActive(objNext, !value);
}

void CarsViewPresenter::UpdateCoins() {
    if (PlayerManager::Instance)
        SetText(txtPlayerCoin, engine::Format::Int(PlayerManager::Instance->Coins()));
}

void CarsViewPresenter::UpdateTickets() {
    if (!PlayerManager::Instance)
        return;
    // The ticket a running spin holds is already spent as far as the player is concerned.
    const int held = bonus ? bonus->heldTickets() : 0;
    // With 5 tickets and 1 held by a spin the label reads 4, although the saved balance is still 5
    // until the spin ends.
    SetText(txtPlayerTickets, engine::Format::Int(PlayerManager::Instance->Tickets() - held));
}

void CarsViewPresenter::OnBtnBuyCarClick() {
    screens::PlayClick();
    Car* car = CarManager::Instance->currentCar;
    if (!car)
        return;
    // The coins and the car are saved together, before the screen says it is bought.
    PrefsStore::Transaction purchase;
    // GetCoins ends in a Flush, which the open transaction holds back, so the payment cannot be
    // saved without the car. When it refuses, no coins are taken and the destructor closes the
    // transaction on return.
    if (!PlayerManager::Instance->GetCoins(car->price)) {
        MessageWindow::Show("NOT Enough Coins");
        return;
    }
    car->Locked(false);
    purchase.Commit();
    Lock(car->locked);
    UpdateCoins();
    MessageWindow::Show("Unlock Success");
}

// Raises one statistic of the current car by one level for coins. The first switch picks the level
// and its price table, the checks and the payment are common to all four, and the second switch
// writes the new level. A new statistic needs a case in both switches.
void CarsViewPresenter::Upgrade(Statistic which) {
    screens::PlayClick();
    Car* car = CarManager::Instance->currentCar;
    if (!car)
        return;
    // Checked before any price is looked up, so a locked car can neither be upgraded nor cost
    // coins.
    if (car->locked) {
        MessageWindow::Show("Locked");
        return;
    }
    int level = 0;
    const std::array<int, GameData::kLevels>* costs = nullptr;
    switch (which) {
        case Statistic::Speed:
            level = car->SpeedLevel();
            costs = &GameData::maxspeed;
            break;
        case Statistic::Brake:
            level = car->BrakeLevel();
            costs = &GameData::brake;
            break;
        case Statistic::Fuel:
            level = car->FuelLevel();
            costs = &GameData::fuel;
            break;
        case Statistic::Acc:
            level = car->AccLevel();
            costs = &GameData::acc;
            break;
    }
    // A level at (or, from a damaged profile, beyond) the top is refused the same way.
    if (level >= 3) {
        MessageWindow::Show("Highest Level");
        return;
    }
    // A level below the bottom (a damaged profile) is bought from level 0: the coins always
    // pay for a level that really changes the car.
    level = std::max(level, 0);
    // The table is indexed by the level being left: going from 0 to 1 costs entry 0 and going from
    // 2 to 3 costs entry 2. A stored level of -1 has become 0 by now, so it pays entry 0 and ends
    // at 1.
    const int cost = (*costs)[static_cast<size_t>(level)];
    // The coins and the new level are saved together, before the screen shows the result.
    PrefsStore::Transaction upgrade;
    if (!PlayerManager::Instance->GetCoins(cost)) {
        MessageWindow::Show("NOT Enough Coins");
        return;
    }
    switch (which) {
        case Statistic::Speed:
            car->SpeedLevel(level + 1);
            break;
        case Statistic::Brake:
            car->BrakeLevel(level + 1);
            break;
        case Statistic::Fuel:
            car->FuelLevel(level + 1);
            break;
        case Statistic::Acc:
            car->AccLevel(level + 1);
            break;
    }
    upgrade.Commit();
    // Run after the level has changed, so the bars, the figures and the price of the next step all
    // show the new level.
    UpdateInfo(car);
    UpdateCoins();
    MessageWindow::Show("Upgrade Success");
}

void CarsViewPresenter::OnBtnUpSpeedClick() {
    Upgrade(Statistic::Speed);
}
void CarsViewPresenter::OnBtnUpBrakeClick() {
    Upgrade(Statistic::Brake);
}
void CarsViewPresenter::OnBtnUpFuelClick() {
    Upgrade(Statistic::Fuel);
}
void CarsViewPresenter::OnBtnUpAccClick() {
    Upgrade(Statistic::Acc);
}

void CarsViewPresenter::ShowColor() {
    screens::PlayClick();
    Car* car = CarManager::Instance->currentCar;
    // Only an unlocked car can be repainted, so the colour picker stays shut for a locked one.
    if (car && car->locked) {
        MessageWindow::Show("Locked");
        return;
    }
    ShowOrHideColor();
}

// Toggles between the statistics and the colour picker. Whether imgColor is active is the only
// record of which one is open: if it is active, entering is false, the picker closes, and the
// statistics and arrows return. The arrows are hidden while the picker is open so that the car
// cannot be changed under a colour being tried.
void CarsViewPresenter::ShowOrHideColor() {
    const bool entering = !(imgColor && imgColor->activeSelf());
    SetActive(imgData, !entering);
    SetActive(btnPreCar, !entering);
    SetActive(btnNextCar, !entering);
    SetActive(imgColor, entering);
}

// Previews a swatch: the model and currentColor change, while the car's own colour and the saved
// state do not. OnBtnApplyColorClick makes it permanent and OnBtnColorCloseClick undoes it.
void CarsViewPresenter::OnBtnColorClick(engine::Button* btn) {
    screens::PlayClick();
    if (!btn)
        return;
    auto* swatch = btn->GetComponent<engine::Image>();
    if (!swatch)
        return;
    if (playShare && playShare->bodyMaterial)
        playShare->bodyMaterial->SetColor(kBodyColor, swatch->color);
    CarManager::Instance->currentColor = swatch->color;
}

void CarsViewPresenter::OnBtnApplyColorClick() {
    screens::PlayClick();
    CarManager& owner = *CarManager::Instance;
    Car* car = owner.currentCar;
    if (!car)
        return;
    // The coins and the paint are saved together, before the screen says it is done.
    PrefsStore::Transaction paint;
    // The full price is charged for whatever colour is current, even if it equals the one the car
    // already has.
    if (!PlayerManager::Instance->GetCoins(kPaintPrice)) {
        MessageWindow::Show("NOT Enough Coins");
        return;
    }
    // The car's name is the start of four store keys, one for each channel. The colour is also
    // copied to the car, since ShowCarColor reads it from there and not from the store.
    PrefsStore::SetColor(car->name, owner.currentColor);
    car->color = owner.currentColor;
    paint.Commit();
    UpdateCoins();
    MessageWindow::Show("Success");
    // The picker is open at this point, so the toggle closes it. After a refused payment it stays
    // open for another try.
    ShowOrHideColor();
}

void CarsViewPresenter::OnBtnColorCloseClick() {
    screens::PlayClick();
    // Restores the car's own paint first, so the rejected swatch is neither left on the model nor
    // kept in currentColor for a later purchase.
    ShowCarColor();
    ShowOrHideColor();
}

void CarsViewPresenter::OnBtnSetClick() {
    screens::PlayClick();
    if (imgColor && imgColor->activeSelf())
        imgColor->SetActive(false);
    if (SetViewPresenter::Instance)
        SetViewPresenter::Instance->ShowSeting();
}

// The car and the Back button give way to the bonus game and return when it closes, so the garage
// cannot be left by Back while the bonus is showing.
void CarsViewPresenter::ShowBonus(bool isShow) {
    screens::PlayClick();
    SetActive(CarPos, !isShow);
    SetActive(btnBack, !isShow);
    SetActive(imgBonus, isShow);
}

void CarsViewPresenter::BonusStart() {
    screens::PlayClick();
    // A running game is checked before the ticket is taken, so a start request that cannot
    // start a game never costs a ticket.
    if (bonus && !bonus->IsOK())
        return;
    // Too few tickets ends the request without a message; nothing is held or taken.
    if (PlayerManager::Instance->Tickets() < Bonus::kTicketsPerGame)
        return;
    if (bonus) {
        // The ticket is held for the spin and taken, with the prize paid, in one save when
        // the spin ends: a game that ends mid-spin keeps its ticket and wins nothing.
        bonus->onWin = [this] {
            UpdateCoins();
            UpdateTickets();
        };
        // Started after onWin is set, so a win finds the callback that refreshes both balances
        // already in place.
        bonus->StartBonusGame(Bonus::kTicketsPerGame);
    }
    // Refreshed right after the start so that the ticket now held already shows as spent.
    UpdateTickets();
}

void CarsViewPresenter::OnBtnRankClick() {
    screens::PlayClick();
    // A single score stands for the player, the highest of the three modes: bests of 300, 1200 and
    // 800 send 1200.
    GameManager::ShowLeaderboardsRequested(PlayerManager::Instance->MaxScore(), 1);
}

void CarsViewPresenter::OnBtnLevelClick() {
    screens::PlayClick();
    GameManager::ShowAchievementsRequested(PlayerManager::Instance->MaxScore());
}

void CarsViewPresenter::OnBtnGameClick(int id) {
    screens::PlayClick();
    GameManager::OpenSiblingGame(id);
}
