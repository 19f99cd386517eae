#pragma once
// A process-wide cache in front of the engine's resource loader. A path is looked up once; a
// path that names nothing is remembered as nothing and never retried.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/Audio.h"
#include "platform/core/Prefab.h"

// What a resource path names: a template, a sound clip, or nothing.
struct ResAsset {
    engine::PrefabPtr prefab;
    engine::AudioClipPtr clip;
    explicit operator bool() const { return prefab || clip; }
};

struct PrefabToLoad {
    ResAsset Prefab;
    std::string PrefabName;
};

class ResManager {
  public:
    static ResManager* Instance;

    ResManager();
    ~ResManager();
    ResManager(const ResManager&) = delete;
    ResManager& operator=(const ResManager&) = delete;

    // The asset at `prefabName`, or an empty asset for an empty name or a path with no asset.
    ResAsset LoadPrefab(std::string_view prefabName);

    std::map<std::string, PrefabToLoad, std::less<>> loadedPrefabDict;
};
