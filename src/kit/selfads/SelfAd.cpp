/*
 * Finds the texture to display for one promoted game. Remote entries go through the shared picture
 * cache under their data directory path, local ones through the bundled resources, and both end at
 * a default resource when nothing was found. The file name check is shared with the downloader in
 * SelfAdsMgr, so a name refused there is refused here as well.
 */
#include "kit/selfads/SelfAd.h"

#include <algorithm>
#include <cctype>

#include "kit/tools/PictureCache.h"
#include "kit/tools/SdkTools.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/services/ImageCodec.h"

namespace QorinSDK::SelfAds {

bool SelfAd::IsPlainPictureFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.')
        return false;
    // Path separators fail this test, so a name can't lead into another directory. The unsigned
    // char matters because isalnum is undefined for negative values.
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == '_'))
            return false;
    if (name.find("..") != std::string::npos)
        return false;
    // Only this copy is lowered: "Icon.PNG" passes, while the caller keeps the original spelling.
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.ends_with(".png") || lower.ends_with(".jpg") || lower.ends_with(".jpeg");
}

engine::TexturePtr SelfAd::GetSpriteIcon() const {
    return GetSprite(m_IsRemote, m_Icon, DefaultIcon);
}

engine::TexturePtr SelfAd::GetSpriteImage(const std::string& defaultImage) const {
    return GetSprite(m_IsRemote, m_Image, defaultImage);
}

engine::TexturePtr SelfAd::GetSprite(bool isRemote, const std::string& fileName,
                                     const std::string& defaultFileName) {
    engine::TexturePtr picture;
    if (isRemote) {
        // Decoded once off the main thread and kept; the default shows until it is ready.
        if (IsPlainPictureFileName(fileName))
            picture = Tools::PictureCache::Instance().Get(Tools::SdkTools::PathForFile(fileName));
    } else if (!fileName.empty()) {
        picture = engine::Resources::LoadTexture(std::string(ImagePath) + fileName);
    }
    // Also reached by a remote entry with a refused name, since picture is still null then. The
    // default's own result is returned unchecked.
    if (!picture)
        picture = engine::Resources::LoadTexture(std::string(ImagePath) + defaultFileName);
    return picture;
}

engine::TexturePtr SelfAd::GetSprite(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto texture = engine::ImageCodec::Decode(bytes, &error);
    // A failed decode is logged and comes back as null; this overload has no default picture.
    if (!texture)
        engine::Log::Error(error);
    return texture;
}

}  // namespace QorinSDK::SelfAds
