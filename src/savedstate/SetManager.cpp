/*
 * Saves the player's settings and applies the mute and mirror ones to live scene objects.
 * SoundMute does both in one call. For mirrors, UseMirrors saves and SetUseMirrors switches, so a
 * caller that wants both must make both calls.
 */
#include "savedstate/SetManager.h"

SetManager* SetManager::Instance = nullptr;

SetManager::SetManager() {
    Instance = this;
}

SetManager::~SetManager() {
    // Leaves Instance alone if a newer manager has replaced this one.
    if (Instance == this)
        Instance = nullptr;
}

void SetManager::SoundMute(bool value) {
    set.Mute(value);
    SetMetu(value);
}

void SetManager::SetMetu(bool b) {
    for (const auto& source : audioList)
        if (source)
            source->mute(b);
    set.Mute(b);
}

void SetManager::AddAudio(engine::AudioSource* source) {
    std::erase_if(audioList, [](const engine::Ref<engine::AudioSource>& entry) { return !entry; });
    if (source)
        audioList.push_back(source);
}

void SetManager::UseMirrors(bool value) {
    set.UseMirrors(value);
}

void SetManager::SetUseMirrors(bool b) {
    for (const auto& mirror : mirrorList)
        if (mirror)
            mirror->SetActive(b);
}

void SetManager::CameraType(int value) {
    set.CameraPoint(value);
}

void SetManager::ControlType(int value) {
    set.ControlType(value);
}
