/*
 * Runs the choice of map and mode and starts the race. Button handlers write the choice into
 * MapManager's currentMap and that map's type; Load then names the scene after the map's id. The
 * map step and the mode step are two objects, and ShowScene and ShowType each switch one on and
 * the other off. Playing goes through an interstitial and a short wait, except for the first race,
 * which loads at once. GameMgr's police flag is cleared when the panel opens and may be set by a
 * mode button or by play.
 */
#include "screens/MapViewPresenter.h"

#include "kit/config/SDKMgr.h"
#include "kit/selfads/SelfAdsMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/services/PreferenceStore.h"
#include "race/GameManager.h"
#include "race/GameMgr.h"
#include "savedstate/MapManager.h"
#include "savedstate/PlayerManager.h"
#include "savedstate/PrefsStore.h"
#include "screens/CarsViewPresenter.h"
#include "screens/LoadingView.h"
#include "screens/MessageWindow.h"
#include "screens/PopularizeViewPresenter.h"
#include "screens/ScreenSounds.h"

int MapViewPresenter::isPlayedGame = -1;

namespace {

void SetActive(engine::GameObject* go, bool value) {
    if (go)
        go->SetActive(value);
}

// Puts a highlight frame where a button is (the frame and the buttons share a parent).
void MoveFrameTo(engine::RectTransform* frame, engine::Button* btn) {
    if (!frame || !btn)
        return;
    auto* target = btn->GetComponent<engine::RectTransform>();
    if (!target)
        return;
    // The anchored position is measured from the anchors and the pivot, so all of them are copied;
    // the position alone could land elsewhere.
    frame->anchorMin = target->anchorMin;
    frame->anchorMax = target->anchorMax;
    frame->pivot = target->pivot;
    frame->anchoredPosition = target->anchoredPosition;
}

void HidePromotion() {
    if (PopularizeViewPresenter::Instance)
        PopularizeViewPresenter::Instance->HidePanel();
}

}  // namespace

bool MapViewPresenter::IsPlayedGame() {
    // -1 means not read yet. The store is asked once, and a missing key counts as 0, not played.
    if (isPlayedGame == -1)
        isPlayedGame = engine::PlayerPrefs::GetInt(isPlayedGameStr, 0);
    return isPlayedGame == 1;
}

void MapViewPresenter::IsPlayedGame(bool value) {
    isPlayedGame = value ? 1 : 0;
    engine::PlayerPrefs::SetInt(isPlayedGameStr, isPlayedGame);
    engine::PlayerPrefs::Save();
}

engine::Button* MapViewPresenter::MapButton(int i) const {
    switch (i) {
        case 0:
            return btnMap0;
        case 1:
            return btnMap1;
        case 2:
            return btnMap2;
        default:
            return nullptr;
    }
}

engine::Button* MapViewPresenter::TypeButton(int i) const {
    switch (i) {
        case 0:
            return btnType0;
        case 1:
            return btnType1;
        case 2:
            return btnType2;
        case 3:
            return btnType3;
        default:
            return nullptr;
    }
}

void MapViewPresenter::Awake() {
    PanelBase::Awake();
    // The last argument is the number handed to the handler: a position in mapList for maps and
    // locks, a Map::Type value for modes.
    RegisterBtn(btnMap0, RegisterNum([this](int i) { SelectedMap(i); }), 0);
    RegisterBtn(btnMap1, RegisterNum([this](int i) { SelectedMap(i); }), 1);
    RegisterBtn(btnMap2, RegisterNum([this](int i) { SelectedMap(i); }), 2);
    RegisterBtn(btnType0, RegisterNum([this](int i) { SelectedType(i); }), 0);
    RegisterBtn(btnType1, RegisterNum([this](int i) { SelectedType(i); }), 1);
    RegisterBtn(btnType2, RegisterNum([this](int i) { SelectedType(i); }), 2);
    RegisterBtn(btnType3, RegisterNum([this](int i) { SelectedType(i); }), 3);
    RegisterBtn(btnLocked0, RegisterNum([this](int i) { UnLockedMap(i); }), 0);
    RegisterBtn(btnLocked1, RegisterNum([this](int i) { UnLockedMap(i); }), 1);
    RegisterBtn(btnLocked2, RegisterNum([this](int i) { UnLockedMap(i); }), 2);
    RegisterBtn(btnPlay, RegisterNull([this] { OnBtnPlayClick(); }));
    RegisterBtn(btnNext, RegisterNull([this] { OnBtnNextClick(); }));
    RegisterBtn(btnBack, RegisterNull([this] { OnBtnBackClick(); }));
    RegisterBtn(btnGetFree, RegisterNull(&GameManager::GetFreeCoint));
}

