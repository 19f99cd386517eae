/*
 * Shows the sign-in panel, pays the due reward and counts down to the next one. Init loads
 * signNum, the number of claims made, and lastSign, the moment of the latest; ShowSign derives the
 * look of the panel from these two. A claim pays the reward and updates both values in one
 * transaction. The running CountDown is held in countDown_ and is stopped before a new one starts
 * or a click hides the panel.
 */
#include "rewards/Sign.h"

#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/PreferenceStore.h"
#include "savedstate/PlayerManager.h"
#include "savedstate/PrefsStore.h"
#include "screens/CarsViewPresenter.h"
#include "screens/MessageWindow.h"

namespace prefs = engine::PlayerPrefs;

// Indexed by signNum before it is raised, so the first claim reads row 0. The message repeats the
// amounts as text and must be changed together with them.
const Sign::Reward Sign::kRewardTable[Sign::kRewards] = {
    {1, 0, "Get 1 Ticket"},
    {1, 2000, "Get 1 Ticket And 2000 Coins"},
    {1, 5000, "Get 1 Ticket And 5000 Coins"},
    {2, 7000, "Get 2 Ticket And 7000 Coins"},
};

std::string Sign::CountDownText(engine::TimeSpan elapsed) {
    using engine::Format::Custom;
    // The parts add up to 24 hours as 23:59:60, which saves any borrowing between them: 5 h 10 min
    // 20 s elapsed gives "18:49:40". It is meant for less than a day elapsed.
    return Custom(23 - elapsed.Hours(), "00") + ":" + Custom(59 - elapsed.Minutes(), "00") + ":" +
           Custom(60 - elapsed.Seconds(), "00");
}

void Sign::Init() {
    const engine::DateTime fallback = DefaultLastSign();
    // Each missing part falls back on its own, so the mixed result has to be checked as a whole
    // date.
    engine::DateTime saved(prefs::GetInt(Year, fallback.year), prefs::GetInt(Month, fallback.month),
                           prefs::GetInt(Day, fallback.day), prefs::GetInt(Hour, fallback.hour),
                           prefs::GetInt(Minute, fallback.minute),
                           prefs::GetInt(Second, fallback.second));
    if (!saved.IsValid()) {
        // A damaged date would make the due rule meaningless; the default makes the next claim
        // due, the claim counter still decides which reward it is.
        engine::Log::Warning(
            "Sign: the saved moment of the last claim is not a valid date; "
            "using the default");
        saved = fallback;
    }
    lastSign = saved;
    signNum = prefs::GetInt(SIGNNUM, 0);
    // A second Init would add a second listener, and one click would then claim twice.
    if (btnSign)
        btnSign->onClick.AddListener([this] { OnBtnSignClick(); });
    if (btnClose)
        btnClose->onClick.AddListener([this] { OnBtnCloseClick(); });
    gameObject().SetActive(false);
}

void Sign::ShowSign() {
    gameObject().SetActive(true);
    StopCountDown();
    if (txtNextSginTime)
        txtNextSginTime->gameObject().SetActive(false);
    if (btnSign)
        btnSign->gameObject().SetActive(false);
    // With signNum at 2 the marks 0 and 1 are shown and the rest hidden.
    for (size_t i = 0; i < Geteds.size(); ++i)
        if (Geteds[i])
            Geteds[i]->gameObject().SetActive(static_cast<std::int32_t>(i) < signNum);
    // After the fourth claim the button and the countdown stay hidden, as set above.
    if (signNum > 3)
        return;
    if (btnSign)
        btnSign->gameObject().SetActive(true);
    const engine::TimeSpan elapsed = engine::DateTime::Now() - lastSign;
    if (elapsed.Days() >= 1) {
        if (btnSign)
            btnSign->interactable = true;
        return;
    }
    if (txtNextSginTime)
        txtNextSginTime->gameObject().SetActive(true);
    if (btnSign)
        btnSign->interactable = false;
    countDown_ = StartCoroutine(CountDown());
}

void Sign::OnBtnSignClick() {
    GetArardAndUplastSign();
}

// The elapsed time is not tested here: callers must make sure the claim is due, which the button
// does by being interactable only then.
void Sign::GetArardAndUplastSign() {
    PlayerManager* player = PlayerManager::Instance;
    const Reward* granted = nullptr;
    {
        // The reward and the claim that paid it are one save: a game that ends at any moment
        // has either both (no second payment) or neither (the claim is still due).
        PrefsStore::Transaction claim;
        // The range test keeps a saved counter below 0 or past the last row from reading outside
        // the table.
        if (signNum >= 0 && signNum < kRewards && player) {
            granted = &kRewardTable[signNum];
            player->AddTickets(granted->tickets);
            if (granted->coins > 0)
                player->AddCoins(granted->coins);
        }
        lastSign = engine::DateTime::Now();
        signNum += 1;
        prefs::SetInt(SIGNNUM, signNum);
        prefs::SetInt(Year, lastSign.year);
        prefs::SetInt(Month, lastSign.month);
        prefs::SetInt(Day, lastSign.day);
        prefs::SetInt(Hour, lastSign.hour);
        prefs::SetInt(Minute, lastSign.minute);
        prefs::SetInt(Second, lastSign.second);
        claim.Commit();
    }
    if (granted)
        MessageWindow::Show(granted->message);
    if (player && CarsViewPresenter::Instance) {
        CarsViewPresenter& garage = *CarsViewPresenter::Instance;
        if (garage.txtPlayerCoin)
            garage.txtPlayerCoin->text(engine::Format::Int(player->Coins()));
        if (garage.txtPlayerTickets)
            garage.txtPlayerTickets->text(engine::Format::Int(player->Tickets()));
    }
    // Refreshes the marks for the new count. As lastSign is now, this also starts a countdown
    // while rewards remain, so it is stopped again before the panel is hidden.
    ShowSign();
    StopCountDown();
    gameObject().SetActive(false);
}

void Sign::OnBtnCloseClick() {
    StopCountDown();
    gameObject().SetActive(false);
}

void Sign::StopCountDown() {
    if (countDown_)
        StopCoroutine(countDown_);
    countDown_ = {};
}

engine::Task Sign::CountDown() {
    for (;;) {
        // The time is taken afresh from the clock on each pass, so delays in the one-second wait
        // do not add up.
        const engine::TimeSpan elapsed = engine::DateTime::Now() - lastSign;
        if (txtNextSginTime)
            txtNextSginTime->text(CountDownText(elapsed));
        if (elapsed.Days() >= 1) {
            if (txtNextSginTime)
                txtNextSginTime->gameObject().SetActive(false);
            if (btnSign)
                btnSign->interactable = true;
            // Clears the handle so that a later StopCountDown does not try to stop a finished
            // coroutine.
            countDown_ = {};
            co_return;
        }
        co_await engine::WaitForSeconds(1.0f);
    }
}
