#pragma once
// Plays what the sources say. Each frame (on real time: sound goes on while the game is frozen
// at time scale 0) it finds the listener, computes for every playing source the gain and pitch
// the listener hears, hands them to the backend as voices, then advances the play positions by
// real time x pitch. Sources made by PlayClipAtPoint destroy their object once they stop.
// The per-frame work allocates nothing once the lists have grown to the scene's size.

#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

namespace engine {

class AudioSystem final : public System {
  public:
    // The process-wide instance, registered with the engine on first use.
    static AudioSystem& Get();
    // The instance if it exists (for teardown paths that must not create it).
    static AudioSystem* Existing();

    // Replaces the backend (the desktop layer installs OpenAL); null restores the headless one.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The headless backend when it is the one in use, else null.
    HeadlessAudioBackend* headless();

    void Register(AudioSource& source);
    void Unregister(const AudioSource& source);
    void RegisterListener(AudioListener& listener);
    void UnregisterListener(const AudioListener& listener);
    AudioListener* listener() const;
    size_t sourceCount() const { return sources_.size(); }

    float speedOfSound = 343.3f;

    // Whether anyone hears the mix (on by default; it outlives engine resets). Off (a run that
    // hears nothing), the sources still play on at their heard pitch, Doppler shift included,
    // so each ends when it would; their gain and pan are left at 0 and no voice reaches the
    // backend.
    void heard(bool on) { heard_ = on; }
    bool heard() const { return heard_; }

    void FrameUpdate(float dt) override;
    void OnReset() override;
    // One frame of audio: `realDt` advances play positions, `gameDt` measures velocities.
    void Step(float realDt, float gameDt);

  private:
    AudioSystem();
    // Hands the backend the source's clip voice and its one-shots, as heard.
    void SubmitVoices(AudioSource& s, const AudioSource::Heard& heard);
    std::unique_ptr<AudioBackend> backend_;
    HeadlessAudioBackend* headless_ = nullptr;
    bool heard_ = true;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace engine
