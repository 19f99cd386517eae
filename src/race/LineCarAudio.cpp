/*
 * Sets up the looping engine source on Awake and then retunes its pitch each frame from the car's
 * Revs. The car pushes p and may run the set-up again once its source is enabled.
 */
#include "race/LineCarAudio.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "race/LineCarControl.h"
#include "savedstate/PrefsStore.h"

void LineCarAudio::Awake() {
    lineCarControl = GetComponent<LineCarControl>();
    SetUpEngineAudioSource(m_AudioClip);
}

void LineCarAudio::SetUpEngineAudioSource(engine::AudioClipPtr clip) {
    if (!source)
        return;
    source->clip(clip);
    source->volume(1.0f);
    source->loop(true);
    // A random start point keeps several cars from playing in phase.
    source->time(clip ? engine::Random::Range(0.0f, clip->length()) : 0.0f);
    source->Play();
    source->minDistance(5.0f);
    source->maxDistance(maxRolloffDistance);
    source->dopplerLevel(0.0f);
    source->mute(PrefsStore::GetBool("Mute"));
}

float LineCarAudio::PitchFor(float revs) {
    // The cap holds the top at pitchMax. With the default settings, revs of 0.5 give a pitch of
    // 1.5 and a source pitch of 0.375 plus p.
    pitch = std::min(pitchMax, LineCarControl::ULerp(pitchMin, pitchMax, revs));
    return p + highPitchMultiplier * (pitch * pitchMultiplier);
}

void LineCarAudio::Update() {
    if (!source || !lineCarControl)
        return;
    source->pitch(PitchFor(lineCarControl->Revs));
}
