/*
 * Switches one effect instance on and off as colliders enter and leave, with Touches filtering
 * both events. Start creates it hidden; without a prefab go stays null and both callbacks do
 * nothing.
 */
#include "traffic/TriggerStar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "traffic/Types.h"

bool TriggerStar::Touches(const engine::GameObject& other) {
    return other.CompareTag(Tag::AI) || other.CompareTag(Tag::Wall) ||
           other.CompareTag(Tag::Police);
}

void TriggerStar::Start() {
    if (!prefab)
        return;
    go = prefab->Instantiate(&transform());
    go->SetActive(false);
}

void TriggerStar::OnTriggerEnter(engine::Collider& other) {
    if (!go || !Touches(other.gameObject()))
        return;
    // An effect that is already showing is not moved by a further contact.
    if (!go->activeSelf()) {
        go->SetActive(true);
        go->transform().position(transform().position());
    }
}

void TriggerStar::OnTriggerExit(engine::Collider& other) {
    if (go && Touches(other.gameObject()))
        go->SetActive(false);
}
