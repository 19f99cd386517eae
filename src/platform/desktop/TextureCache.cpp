#include "platform/desktop/TextureCache.h"

#include <epoxy/gl.h>

namespace engine::desktop {

TextureCache::~TextureCache() {
    Clear();
}

unsigned TextureCache::Get(const TexturePtr& texture) {
    if (!texture || texture->empty() ||
        texture->pixels.size() < static_cast<size_t>(texture->width) * texture->height * 4)
        return 0;
    Entry& e = entries_[texture.get()];
    if (e.id && e.owner.lock() == texture && e.version == texture->version)
        return e.id;
    if (!e.id)
        glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels.data());
    const GLint filter = texture->width == 1 && texture->height == 1 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.owner = texture;
    e.version = texture->version;
    return e.id;
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Clear() {
    for (auto& [key, e] : entries_)
        glDeleteTextures(1, &e.id);
    entries_.clear();
}

}  // namespace engine::desktop
