/*
 * Drives a panel with two game pictures and a rotating icon. FindGameButtons has to run first,
 * because the later steps write to the images it stored and skip those that are null.
 * ShowGamePictures and the rotation record which game each button stands for, and OpenClickedGame
 * reads those records when a button is clicked.
 */
#include "kit/selfads/TwoGamePanel.h"

#include "kit/selfads/IconAni.h"
#include "kit/selfads/PanelTools.h"
#include "kit/tools/SdkTools.h"
#include "platform/core/Log.h"

namespace QorinSDK::SelfAds {

using PanelTools::Find;

void TwoGamePanel::FindGameButtons(const char* panelName) {
    m_BtnSelfAd = Find<engine::Button>(*this, BtnSelfAd);
    m_BtnGame1 = Find<engine::Button>(*this, BtnGame1Path);
    m_BtnGame2 = Find<engine::Button>(*this, BtnGame2Path);
    if (m_BtnSelfAd) {
        m_BtnSelfAdImage = Find<engine::Image>(*m_BtnSelfAd, "ImgIcon");
        // Added at each call, so a second search on the same panel would add another IconAni.
        m_BtnSelfAd->gameObject().AddComponent<IconAni>();
    } else {
        engine::Log::Error(std::string("SelfAds: No BtnSelfAd In ") + panelName);
    }
    if (m_BtnGame1)
        m_BtnGame1Image = Find<engine::Image>(*m_BtnGame1, "Img");
    else
        engine::Log::Error(std::string("SelfAds: No BtnGame1 In ") + panelName);
    if (m_BtnGame2)
        m_BtnGame2Image = Find<engine::Image>(*m_BtnGame2, "Img");
    else
        engine::Log::Error(std::string("SelfAds: No BtnGame2 In ") + panelName);
}

void TwoGamePanel::ShowGamePictures(const SelfAdPtr& selfAd1, const SelfAdPtr& selfAd2) {
    m_ImageSelfAd1 = selfAd1;
    m_ImageSelfAd2 = selfAd2;
    if (m_BtnGame1Image)
        m_BtnGame1Image->sprite =
            selfAd1 ? selfAd1->GetSpriteImage(SelfAd::DefaultImage1) : nullptr;
    if (m_BtnGame2Image)
        m_BtnGame2Image->sprite =
            selfAd2 ? selfAd2->GetSpriteImage(SelfAd::DefaultImage2) : nullptr;
}

void TwoGamePanel::ShowSelfAd(GetSelfAd getSelfAd) {
    // Without this stop, the old loop would go on writing to the same icon beside the new one.
    StopCoroutine(rotation_);
    rotation_ = StartCoroutine(WaitTimeShowNextSelfAd(std::move(getSelfAd)));
}

engine::Task TwoGamePanel::WaitTimeShowNextSelfAd(GetSelfAd getSelfAd) {
    for (;;) {
        // Stored together with the sprite, so that a click opens the game on view. The loop has no
        // end of its own and runs until StopRotation or a new ShowSelfAd stops it.
        m_IconSelfAd2 = getSelfAd ? getSelfAd() : nullptr;
        if (m_BtnSelfAdImage)
            m_BtnSelfAdImage->sprite = m_IconSelfAd2 ? m_IconSelfAd2->GetSpriteIcon() : nullptr;
        co_await engine::WaitForSecondsRealtime(waitForSecondsRealtime);
    }
}

bool TwoGamePanel::OpenClickedGame(const std::string& btnName) {
    // A pointer to the slot separates two cases: null means the button is not one of these three,
    // while a slot holding no game still counts as a click, reports it and returns true.
    const SelfAdPtr* game = btnName == BtnSelfAd  ? &m_IconSelfAd2
                            : btnName == BtnGame1 ? &m_ImageSelfAd1
                            : btnName == BtnGame2 ? &m_ImageSelfAd2
                                                  : nullptr;
    if (!game)
        return false;
    Report(Ad::AdState::OnAdClick);
    Tools::SdkTools::Download(*game ? (*game)->Pacakge() : std::string());
    return true;
}

void TwoGamePanel::SetShown(bool shown) {
    if (shown) {
        if (auto* parent = transform().parent())
            parent->gameObject().SetActive(true);
        gameObject().SetActive(true);
    } else {
        gameObject().SetActive(false);
        if (auto* parent = transform().parent())
            parent->gameObject().SetActive(false);
    }
}

void TwoGamePanel::StopRotation() {
    StopCoroutine(rotation_);
    // The last icon and its game stay in place, so a click on it still finds that game.
    rotation_ = {};
}

}  // namespace QorinSDK::SelfAds
