/*
 * Adds a fixed reward to GameMgr's totals when an AI-tagged car leaves the volume, then refreshes
 * the score and plays the clip set in Start.
 */
#include "traffic/TriggerScore.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "race/GameMgr.h"
#include "traffic/Types.h"

void TriggerScore::Start() {
    audioSource = GetComponent<engine::AudioSource>();
    if (GameMgr::Instance)
        GameMgr::Instance->triggerScoreCar = &gameObject();
    if (audioSource)
        audioSource->clip(engine::Resources::LoadClip("Audio/CC"));
}

void TriggerScore::OnTriggerExit(engine::Collider& other) {
    GameMgr* mgr = GameMgr::Instance;
    if (!mgr || !other.gameObject().CompareTag(Tag::AI))
        return;
    // Exactly 80 is fast enough, 79.9 is not; once the run is over nothing more is paid.
    if (mgr->currentSpeed < kNearMissSpeedKmh || mgr->over)
        return;
    mgr->score += kScore;
    mgr->coins += kCoins;
    mgr->miss += 1;
    mgr->UpdateScore();
    if (audioSource)
        audioSource->Play();
}
