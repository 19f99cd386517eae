/*
 * Passes the entry of a Player-tagged collider on to RoadSetting::SetNextRoad; other colliders
 * leave the road as it is.
 */
#include "traffic/TriggerNextRoad.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "traffic/RoadSetting.h"
#include "traffic/Types.h"

void TriggerNextRoad::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(Tag::Player) && RoadSetting::Instance)
        RoadSetting::Instance->SetNextRoad();
}
