#pragma once
// GetPanel: finds a named child directly under a canvas and gives it a new panel component.

#include "kit/selfads/SelfAdsMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace QorinSDK::SelfAds {

template <class T>
T* SelfAdsMgr::GetPanel(engine::GameObject* canvas, const std::string& panelName) {
    engine::Transform* child = canvas ? canvas->transform().Find(panelName) : nullptr;
    if (!child) {
        engine::Log::Error("SelfAds: No " + panelName + " In SelfAdsCanvas");
        return nullptr;
    }
    return child->gameObject().AddComponent<T>();
}

}  // namespace QorinSDK::SelfAds