void MapViewPresenter::ShowPanel() {
    Show();
    SetActive(carContatiner, false);
    UpdateCoins();
    if (GameMgr::Instance)
        GameMgr::Instance->police = false;
    // The flag keeps the icon from being requested again each time this panel opens.
    if (!bShowedSelfAdIcon) {
        bShowedSelfAdIcon = true;
        QorinSDK::SelfAds::SelfAdsMgr::Instance().ShowSelfAdIcon(
            QorinSDK::SelfAds::AnchorPresets::BottomLeft, {47, 53},
            UIGameObject ? &UIGameObject->transform() : nullptr, {0.8f, 0.8f, 0.8f}, 10);
    }
    // Goes through the click handler to put the frame on the current map, so the click sound plays
    // here too.
    if (MapManager::Instance && MapManager::Instance->currentMap)
        SelectedMap(MapManager::Instance->currentMap->id);
}

void MapViewPresenter::HidePanel() {
    Hide();
    SetActive(carContatiner, true);
    HidePromotion();
}

void MapViewPresenter::ShowScene() {
    UpdateCoins();
    if (MapManager::Instance)
        for (const Map& map : MapManager::Instance->mapList) {
            // The map's id is the index into both lists. A negative id turns into a huge unsigned
            // number and fails the size checks.
            const auto id = static_cast<size_t>(map.id);
            if (id < btnLockeds.size())
                SetActive(btnLockeds[id], map.locked);
            if (id < txtMapPrices.size() && txtMapPrices[id])
                txtMapPrices[id]->text(engine::Format::Int(map.price));
        }
    SetActive(imgScene, true);
    SetActive(imgType, false);
}

void MapViewPresenter::ShowType() {
    UpdateTextScore();
    // The frame starts on the mode the current map already has.
    if (MapManager::Instance && MapManager::Instance->currentMap)
        MoveFrameTo(imgMapbg2,
                    TypeButton(static_cast<int>(MapManager::Instance->currentMap->type)));
    SetActive(imgType, true);
    SetActive(imgScene, false);
}

void MapViewPresenter::SelectedMap(int i) {
    screens::PlayClick();
    MapManager* maps = MapManager::Instance;
    if (!maps || i < 0 || i >= static_cast<int>(maps->mapList.size()))
        return;
    Map& map = maps->mapList[static_cast<size_t>(i)];
    if (map.locked) {
        // A locked map leaves currentMap and the frame as they were.
        MessageWindow::Show("UnLocked");
        return;
    }
    // This points into mapList itself, so it holds only while the list's elements stay where they
    // are.
    maps->currentMap = &map;
    MoveFrameTo(imgMapbg, MapButton(i));
}

void MapViewPresenter::SelectedType(int i) {
    screens::PlayClick();
    if (i < 0 || i > 3)
        return;
    MoveFrameTo(imgMapbg2, TypeButton(i));
    // The mode is kept on the map object, so each map remembers its own choice.
    if (MapManager::Instance && MapManager::Instance->currentMap)
        MapManager::Instance->currentMap->type = static_cast<Map::Type>(i);
    if (i == 0 && GameMgr::Instance)
        GameMgr::Instance->police = true;
}

