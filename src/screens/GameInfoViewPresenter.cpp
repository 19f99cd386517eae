/*
 * Writes race values into the HUD's texts, needle and flash. The speed number and the high-speed
 * time remember the last shown value as a whole number and skip the formatting while it is
 * unchanged; the needle is turned on every call. Widgets that are not set are skipped.
 */
#include "screens/GameInfoViewPresenter.h"

#include <cmath>
#include "platform/core/Format.h"

#include "platform/core/GameObject.h"
#include "screens/ReadOutText.h"

namespace {
void SetText(engine::Text* t, std::string value) {
    if (t && t->text() != value)
        t->text(std::move(value));
}
}  // namespace

float GameInfoViewPresenter::NeedleAngle(float speed) {
    // The angle runs from 165 at rest down to 10 at 150 km/h, so 75 gives 87.5.
    return engine::Mathf::Lerp(165.0f, 10.0f, speed / 150.0f);
}

void GameInfoViewPresenter::UpdateCurrentSpeed(float speed) {
    // The text changes only when the shown whole number does; formatting every step is waste.
    const long long shown = std::llround(speed);
    if (shown != shownSpeed_) {
        shownSpeed_ = shown;
        SetText(txtCurrentSpeed, readout::WholeKmh(speed));
    }
    if (imgIndic)
        if (auto* rt = imgIndic->GetComponent<engine::RectTransform>())
            rt->rotation = NeedleAngle(speed);
}

void GameInfoViewPresenter::UpdateScore(int score) {
    SetText(txtScore, engine::Format::Int(score));
    if (txtPassScore) {
        // Re-activating the flash restarts its appearance animation.
        txtPassScore->gameObject().SetActive(false);
        txtPassScore->gameObject().SetActive(true);
    }
}

void GameInfoViewPresenter::UpdateHighSpeed(float f) {
    // Compared in tenths: 3.14 and 3.11 both give 31, so the second call leaves the text alone.
    const long long tenths = std::llround(static_cast<double>(f) * 10.0);
    if (tenths == shownTenths_)
        return;
    shownTenths_ = tenths;
    SetText(txtHighSpeed, readout::TenthsOfSeconds(f));
}

void GameInfoViewPresenter::ShowOrHideHighSpeed(bool b) {
    if (imgHighSpeed && imgHighSpeed->gameObject().activeSelf() != b)
        imgHighSpeed->gameObject().SetActive(b);
}

void GameInfoViewPresenter::ShowPanel() {
    Show();
}

void GameInfoViewPresenter::HidePanel() {
    Hide();
}
