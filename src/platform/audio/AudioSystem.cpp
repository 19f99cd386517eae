/*
 * Runs the frame's audio over the registered sources. Each step places the listener, works out
 * gain, pitch and pan per active playing source, submits voices between the backend's BeginFrame
 * and EndFrame, and only then moves the play positions on. Real time drives playback, while game
 * time serves only to measure velocities for the Doppler shift. The lists hold weak references, so
 * entries whose object has gone are skipped in the walk and swept after it.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/Spatial.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {
AudioSystem* instance = nullptr;

// Velocity from the change of position since last frame (zero on the first frame).
Vector3 TrackVelocity(AudioSource::Motion& m, Vector3 position, float gameDt) {
    Vector3 v;
    // With game time frozen the velocity is zero, which avoids a division by zero; the position is
    // still recorded for the next frame.
    if (m.valid && gameDt > 0)
        v = (position - m.lastPosition) / gameDt;
    m.lastPosition = position;
    m.valid = true;
    return v;
}

// Removes the victim together with every dead reference; a null victim removes the dead ones
// alone.
template <class T>
void EraseDeadOr(std::vector<Ref<T>>& list, const T* victim) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [victim](const Ref<T>& r) { return !r || r.get() == victim; }),
               list.end());
}
}  // namespace

AudioSystem::AudioSystem() {
    // Null installs the headless backend, so backend_ is set from construction on and needs no
    // null check elsewhere.
    SetBackend(nullptr);
    sources_.reserve(64);
}

AudioSystem& AudioSystem::Get() {
    if (!instance) {
        instance = new AudioSystem();  // lives for the process, as the engine does
        Engine::Get().AddSystem(instance);
    }
    return *instance;
}

AudioSystem* AudioSystem::Existing() {
    return instance;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend) {
        // headless_ points into backend_, so it is cleared before the assignment destroys the old
        // backend.
        headless_ = nullptr;
        backend_ = std::move(backend);
        return;
    }
    auto h = std::make_unique<HeadlessAudioBackend>();
    headless_ = h.get();
    backend_ = std::move(h);
}

HeadlessAudioBackend* AudioSystem::headless() {
    return headless_;
}

void AudioSystem::Register(AudioSource& source) {
    // Play registers again on every call; a second entry would advance the source twice per frame.
    for (const auto& r : sources_)
        if (r.get() == &source)
            return;
    sources_.emplace_back(&source);
}

void AudioSystem::Unregister(const AudioSource& source) {
    EraseDeadOr(sources_, &source);
}

void AudioSystem::RegisterListener(AudioListener& listener) {
    // Removing it first moves a known listener to the end of the list, where listener() looks
    // first.
    UnregisterListener(listener);
    listeners_.emplace_back(&listener);
}

void AudioSystem::UnregisterListener(const AudioListener& listener) {
    EraseDeadOr(listeners_, &listener);
}

AudioListener* AudioSystem::listener() const {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (AudioListener* l = it->get(); l && l->isActiveAndEnabled())
            return l;
    return nullptr;
}

void AudioSystem::FrameUpdate(float /*dt*/) {
    Step(Time::unscaledDeltaTime(), Time::deltaTime());
}

void AudioSystem::OnReset() {
    // Only the registrations go: the backend itself and the heard_ switch are kept.
    sources_.clear();
    listeners_.clear();
    AudioListener::volume(1);
    AudioListener::pause(false);
    backend_->Reset();
}

