#pragma once
// Lookups the cross-promotion panels share: children by path below an object, and wiring every
// button below a panel to one click handler that receives the button object's name.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UI.h"

namespace QorinSDK::SelfAds::PanelTools {

template <class T>
T* Find(const engine::Component& owner, std::string_view path) {
    engine::Transform* t = owner.transform().Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

inline engine::GameObject* FindObject(const engine::Component& owner, std::string_view path) {
    engine::Transform* t = owner.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Every button below `owner` (inactive ones too) calls `click(name)` when clicked.
void WireButtons(const engine::Component& owner, std::function<void(const std::string&)> click);

inline void SetActive(engine::Component* c, bool on) {
    if (c)
        c->gameObject().SetActive(on);
}

}  // namespace QorinSDK::SelfAds::PanelTools
