#pragma once
// Clips, sources and the listener. Sources are components; the audio system (headless mixer
// for tests and tools, OpenAL on the desktop) plays what the sources say each frame.

#include <cstdint>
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

// How a 3D source fades with distance from the listener. Logarithmic: full volume up to
// minDistance, then minDistance / distance, held at its value beyond maxDistance. Linear: full
// volume up to minDistance, falling in a straight line to silence at maxDistance.
enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;
    AudioClipPtr clip() const { return clip_; }
    // A different clip stops the source and rewinds it (Play starts the new one).
    void clip(AudioClipPtr c);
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
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void rolloffMode(AudioRolloffMode m) { rolloffMode_ = m; }

    // Play starts the clip (from the set time; a playing source restarts from the beginning,
    // a paused one resumes). Sources that are disabled or on inactive objects do not play.
    void Play();
    // Stops the clip and every one-shot, and rewinds to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over whatever the source plays, at the source's pitch and placement; several
    // overlap (the oldest is dropped beyond kMaxOneShots).
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    static constexpr size_t kMaxOneShots = 16;
    // The clip or any one-shot is playing.
    bool isPlaying() const { return playing_ || !oneShots_.empty(); }
    bool isPaused() const { return paused_; }
    bool isClipPlaying() const { return playing_; }
    // Play position in seconds within the clip (held to the clip's length when set).
    float time() const { return time_; }
    void time(float t);

    // Plays a clip once at a world position on a temporary source that removes itself.
    static void PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume = 1.0f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // What the listener hears of the source's clip this frame, as the audio system last
    // computed it (gain 0 while muted, out of range or without a listener).
    struct Heard {
        float gain = 0;   // volume x mute x distance fade x listener volume
        float pitch = 1;  // pitch x Doppler shift
        float pan = 0;    // -1 left .. 1 right of the listener
    };
    const Heard& heard() const { return heard_; }

    // Mixer bookkeeping.
    struct OneShot {
        AudioClipPtr clip;
        float volume = 1;
        float time = 0;
        std::uint64_t id = 0;  // voice id for the backend
    };
    std::vector<OneShot>& oneShots() { return oneShots_; }
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    // Moves the clip and the one-shots on by `seconds` of clip time (frame time x pitch),
    // wrapping a looping clip and stopping (rewound to 0) at the end of a one-off clip.
    void AdvancePlayback(float seconds);
    Heard& heardState() { return heard_; }
    std::uint64_t voiceId() const { return voiceId_; }
    // Bumped when playback (re)starts or jumps, so a backend re-syncs its position.
    std::uint32_t generation() const { return generation_; }
    bool destroysObjectWhenDone() const { return destroyWhenDone_; }
    // Where the source was last frame, for the Doppler velocity.
    struct Motion {
        Vector3 lastPosition;
        bool valid = false;
    };
    Motion& motion() { return motion_; }

  private:
    AudioClipPtr clip_;
    float volume_ = 1, pitch_ = 1;
    bool loop_ = false, mute_ = false, playOnAwake_ = false, playing_ = false;
    float spatialBlend_ = 0, minDistance_ = 1, maxDistance_ = 500, dopplerLevel_ = 1;
    float time_ = 0;
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    bool destroyWhenDone_ = false;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    Heard heard_;
    std::uint64_t voiceId_ = 0;
    std::uint32_t generation_ = 0;
    Motion motion_;
};

// Marks the object whose placement is the ear (the main camera carries it). With several
// enabled listeners the one enabled last is used; without any, nothing is heard.
class AudioListener : public Component {
  public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

    // Master volume of everything heard, 0..1.
    static float volume();
    static void volume(float v);
    // Halts every source (their play positions stop) until unpaused.
    static bool pause();
    static void pause(bool v);

    AudioSource::Motion& motion() { return motion_; }

  private:
    AudioSource::Motion motion_;
};

}  // namespace engine