void AudioSystem::SubmitVoices(AudioSource& s, const AudioSource::Heard& heard) {
    // One voice is reused for the clip and all the shots. The clip must go first, because oneShot
    // is set in the loop and never cleared.
    AudioVoice voice;
    voice.source = &s;
    voice.pitch = heard.pitch;
    voice.pan = heard.pan;
    if (s.isClipPlaying()) {
        voice.id = s.voiceId();
        voice.clip = s.clip();
        voice.time = s.time();
        voice.gain = heard.gain;
        voice.loop = s.loop();
        voice.generation = s.generation();
        backend_->Submit(voice);
    }
    for (const auto& shot : s.oneShots()) {
        voice.id = shot.id;
        voice.clip = shot.clip;
        voice.oneShot = true;
        voice.time = shot.time;
        // A shot scaled by 0.5 on a source heard at 0.6 gets 0.3; scales above 1 count as 1.
        voice.gain = heard.gain * Mathf::Clamp01(shot.volume);
        voice.loop = false;
        voice.generation = 0;
        backend_->Submit(voice);
    }
}

void AudioSystem::Step(float realDt, float gameDt) {
    AudioListener* ear = listener();
    Vector3 earPos, earVel, earRight = Vector3::right();
    if (ear) {
        const Transform& t = ear->transform();
        earPos = t.position();
        earRight = t.right();
        earVel = TrackVelocity(ear->motion(), earPos, gameDt);
    }
    bool paused = AudioListener::pause();
    float master = Mathf::Clamp01(AudioListener::volume());

    backend_->BeginFrame();
    // Whether the list holds a source that is gone (or one this frame destroys): only then is
    // it swept after the walk.
    bool gone = false;
    // Indexing, not iterators: a destroyed source may unregister while we walk.
    for (size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i].get();
        if (!s) {
            gone = true;
            continue;
        }
        if (!s->isActiveAndEnabled())
            continue;
        Vector3 pos = s->transform().position();
        // Tracked for silent sources too, so a sound that starts on a moving object has a true
        // velocity in its first frame.
        Vector3 vel = TrackVelocity(s->motion(), pos, gameDt);
        if (!s->isPlaying()) {
            s->heardState() = {0, s->pitch(), 0};
            continue;
        }

        float blend = Mathf::Clamp01(s->spatialBlend());
        float doppler = 1;
        if (ear)
            doppler =
                audio::DopplerFactor(pos, vel, earPos, earVel, s->dopplerLevel(), speedOfSound);
        AudioSource::Heard& heard = s->heardState();
        // The shift counts only as far as the source is 3D: a factor of 1.2 at blend 0.5 gives 1.1
        // times the pitch.
        heard.pitch = s->pitch() * Mathf::LerpUnclamped(1, doppler, blend);
        if (heard_) {
            float spatialGain = 1, pan = 0;
            if (ear) {
                float dist = Vector3::Distance(pos, earPos);
                spatialGain =
                    audio::RolloffGain(s->rolloffMode(), dist, s->minDistance(), s->maxDistance());
                pan = dist > 1e-4f ? audio::Pan(pos, earPos, earRight) : 0.0f;
            }
            // Volume 0.8, distance gain 0.5, blend 1 and master 0.5 give 0.2. While muted or
            // paused the voice is still submitted, at gain 0.
            heard.gain = ear && !s->mute() && !paused
                             ? Mathf::Clamp01(s->volume()) *
                                   Mathf::LerpUnclamped(1, spatialGain, blend) * master
                             : 0.0f;
            heard.pan = pan * blend;
            SubmitVoices(*s, heard);
        } else {
            heard.gain = heard.pan = 0;
        }

        // Comes after submitting, so voices carry the position at the frame's start. A 0.02 s
        // frame at pitch 1.5 moves 0.03 s of clip.
        if (!paused)
            s->AdvancePlayback(realDt * heard.pitch);
        // The destroyRequested test keeps a second request from being made for the same object.
        if (s->destroysObjectWhenDone() && !s->isPlaying() &&
            !s->gameObject().state().destroyRequested) {
            Destroy(&s->gameObject());
            gone = true;
        }
    }
    backend_->EndFrame(realDt);
    // Erasing during the walk would shift the indices and skip sources.
    if (gone)
        EraseDeadOr<AudioSource>(sources_, nullptr);
}

}  // namespace engine
