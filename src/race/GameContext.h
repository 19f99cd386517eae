#pragma once
// The bootstrap present in every scene. When its object is created it keeps the screen awake,
// takes over as the scene's bootstrap (a second one in the same scene removes itself), records
// the package identifier and creates the process-wide managers that do not exist yet. It also
// provides the scene's car models and traffic templates.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"

class GameContext : public engine::Component {
  public:
    // The bootstrap of the current scene; reads null once its object is gone.
    static engine::Ref<GameContext> gameContext;

    // The car models in catalogue order (entry id is car id; each carries a PlayShare).
    std::vector<engine::PrefabPtr> prefabs;
    // The traffic-car templates of this scene.
    std::vector<engine::PrefabPtr> ais;

    // The game's package identifier, from the shipped settings ("packageIdentifier").
    static std::string packageIdentifier;
    // Installs the game interface that receives rewarded-ad results; set by the code that
    // provides it, called by every bootstrap that takes over.
    static std::function<void()> installGameInterface;

    void Awake() override;

    // Creates, in the bootstrap's order, each process-wide manager that does not exist yet.
    // Tools that race without passing through the menu scene call it before the race scene.
    static void CreateManagers(int carModels);
};
