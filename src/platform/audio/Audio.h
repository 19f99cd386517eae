#pragma once
// Clips, sources and the listener. Sources are components; the audio system (headless mixer
// for tests and tools, OpenAL on the desktop) plays what the sources say each frame.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

// Mono PCM samples in -1..1 at `frequency` Hz, synthesised by content code or loaded.
struct AudioClip {
    std::string name;
    int frequency = 44100;
    std::vector<float> samples;
    float length() const { return frequency > 0 ? float(samples.size()) / float(frequency) : 0.f; }
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioSource : public Component {
  public:
    AudioClipPtr clip() const { return clip_; }
    void clip(AudioClipPtr c) { clip_ = std::move(c); }
    float volume() const { return volume_; }
    void volume(float v) { volume_ = v; }
    float pitch() const { return pitch_; }
    void pitch(float p) { pitch_ = p; }
    bool loop() const { return loop_; }
    void loop(bool v) { loop_ = v; }
    bool mute() const { return mute_; }
    void mute(bool v) { mute_ = v; }
    bool playOnAwake() const { return playOnAwake_; }
    void playOnAwake(bool v) { playOnAwake_ = v; }
    float spatialBlend() const { return spatialBlend_; }  // 0 = 2D, 1 = fully 3D
    void spatialBlend(float v) { spatialBlend_ = v; }
    float minDistance() const { return minDistance_; }
    void minDistance(float v) { minDistance_ = v; }
    float maxDistance() const { return maxDistance_; }
    void maxDistance(float v) { maxDistance_ = v; }
    float dopplerLevel() const { return dopplerLevel_; }
    void dopplerLevel(float v) { dopplerLevel_ = v; }

    void Play();
    void Stop();
    void Pause();
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_; }
    // Play position in seconds within the clip.
    float time() const { return time_; }
    void time(float t) { time_ = t; }

    // Plays a clip once at a world position on a temporary source that removes itself.
    static void PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume = 1.0f);

    void Awake() override;
    void OnDisable() override;

    // Mixer bookkeeping.
    struct OneShot {
        AudioClipPtr clip;
        float volume = 1;
        float time = 0;
    };
    std::vector<OneShot>& oneShots() { return oneShots_; }
    void AdvancePlayback(float seconds);  // moves time_ on, handling loop and end of clip

  private:
    AudioClipPtr clip_;
    float volume_ = 1, pitch_ = 1;
    bool loop_ = false, mute_ = false, playOnAwake_ = false, playing_ = false;
    float spatialBlend_ = 0, minDistance_ = 1, maxDistance_ = 500, dopplerLevel_ = 1;
    float time_ = 0;
    std::vector<OneShot> oneShots_;
};

// Marks the object whose placement is the ear (the main camera carries it).
class AudioListener : public Component {};

}  // namespace engine
