#pragma once
// The engine sound of a car model: a looping clip whose pitch follows the vehicle's engine
// revolutions, plus an extra pitch the vehicle pushes while accelerating.

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"

class LineCarControl;

class LineCarAudio : public engine::Component {
  public:
    engine::AudioClipPtr m_AudioClip;
    float pitchMultiplier = 1.0f;
    float pitchMin = 1.0f;
    float pitchMax = 2.0f;
    float highPitchMultiplier = 0.25f;
    float maxRolloffDistance = 500.0f;
    engine::AudioSource* source = nullptr;
    LineCarControl* lineCarControl = nullptr;
    float pitch = 0.0f;
    float p = 0.0f;

    void Awake() override;
    void Update() override;

    void SetUpEngineAudioSource(engine::AudioClipPtr clip);
    // The source pitch for the given revolutions (0..1), with the current extra pitch `p`.
    float PitchFor(float revs);
};
