/*
 * Lends out traffic cars by moving pointers between an idle and an active list, switching each
 * car's object on or off with the move. Init has to fill the idle list before GetAICar can hand
 * out a car, and HideAICar brings it back for reuse.
 */
#include "traffic/PoolW.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "traffic/CarAI.h"

PoolW* PoolW::Instance = nullptr;

void PoolW::Awake() {
    Instance = this;
}

void PoolW::OnDestroy() {
    // A newer pool may have taken over Instance already; its pointer must survive this one's
    // destruction.
    if (Instance == this)
        Instance = nullptr;
}

void PoolW::Init(const std::vector<engine::PrefabPtr>& ais) {
    caraiActive = {};
    caraiNoActive = {};
    caraiActive.reserve(ais.size() * 2);
    caraiNoActive.reserve(ais.size() * 2);
    for (const engine::PrefabPtr& prefab : ais) {
        if (!prefab)
            continue;
        for (int copy = 0; copy < 2; ++copy) {
            engine::GameObject* go = prefab->Instantiate();
            go->SetActive(false);
            if (CarAI* car = go->GetComponent<CarAI>())
                caraiNoActive.push_back(car);
        }
    }
}

CarAI* PoolW::GetAICar() {
    if (caraiNoActive.empty())
        return nullptr;
    // The upper bound is exclusive: with 3 idle cars the index is 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(caraiNoActive.size()));
    CarAI* car = caraiNoActive[static_cast<size_t>(index)];
    caraiNoActive.erase(caraiNoActive.begin() + index);
    caraiActive.push_back(car);
    car->gameObject().SetActive(true);
    return car;
}

void PoolW::HideAICar(engine::GameObject* go) {
    if (!go)
        return;
    go->SetActive(false);
    auto it = std::find_if(caraiActive.begin(), caraiActive.end(),
                           [go](CarAI* car) { return &car->gameObject() == go; });
    // An object not on the active list is still switched off, but returning a car twice cannot
    // list it as idle twice.
    if (it == caraiActive.end())
        return;
    CarAI* car = *it;
    caraiActive.erase(it);
    caraiNoActive.push_back(car);
}
