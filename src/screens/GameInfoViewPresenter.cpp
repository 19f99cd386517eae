#include "screens/GameInfoViewPresenter.h"

#include "platform/core/Format.h"
#include "platform/core/GameObject.h"

namespace {
void SetText(engine::Text* t, std::string value) {
    if (t && t->text() != value)
        t->text(std::move(value));
}
}  // namespace

float GameInfoViewPresenter::NeedleAngle(float speed) {
    return engine::Mathf::Lerp(165.0f, 10.0f, speed / 150.0f);
}

void GameInfoViewPresenter::UpdateCurrentSpeed(float speed) {
    SetText(txtCurrentSpeed, engine::Format::Custom(speed, "00"));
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
    SetText(txtHighSpeed, engine::Format::OneDecimal(f));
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
