#pragma once
// GL textures for engine pictures, uploaded once per Texture and again when its version changes.

#include <memory>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace engine::desktop {

class TextureCache {
  public:
    // The part of a picture that shows: texture coordinates (u right, v down from the top row)
    // of the box around every pixel with any opacity, grown by a texel so bilinear samples
    // outside it read only fully transparent texels. Painting only this box draws the same.
    struct VisibleRect {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        bool empty = false;  // nothing shows at all
    };
    static VisibleRect Visible(const Texture& texture);

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL name of the picture (0 for an empty or null one). A 1x1 picture is sampled
    // without filtering (plain colour); larger ones bilinearly.
    unsigned Get(const TexturePtr& texture);
    // As Get, and where the picture shows (the whole picture for none).
    unsigned Get(const TexturePtr& texture, VisibleRect& visible);
    // Frees textures whose pictures are gone.
    void Sweep();
    void Clear();

  private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        unsigned version = 0;
        unsigned id = 0;
        VisibleRect visible;
    };
    Entry* Upload(const TexturePtr& texture);
    std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine::desktop
