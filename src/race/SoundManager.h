#pragma once
// The scene's sound player: background music and the short interface and effect sounds, all
// loaded by name from one resource folder (`ResDir`).

#include <string>
#include <string_view>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class SoundManager : public engine::Component {
  public:
    // The manager of the current scene (the newest one started).
    static engine::Ref<SoundManager> Instance;

    bool mute = false;
    engine::AudioSource* btnAudioSource = nullptr;
    engine::AudioSource* musicAudioCSource = nullptr;
    std::string ResDir = "Sounds/";

    void Start() override;

    // Interface and effect sound on the shared source; a new sound cuts the previous one.
    void PlayAudio(std::string_view name);
    // One-shot at a world position on a temporary source, so effects overlap.
    void PlayAudio(std::string_view name, engine::Vector3 pos);
    void PlayBGM(std::string_view name);
    void PlayBGM();
    void StopBGM();
    bool isBGMPlaying() const;
    float BGMVolume() const;
    void BGMVolume(float v);
    bool Mute() const { return mute; }
    void Mute(bool v);

  private:
    engine::AudioClipPtr Load(std::string_view name) const;
};
