#pragma once
// Lookups the cross-promotion panels share: children by path below an object, and wiring every
// button below a panel to one click handler that receives the button object's name.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "kit/selfads/SelfAd.h"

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

// The games for a panel's two large slots: two picks, the second one drawn again (up to 32
// times) while it is the first slot's game, so a catalogue of several games does not show the
// same game side by side.
template <class Pick>
std::pair<SelfAdPtr, SelfAdPtr> PickTwo(const Pick& pick) {
    SelfAdPtr a = pick ? pick() : nullptr;
    SelfAdPtr b = pick ? pick() : nullptr;
    for (int tries = 0; tries < 32 && a && b && b->Pacakge() == a->Pacakge(); ++tries)
        b = pick();
    return {a, b};
}

inline void SetActive(engine::Component* c, bool on) {
    if (c)
        c->gameObject().SetActive(on);
}

}  // namespace QorinSDK::SelfAds::PanelTools
