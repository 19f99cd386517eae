/*
 * Drives the end-of-run panel along two paths that both end with time scale 0. The crash path goes
 * from ShowPanel through the ShowDelay coroutine and the interstitial callback to Show, and
 * btnCancelActive then swaps the crash image for the results image. The time-out path is Show2,
 * which goes straight to the results. UpdateOverInfo only fills the texts, so the caller has to
 * supply the figures itself.
 */
#include "screens/OverViewPresenter.h"

#include "kit/config/SDKMgr.h"
#include "kit/selfads/SelfAdsMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/core/Time.h"
#include "race/GameManager.h"
#include "race/RaceMode.h"
#include "race/replay/ReplayWatch.h"
#include "savedstate/PlayerManager.h"
#include "screens/GameInfoViewPresenter.h"
#include "screens/GameViewPresenter.h"

namespace {
void SetText(engine::Text* t, std::string v) {
    if (t)
        t->text(std::move(v));
}
void SetActive(engine::Image* img, bool on) {
    if (img)
        img->gameObject().SetActive(on);
}
}  // namespace

void OverViewPresenter::Awake() {
    PanelBase::Awake();
    // Listeners are added, not replaced, so a second Awake on the same buttons would run each
    // handler twice per click.
    RegisterBtn(btnCancel, RegisterNull([this] { btnCancelActive(); }));
    RegisterBtn(btnMenu, RegisterNull([] { engine::Engine::Get().LoadScene(0); }));
    RegisterBtn(btnRestart, RegisterNull([] { engine::Engine::Get().LoadScene(0); }));
    RegisterBtn(btnFree, RegisterNull(&GameManager::GetFreeCoint));
    RegisterBtn(btnRank,
                RegisterNull([this] { GameManager::ShowLeaderboardsRequested(Score(), 1); }));
    RegisterBtn(btnLevel,
                RegisterNull([this] { GameManager::ShowAchievementsRequested(Score()); }));
    RegisterBtn(btnRate, RegisterNull(&GameManager::RateGame));
    RegisterBtn(btnShare, RegisterNull(&GameManager::ShareOther));
    RegisterBtn(btnReplay, RegisterNull([this] { OnBtnReplayClick(); }));
}

void OverViewPresenter::OnBtnReplayClick() {
    if (const auto file = race::replay::LastToWatch())
        race::replay::Watch(*file);
}

void OverViewPresenter::OnBtnGameClick(int id) {
    GameManager::OpenSiblingGame(id);
}

void OverViewPresenter::ShowPanel() {
    // The base version is named on purpose: this class's own Show would freeze the game and hide
    // the HUD before the delay has run.
    PanelBase::Show();
    GameManager::SetGameState(GameStateWLT::GAMEOVER);
    StartCoroutine(ShowDelay());
}

engine::Task OverViewPresenter::ShowDelay() {
    // Real time is used so that the wait ends whatever the time scale is.
    co_await engine::WaitForSecondsRealtime(1.5f);
    // The kit runs the follow-up when the advertisement closes, or at once when none shows.
    engine::Ref<OverViewPresenter> self(this);
    QorinSDK::SDKMgr::Instance().ShowInterstitial(
        "",
        [self] {
            // The callback can come after this screen is destroyed, so the Ref is tested first.
            // This Show is the override, which does the freezing.
            if (self)
                self->Show();
        },
        true, 5);
    // The flag lives in this object, so later crashes on the same screen don't ask for the icon
    // again.
    if (!bShowedSelfAdIcon) {
        bShowedSelfAdIcon = true;
        QorinSDK::SelfAds::SelfAdsMgr::Instance().ShowSelfAdIcon(
            QorinSDK::SelfAds::AnchorPresets::BottomLeft, {100, 225},
            UIGameObject ? &UIGameObject->transform() : nullptr, {1, 1, 1}, 10);
    }
}

void OverViewPresenter::Show() {
    PanelBase::Show();
    SetActive(imgCrashed, true);
    if (auto* hud = GameViewPresenter::Instance.get())
        hud->HidePanel();
    if (auto* info = GameInfoViewPresenter::Instance.get())
        info->HidePanel();
    engine::Time::timeScale(0.0f);
}

void OverViewPresenter::Show2() {
    PanelBase::Show();
    // Show2 can follow any earlier state of the panel, so it sets the images itself and doesn't
    // rely on btnCancelActive.
    SetActive(imgBroken, false);
    SetActive(imgOver, true);
    engine::Time::timeScale(0.0f);
}

void OverViewPresenter::HidePanel() {
    Hide();
}

void OverViewPresenter::btnCancelActive() {
    SetActive(imgCrashed, false);
    SetActive(imgOver, true);
}

void OverViewPresenter::UpdateOverInfo(int score, int coins, int hightScore, float dis, float miss,
                                       float highSpeed) {
    SetText(txtScore, engine::Format::Int(score));
    SetText(txtCoins, engine::Format::Int(coins));
    SetText(txtHightScore, engine::Format::Int(hightScore));
    SetText(txtDistance, engine::Format::OneDecimal(dis));
    SetText(txtMiss, engine::Format::Float(miss));
    SetText(txtHighSpeed, engine::Format::OneDecimal(highSpeed));
}

int OverViewPresenter::Score() const {
    PlayerManager* pm = PlayerManager::Instance;
    // A missing PlayerManager gives -1 too, so callers see one value for every case without a
    // score.
    return pm ? pm->BestScore(race::CurrentMapType()).value_or(-1) : -1;
}