void MapViewPresenter::UnLockedMap(int i) {
    screens::PlayClick();
    MapManager* maps = MapManager::Instance;
    if (!maps || i < 0 || i >= static_cast<int>(maps->mapList.size()))
        return;
    Map& map = maps->mapList[static_cast<size_t>(i)];
    // The coins and the map are saved together.
    PrefsStore::Transaction purchase;
    // A false result means too few coins, and the return leaves before Commit with the map still
    // locked.
    if (!PlayerManager::Instance->GetCoins(map.price)) {
        MessageWindow::Show("NOT Enough Coins");
        return;
    }
    maps->currentMap = &map;
    map.Locked(false);
    // Payment and unlocking are both done before this point, so one commit covers the two.
    purchase.Commit();
    engine::Button* lockButton = i == 0 ? btnLocked0 : (i == 1 ? btnLocked1 : btnLocked2);
    if (lockButton)
        lockButton->gameObject().SetActive(false);
    UpdateCoins();
}

void MapViewPresenter::OnBtnNextClick() {
    screens::PlayClick();
    ShowType();
    HidePromotion();
}

void MapViewPresenter::OnBtnBackClick() {
    screens::PlayClick();
    // From the mode step, Back returns to the map step; from the map step it leaves for the
    // garage.
    if (imgType && imgType->activeSelf()) {
        SetActive(imgScene, true);
        SetActive(imgType, false);
        return;
    }
    HidePanel();
    if (CarsViewPresenter::Instance)
        CarsViewPresenter::Instance->ShowPanel();
}

void MapViewPresenter::OnBtnPlayClick() {
    screens::PlayClick();
    MapManager* maps = MapManager::Instance;
    // A mode kept from earlier can be played without a click on its button, and ShowPanel has
    // cleared the flag, so it is set here as well.
    if (maps && maps->currentMap && maps->currentMap->type == Map::Type::One && GameMgr::Instance)
        GameMgr::Instance->police = true;
    if (IsPlayedGame()) {
        // The callback can run after this screen is gone. The Ref then tests false, where a plain
        // this would dangle.
        engine::Ref<MapViewPresenter> self(this);
        QorinSDK::SDKMgr::Instance().ShowInterstitial(
            "",
            [self] {
                if (!self)
                    return;
                if (LoadingView::Instance)
                    LoadingView::Instance->Show();
                self->StartCoroutine(self->WaitThenLoad());
            },
            true, 5);
    } else {
        // Recorded before loading, so the next play takes the ad path.
        IsPlayedGame(true);
        Load();
    }
}

engine::Task MapViewPresenter::WaitThenLoad() {
    // Counted in real time, so a time scale of 0 cannot hold it up.
    co_await engine::WaitForSecondsRealtime(1.5f);
    Load();
}

void MapViewPresenter::Load() {
    SetActive(load, true);
    // Map id 2 loads scene Play2; without a current map it is Play0.
    const int id = MapManager::Instance && MapManager::Instance->currentMap
                       ? MapManager::Instance->currentMap->id
                       : 0;
    engine::Engine::Get().LoadScene("Play" + engine::Format::Int(id));
}

void MapViewPresenter::UpdateCoins() {
    if (txtPlayerCoin && PlayerManager::Instance)
        txtPlayerCoin->text(engine::Format::Int(PlayerManager::Instance->Coins()));
}

void MapViewPresenter::UpdateTextScore() {
    if (!PlayerManager::Instance)
        return;
    const int scores[3] = {PlayerManager::Instance->Score0(), PlayerManager::Instance->Score1(),
                           PlayerManager::Instance->Score2()};
    // Stops at the shorter of the three scores and the text list, and skips unset texts.
    for (size_t i = 0; i < 3 && i < txtTypeScores.size(); ++i)
        if (txtTypeScores[i])
            txtTypeScores[i]->text(engine::Format::Int(scores[i]));
}
