#pragma once
// GL textures for engine pictures, uploaded once per Texture and again when its version changes.
// Small pictures share one atlas texture (PictureAtlas); larger ones get their own.

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/desktop/PictureAtlas.h"
#include "platform/desktop/VisibleParts.h"
#include "platform/math/Vector.h"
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

    // Where a picture is on the GPU: the GL texture (0 for an empty or null picture), the map
    // from the picture's texture coordinates to that texture's (the atlas holds many), and the
    // rectangles of the picture to paint (PaintedParts, in the picture's coordinates).
    struct Placed {
        unsigned id = 0;
        Vector2 offset{0, 0}, scale{1, 1};
        std::span<const UvRect> parts;
        Vector2 Map(Vector2 uv) const {
            return {offset.x + uv.x * scale.x, offset.y + uv.y * scale.y};
        }
    };

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    Placed Get(const TexturePtr& texture);
    // Frees textures whose pictures are gone.
    void Sweep();
    void Clear();

  private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        unsigned version = 0;
        unsigned id = 0;  // a texture of its own; 0 in the atlas
        int width = 0, height = 0;
        ShelfPacker::Spot spot;  // its place in the atlas (placed) or none
        std::vector<UvRect> parts;
    };
    Entry* Upload(const TexturePtr& texture);
    void PlaceInAtlas(const Texture* key, const Texture& texture);
    void UploadOwn(Entry& e, const Texture& texture);
    std::unordered_map<const Texture*, Entry> entries_;
    PictureAtlas atlas_;
};

}  // namespace engine::desktop
