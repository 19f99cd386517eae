#pragma once
// GL textures for engine pictures, uploaded once per Texture and again when its version changes.

#include <memory>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace engine::desktop {

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL name of the picture (0 for an empty or null one). A 1x1 picture is sampled
    // without filtering (plain colour); larger ones bilinearly.
    unsigned Get(const TexturePtr& texture);
    // Frees textures whose pictures are gone.
    void Sweep();
    void Clear();

  private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        unsigned version = 0;
        unsigned id = 0;
    };
    std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine::desktop
