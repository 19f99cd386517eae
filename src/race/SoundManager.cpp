/*
 * Plays music on one looping source, interface sounds on a second, and positioned effects on a
 * small ring of voices. Start creates all of these and registers them with the settings manager if
 * there is one. Sounds are resolved through Load, which keeps a cache by name. The mute flag is
 * checked when a sound is about to start, so setting it stops the music but lets effects already
 * playing run out.
 */
#include "race/SoundManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "savedstate/SetManager.h"

engine::Ref<SoundManager> SoundManager::Instance;

namespace {
constexpr std::string_view kBadPath = "路径存在错误";
}

void SoundManager::Start() {
    Instance = this;
    musicAudioCSource = gameObject().AddComponent<engine::AudioSource>();
    musicAudioCSource->loop(true);
    musicAudioCSource->playOnAwake(false);
    btnAudioSource = gameObject().AddComponent<engine::AudioSource>();
    btnAudioSource->loop(false);
    btnAudioSource->playOnAwake(false);
    btnAudioSource->volume(1.0f);
    if (SetManager::Instance) {
        SetManager::Instance->AddAudio(btnAudioSource);
        SetManager::Instance->AddAudio(musicAudioCSource);
        mute = SetManager::Instance->set.mute;
    }
    for (int i = 0; i < kEffectVoices; ++i) {
        engine::GameObject* voice = engine::GameObject::Create("EffectVoice", &transform());
        auto* src = voice->AddComponent<engine::AudioSource>();
        src->loop(false);
        src->playOnAwake(false);
        src->spatialBlend(1.0f);
        voices_.push_back(src);
        if (SetManager::Instance)
            SetManager::Instance->AddAudio(src);
    }
    if (mute)
        StopBGM();
    // Even when muted this sets the track without playing it, so a later PlayBGM() has a clip to
    // start.
    PlayBGM("BGM0");
}

engine::AudioClipPtr SoundManager::Load(std::string_view name) {
    // A failed lookup is cached too, as an empty pointer, so a missing name isn't loaded again.
    // The key leaves out ResDir: changing the folder later doesn't affect names already looked up.
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        std::string path = ResDir;
        path += name;
        it = clips_.emplace(std::string(name), engine::Resources::LoadClip(path)).first;
    }
    return it->second;
}

void SoundManager::PlayAudio(std::string_view name) {
    if (mute)
        return;
    auto clip = Load(name);
    if (!clip) {
        engine::Log::Error(kBadPath);
        return;
    }
    if (!btnAudioSource)
        return;
    btnAudioSource->clip(std::move(clip));
    btnAudioSource->Play();
}

void SoundManager::PlayAudio(std::string_view name, engine::Vector3 pos) {
    if (mute)
        return;
    auto clip = Load(name);
    if (!clip) {
        engine::Log::Error(kBadPath);
        return;
    }
    // No voices exist until Start has run.
    if (voices_.empty()) {
        engine::AudioSource::PlayClipAtPoint(std::move(clip), pos);
        return;
    }
    // Voices are taken in turn without checking whether they are busy: with 8 of them, the ninth
    // sound reuses the first one's voice.
    engine::AudioSource* voice = voices_[nextVoice_];
    nextVoice_ = (nextVoice_ + 1) % voices_.size();
    voice->transform().position(pos);
    voice->clip(std::move(clip));
    voice->time(0.0f);
    voice->Play();
}

void SoundManager::PlayBGM(std::string_view name) {
    auto clip = Load(name);
    if (clip) {
        if (musicAudioCSource)
            musicAudioCSource->clip(std::move(clip));
    } else {
        // A missing track is only logged: the clip set before stays and, unless muted, is what
        // plays below.
        engine::Log::Error(kBadPath);
    }
    if (!mute && musicAudioCSource)
        musicAudioCSource->Play();
}

void SoundManager::PlayBGM() {
    if (!musicAudioCSource || !musicAudioCSource->clip())
        return;
    if (mute)
        musicAudioCSource->Stop();
    else
        musicAudioCSource->Play();
}

void SoundManager::StopBGM() {
    if (!musicAudioCSource)
        return;
    // With the clip gone, PlayBGM() returns early until PlayBGM with a name sets one again.
    musicAudioCSource->clip(nullptr);
    musicAudioCSource->Stop();
}

bool SoundManager::isBGMPlaying() const {
    return musicAudioCSource && musicAudioCSource->isPlaying();
}

float SoundManager::BGMVolume() const {
    return musicAudioCSource ? musicAudioCSource->volume() : 0.0f;
}

void SoundManager::BGMVolume(float v) {
    if (musicAudioCSource)
        musicAudioCSource->volume(v);
}

// Unmuting starts nothing by itself, and since muting drops the clip, the music then needs PlayBGM
// with a name.
void SoundManager::Mute(bool v) {
    mute = v;
    if (v)
        StopBGM();
}
