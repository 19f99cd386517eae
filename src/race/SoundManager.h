#pragma once
// The scene's sound player: background music and the short interface and effect sounds, all
// loaded by name from one resource folder (`ResDir`).

#include <map>
#include <string>
#include <string_view>
#include <vector>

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
    engine::AudioClipPtr Load(std::string_view name);

    // Clips by name, looked up once: playing a sound in a race allocates nothing.
    std::map<std::string, engine::AudioClipPtr, std::less<>> clips_;
    // Positioned one-shot sources, reused in turn so that effects overlap without creating
    // objects during a race.
    static constexpr int kEffectVoices = 8;
    std::vector<engine::AudioSource*> voices_;
    size_t nextVoice_ = 0;
};
