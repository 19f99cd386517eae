/*
 * Connects the settings window's controls to SetManager, which holds the values; the window keeps
 * no copies. Each toggle writes the flipped value and then reads it back for the label, so the
 * label shows what was stored. ShowSeting fills the controls from the same settings, while
 * ShowSetWindow only brings the window up. SetManager::Instance must exist before settings are
 * shown or changed.
 */
#include "screens/SetViewPresenter.h"

#include "kit/config/SDKMgr.h"
#include "race/SoundManager.h"
#include "savedstate/SetManager.h"
#include "screens/CarsViewPresenter.h"
#include "screens/ControlsViewPresenter.h"
#include "screens/ScreenSounds.h"

void SetViewPresenter::Awake() {
    PanelBase::Awake();
    RegisterDropdown(dropCamera, [this](int i) { DropCameraChange(i); });
    RegisterDropdown(dropControl, [this](int i) { DropControlChange(i); });
    RegisterBtn(btnSound, RegisterNull([this] { OnBtnSoundClick(); }));
    RegisterBtn(btnMirrors, RegisterNull([this] { OnBtnMirrorsClick(); }));
    RegisterBtn(btnClose, RegisterNull([this] { HidePanel(); }));
    RegisterBtn(btnPrivate, RegisterNull(&QorinSDK::SDKMgr::ShowPrivacy));
    RegisterBtn(btnControls, RegisterNull([this] {
                    if (controlsPage)
                        controlsPage->ShowPanel();
                }));
}

void SetViewPresenter::ShowSetWindow() {
    Show();
    if (controlsPage)
        controlsPage->Hide();
    if (imgSet)
        imgSet->SetActive(true);
}

void SetViewPresenter::ShowSeting() {
    ShowSetWindow();
    SetManager& settings = *SetManager::Instance;
    UpdateSound(settings.SoundMute());
    UpdateMirrors(settings.UseMirrors());
    if (dropCamera)
        dropCamera->value(settings.CameraType());
    if (dropControl)
        dropControl->value(settings.ControlType());
}

void SetViewPresenter::OnBtnSoundClick() {
    screens::PlayClick();
    SetManager& settings = *SetManager::Instance;
    settings.SoundMute(!settings.set.Mute());
    UpdateSound(settings.SoundMute());
    // Comes after the new mute value is stored, and runs whether sound was just turned off or on.
    if (SoundManager::Instance)
        SoundManager::Instance->PlayBGM();
}

void SetViewPresenter::OnBtnMirrorsClick() {
    screens::PlayClick();
    SetManager& settings = *SetManager::Instance;
    settings.UseMirrors(!settings.UseMirrors());
    UpdateMirrors(settings.UseMirrors());
}

// The argument is the mute flag, so true reads "OFF"; UpdateMirrors takes an enabled flag and
// reads the other way round.
void SetViewPresenter::UpdateSound(bool b) {
    if (txtSound)
        txtSound->text(b ? "OFF" : "ON");
}

void SetViewPresenter::UpdateMirrors(bool b) {
    if (txtMirrors)
        txtMirrors->text(b ? "ON" : "OFF");
}

// The dropdown's index is stored as the control type itself, so the order of its options must
// match that numbering.
void SetViewPresenter::DropControlChange(int i) {
    SetManager::Instance->ControlType(i);
}

void SetViewPresenter::DropCameraChange(int i) {
    SetManager::Instance->CameraType(i);
}

void SetViewPresenter::HidePanel() {
    screens::PlayClick();
    Hide();
    if (CarsViewPresenter::Instance)
        CarsViewPresenter::Instance->ShowPanel();
}
