#pragma once
// The traffic pool of a race scene: two cars per traffic template, made once by Init and then
// recycled for the whole race. Every pooled car is in exactly one of the two lists; an idle
// car's object is inactive. Both lists are reserved for the whole pool, so taking and
// returning cars never allocates.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

class CarAI;

class PoolW : public engine::Component {
  public:
    static PoolW* Instance;

    std::vector<CarAI*> caraiActive;    // on the road, in the order they were taken
    std::vector<CarAI*> caraiNoActive;  // idle

    void Awake() override;
    void OnDestroy() override;

    // Makes two inactive instances of each template, in template order.
    void Init(const std::vector<engine::PrefabPtr>& ais);
    // Takes a random idle car onto the road (activated, left where it was). Null when no car is
    // idle; spawning then skips its turn.
    CarAI* GetAICar();
    // Deactivates `go`; an active pooled car goes back to the idle list.
    void HideAICar(engine::GameObject* go);
};
