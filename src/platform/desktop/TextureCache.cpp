/*
 * Keeps one GL copy of a picture per Texture address, either as a spot in the shared atlas or as a
 * texture of its own. A lookup uploads when the entry is new, its version differs or its weak
 * owner no longer matches, then returns the texture and the coordinate mapping to draw with. Atlas
 * spots are reclaimed together once the atlas is full, while separate textures are freed by the
 * sweep. Uploads and deletions need a current GL context, those of the destructor included.
 */
#include "platform/desktop/TextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace engine::desktop {

TextureCache::~TextureCache() {
    Clear();
}

TextureCache::VisibleRect TextureCache::Visible(const Texture& texture) {
    const int w = texture.width, h = texture.height;
    // Too few pixel bytes for the stated size gives the default rectangle, the whole picture, and
    // not an empty one.
    if (w <= 0 || h <= 0 || texture.pixels.size() < static_cast<size_t>(w) * h * 4)
        return {};
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = texture.pixels.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    VisibleRect r;
    if (x1 < 0) {
        r.empty = true;
        return r;
    }
    // A bilinear sample reads the two texels either side of it: one texel more on each side.
    x0 = std::max(x0 - 1, 0), y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 1, w - 1), y1 = std::min(y1 + 1, h - 1);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Example: with a width of 8 and opacity only in columns 3 and 4, the grown box is columns 2
    // to 5, so u0 is 2/8 = 0.25 and u1 is 6/8 = 0.75.
    r.u0 = x0 == 0 ? 0.0f : static_cast<float>(x0) / fw;
    r.v0 = y0 == 0 ? 0.0f : static_cast<float>(y0) / fh;
    r.u1 = x1 == w - 1 ? 1.0f : static_cast<float>(x1 + 1) / fw;
    r.v1 = y1 == h - 1 ? 1.0f : static_cast<float>(y1 + 1) / fh;
    return r;
}

TextureCache::Placed TextureCache::Get(const TexturePtr& texture) {
    const Entry* e = Upload(texture);
    Placed p;
    if (!e)
        return p;
    // The span points into the entry's own vector, so it holds only until that entry is uploaded
    // again or erased.
    p.parts = e->parts;
    if (!e->spot.placed) {
        p.id = e->id;
        return p;
    }
    constexpr float kSide = PictureAtlas::kSize;
    p.id = atlas_.id();
    p.offset = {static_cast<float>(e->spot.x) / kSide, static_cast<float>(e->spot.y) / kSide};
    p.scale = {static_cast<float>(e->width) / kSide, static_cast<float>(e->height) / kSide};
    return p;
}

TextureCache::Entry* TextureCache::Upload(const TexturePtr& texture) {
    if (!texture || texture->empty() ||
        texture->pixels.size() < static_cast<size_t>(texture->width) * texture->height * 4)
        return nullptr;
    Entry* e = &entries_[texture.get()];
    // The key is a bare address that a new Texture may reuse after the old one dies; comparing the
    // weak owner catches that even if the versions agree.
    if ((e->id || e->spot.placed) && e->owner.lock() == texture && e->version == texture->version)
        return e;
    const bool sameSize = e->width == texture->width && e->height == texture->height;
    // A changed picture of the same size overwrites its own spot; otherwise the old spot is given
    // up and a new one sought.
    if (!(e->spot.placed && sameSize && PictureAtlas::Takes(*texture))) {
        e->spot = {};
        if (PictureAtlas::Takes(*texture))
            PlaceInAtlas(texture.get(), *texture);
        e = &entries_[texture.get()];  // placing may have dropped other entries
    }
    e->width = texture->width, e->height = texture->height;
    if (e->spot.placed) {
        if (e->id) {
            glDeleteTextures(1, &e->id);
            e->id = 0;
        }
        atlas_.Upload(e->spot, *texture);
    } else {
        UploadOwn(*e, *texture);
    }
    e->owner = texture;
    e->version = texture->version;
    e->parts = PaintedParts(*texture);
    return e;
}

void TextureCache::PlaceInAtlas(const Texture* key, const Texture& texture) {
    ShelfPacker::Spot spot = atlas_.Place(texture.width, texture.height);
    if (!spot.placed) {
        // Full: when pictures placed there are gone, every picture is placed anew (the living
        // ones upload again on their next use); otherwise this one keeps a texture of its own.
        bool dead = false;
        for (const auto& [k, other] : entries_)
            dead |= other.spot.placed && other.owner.expired();
        if (!dead)
            return;
        // Placed entries hold no texture of their own, so erasing them leaks nothing. The key's
        // entry is kept, as it may still own an id that Upload has to delete.
        for (auto it = entries_.begin(); it != entries_.end();)
            it = it->second.spot.placed && it->first != key ? entries_.erase(it) : std::next(it);
        atlas_.Reset();
        spot = atlas_.Place(texture.width, texture.height);
    }
    entries_[key].spot = spot;
}

void TextureCache::UploadOwn(Entry& e, const Texture& texture) {
    e.spot = {};
    if (!e.id)
        glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels.data());
    // No mipmaps are uploaded, and GL's default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TextureCache::Sweep() {
    // Places in the atlas stay taken until it fills up (see PlaceInAtlas).
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired() && !it->second.spot.placed) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.id)
            glDeleteTextures(1, &e.id);
    entries_.clear();
    atlas_.Destroy();
}

}  // namespace engine::desktop
