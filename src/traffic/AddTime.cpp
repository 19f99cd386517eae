/*
 * Turns trigger events from the player's colliders into the GameMgr::addTime flag and the time
 * background's colour, green while on and white while off. Enter and exit also keep a count, from
 * which OnDisable tells whether the flag may still need clearing.
 */
#include "traffic/AddTime.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "race/GameMgr.h"
#include "race/LineCarControl.h"
#include "traffic/RaceQueries.h"
#include "traffic/Types.h"

bool AddTime::Counts(engine::Collider& other) {
    const engine::Rigidbody* body = other.attachedRigidbody();
    return body && body->gameObject().CompareTag(Tag::Player);
}

void AddTime::SetFlag(bool on) {
    if (GameMgr::Instance)
        GameMgr::Instance->addTime = on;
    traffic::SetTimeBackground(on ? engine::Color(0, 1, 0, 1) : engine::Color(1, 1, 1, 1));
}

void AddTime::OnTriggerEnter(engine::Collider& other) {
    if (!Counts(other))
        return;
    ++inside_;
    SetFlag(true);
}

void AddTime::OnTriggerExit(engine::Collider& other) {
    if (!Counts(other))
        return;
    // An exit can arrive with the count already at zero, which must not go negative.
    if (inside_ > 0)
        --inside_;
    SetFlag(false);
}

void AddTime::OnDisable() {
    if (inside_ > 0)
        SetFlag(false);
    inside_ = 0;
}

void AddTime::Update() {
    GameMgr* mgr = GameMgr::Instance;
    LineCarControl* player = mgr ? mgr->lineCarControl.get() : nullptr;
    if (!player)
        return;
    // With the gate at z 100, a player at 150 gives -50 and keeps it; 151 gives -51 and removes
    // it.
    if (transform().position().z - player->transform().position().z < kBehindLimit)
        gameObject().SetActive(false);
}
