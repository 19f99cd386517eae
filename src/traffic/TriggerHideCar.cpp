/*
 * Sorts what enters by tag: an AI car goes back through PoolW, while a time gate is just
 * deactivated and stays reusable.
 */
#include "traffic/TriggerHideCar.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "traffic/PoolW.h"
#include "traffic/Types.h"

void TriggerHideCar::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (go.CompareTag(Tag::AI) && PoolW::Instance)
        PoolW::Instance->HideAICar(&go);
    if (go.CompareTag(Tag::AddTime))
        go.SetActive(false);
}
