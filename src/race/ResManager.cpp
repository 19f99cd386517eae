/*
 * Answers path lookups from a dictionary and fills it on a miss, trying the path as a template
 * first and as a sound clip only when that finds nothing.
 */
#include "race/ResManager.h"

#include "platform/core/Resources.h"

ResManager* ResManager::Instance = nullptr;

ResManager::ResManager() {
    Instance = this;
}

ResManager::~ResManager() {
    // A newer manager may have taken over the pointer, and destroying the older one must not clear
    // it.
    if (Instance == this)
        Instance = nullptr;
}

ResAsset ResManager::LoadPrefab(std::string_view prefabName) {
    if (prefabName.empty())
        return {};
    auto it = loadedPrefabDict.find(prefabName);
    if (it == loadedPrefabDict.end()) {
        PrefabToLoad entry;
        entry.PrefabName = std::string(prefabName);
        entry.Prefab.prefab = engine::Resources::LoadPrefab(entry.PrefabName);
        if (!entry.Prefab.prefab)
            entry.Prefab.clip = engine::Resources::LoadClip(entry.PrefabName);
        it = loadedPrefabDict.emplace(entry.PrefabName, std::move(entry)).first;
    }
    return it->second.Prefab;
}
