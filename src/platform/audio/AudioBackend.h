#pragma once
// The seam between the audio system and whatever makes sound. Each frame the audio system
// computes, for every playing sound (a source's clip, or one of its one-shots), what the
// listener hears and submits it as a voice; a voice that is not submitted in a frame has
// stopped. The headless backend keeps the voices for inspection and can mix them into a
// float buffer; the desktop backend drives OpenAL sources with them.

#include <cstdint>
#include <vector>

#include "platform/audio/Audio.h"

namespace engine {

struct AudioVoice {
    std::uint64_t id = 0;  // stable while one sound plays
    const AudioSource* source = nullptr;
    AudioClipPtr clip;
    bool oneShot = false;
    float time = 0;   // play position at the start of this frame, seconds
    float gain = 0;   // final linear gain
    float pitch = 1;  // final playback rate
    float pan = 0;    // -1 left .. 1 right
    bool loop = false;
    std::uint32_t generation = 0;  // changes when the sound restarts or jumps
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void BeginFrame() {}
    virtual void Submit(const AudioVoice& voice) = 0;
    // After every voice of the frame; `realDt` is the frame's real time.
    virtual void EndFrame(float /*realDt*/) {}
    // Engine reset: forget every voice.
    virtual void Reset() {}
};

// Mixes nothing unless asked: keeps the frame's voices, and when recording, mixes each frame's
// real time worth of them into an interleaved stereo float buffer.
class HeadlessAudioBackend final : public AudioBackend {
  public:
    void BeginFrame() override;
    void Submit(const AudioVoice& voice) override;
    void EndFrame(float realDt) override;
    void Reset() override;

    const std::vector<AudioVoice>& voices() const { return voices_; }
    // The clip voice of a source (not its one-shots), or null when it played nothing.
    const AudioVoice* VoiceOf(const AudioSource& source) const;
    int oneShotVoicesOf(const AudioSource& source) const;

    void StartRecording(int sampleRate = 44100);
    void StopRecording() { recording_ = false; }
    bool recording() const { return recording_; }
    int sampleRate() const { return sampleRate_; }
    // Interleaved left/right samples mixed since StartRecording.
    const std::vector<float>& recorded() const { return recorded_; }

  private:
    std::vector<AudioVoice> voices_;
    bool recording_ = false;
    int sampleRate_ = 44100;
    double carry_ = 0;  // fraction of an output frame not yet mixed
    std::vector<float> recorded_;
    void Mix(const AudioVoice& v, size_t firstFrame, size_t frames);
};

}  // namespace engine
