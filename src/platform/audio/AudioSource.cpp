/*
 * Keeps the playback state of sources and listeners, while the audio system turns it into sound.
 * Play and PlayOneShot set that state and register the source; the system then reads it each frame
 * and calls AdvancePlayback to move the clip and one-shots on. Disabling or destroying a component
 * takes it off the system's lists. Master volume and pause belong to the process, not to one
 * listener.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {
// Clip voices and one-shots draw from the same counter, so their ids cannot collide; it starts at
// 1, leaving 0 as the unset value.
std::uint64_t NextVoiceId() {
    static std::uint64_t next = 1;
    return next++;
}

float listenerVolume = 1.0f;
bool listenerPaused = false;

// Position after moving `seconds` through a clip of `length`; false once a one-off clip ends.
bool Advance(float& time, float seconds, float length, bool loop) {
    // An empty clip ends at once even when looping, which also keeps a zero divisor out of fmod.
    if (length <= 0)
        return false;
    time += seconds;
    if (loop) {
        // In a 2 s loop, 1.5 plus 1 wraps to 0.5. Moving back 1 from 0.5 gives -0.5, which fmod
        // leaves negative, so the length is added to reach 1.5.
        time = std::fmod(time, length);
        if (time < 0)
            time += length;
        return true;
    }
    return time >= 0 && time < length;
}
}  // namespace

AudioSource::AudioSource() : voiceId_(NextVoiceId()) {}

AudioSource::~AudioSource() {
    if (AudioSystem* sys = AudioSystem::Existing())
        sys->Unregister(*this);
}

void AudioSource::clip(AudioClipPtr c) {
    if (c == clip_)
        return;
    clip_ = std::move(c);
    playing_ = paused_ = false;
    time_ = 0;
    ++generation_;
}

void AudioSource::time(float t) {
    float len = clip_ ? clip_->length() : 0.0f;
    // The result may equal the clip's length; Play then starts from 0.
    time_ = Mathf::Clamp(std::isfinite(t) ? t : 0.0f, 0.0f, len);
    ++generation_;
}

void AudioSource::Play() {
    if (!clip_ || !enabled() || !gameObject().activeInHierarchy())
        return;
    // A paused source has playing_ false, so it skips this and resumes where it was.
    if (playing_)
        time_ = 0;  // a playing source starts over
    float len = clip_->length();
    if (time_ < 0 || time_ >= len)
        time_ = 0;
    playing_ = true;
    paused_ = false;
    ++generation_;
    AudioSystem::Get().Register(*this);
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    time_ = 0;
    oneShots_.clear();
    ++generation_;
}

void AudioSource::Pause() {
    if (!playing_)
        return;
    playing_ = false;
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_)
        return;
    paused_ = false;
    playing_ = true;
    ++generation_;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot || oneShot->samples.empty() || !enabled() || !gameObject().activeInHierarchy())
        return;
    // New shots go to the back, so the front one is the oldest.
    if (oneShots_.size() >= kMaxOneShots)
        oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({std::move(oneShot), volumeScale, 0.0f, NextVoiceId()});
    AudioSystem::Get().Register(*this);
}

void AudioSource::AdvancePlayback(float seconds) {
    if (playing_ && !Advance(time_, seconds, clip_ ? clip_->length() : 0.0f, loop_)) {
        playing_ = false;  // the end of a one-off clip stops it, rewound
        time_ = 0;
    }
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [seconds](OneShot& s) {
                                       return !Advance(s.time, seconds,
                                                       s.clip ? s.clip->length() : 0.0f, false);
                                   }),
                    oneShots_.end());
}

void AudioSource::PlayClipAtPoint(AudioClipPtr c, Vector3 position, float volume) {
    if (!c || c->samples.empty())
        return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform().position(position);
    auto* source = go->AddComponent<AudioSource>();
    source->spatialBlend(1);
    source->volume(volume);
    source->clip(std::move(c));
    // Once a step finds this flag set and nothing playing, the system destroys the object.
    source->destroyWhenDone_ = true;
    source->Play();
}

void AudioSource::Awake() {
    oneShots_.reserve(kMaxOneShots);
}

void AudioSource::OnEnable() {
    AudioSystem::Get().Register(*this);
    if (playOnAwake_ && clip_ && !playing_)
        Play();
}

void AudioSource::OnDisable() {
    // Also drops the one-shots, so nothing resumes when the source is enabled again.
    Stop();
    if (AudioSystem* sys = AudioSystem::Existing())
        sys->Unregister(*this);
}

AudioListener::~AudioListener() {
    if (AudioSystem* sys = AudioSystem::Existing())
        sys->UnregisterListener(*this);
}

void AudioListener::OnEnable() {
    // Forgets the old position, so a move made while disabled is not measured as one frame's
    // velocity.
    motion_.valid = false;
    AudioSystem::Get().RegisterListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* sys = AudioSystem::Existing())
        sys->UnregisterListener(*this);
}

float AudioListener::volume() {
    return listenerVolume;
}
void AudioListener::volume(float v) {
    listenerVolume = Mathf::Clamp01(v);
}
bool AudioListener::pause() {
    return listenerPaused;
}
void AudioListener::pause(bool v) {
    listenerPaused = v;
}

}  // namespace engine
