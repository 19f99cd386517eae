#pragma once
// The settings and the scene objects they act on: the audio sources the mute switch reaches
// and the rear-view mirror objects of the current race car. Both lists hold weak references:
// entries whose object went with an earlier scene are skipped.

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "savedstate/Set.h"

class SetManager {
  public:
    static SetManager* Instance;

    SetManager();
    ~SetManager();
    SetManager(const SetManager&) = delete;
    SetManager& operator=(const SetManager&) = delete;

    bool SoundMute() const { return set.Mute(); }
    void SoundMute(bool value);  // saves, then mutes or unmutes every live source
    void SetMetu(bool b);
    // Adds a source for the mute switch to reach; entries of sources gone with an earlier
    // scene are dropped on the way, so the list does not grow with every scene load.
    void AddAudio(engine::AudioSource* source);
    bool UseMirrors() const { return set.UseMirrors(); }
    void UseMirrors(bool value);  // saves only; the mirrors are not switched
    void SetUseMirrors(bool b);   // switches the live mirror objects; saves nothing
    int CameraType() const { return set.CameraPoint(); }
    void CameraType(int value);
    int ControlType() const { return set.ControlType(); }
    void ControlType(int value);

    Set set;
    std::vector<engine::Ref<engine::AudioSource>> audioList;
    std::vector<engine::Ref<engine::GameObject>> mirrorList;
};
