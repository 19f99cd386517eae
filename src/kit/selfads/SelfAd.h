#pragma once
// One promoted game of the cross-promotion catalogue.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace QorinSDK::SelfAds {

class SelfAd {
  public:
    static constexpr const char* DefaultIcon = "DefaultIcon";
    static constexpr const char* DefaultImage1 = "DefaultImage1";
    static constexpr const char* DefaultImage2 = "DefaultImage2";
    static constexpr const char* ImagePath = "SelfAds/Image/";

    int Id() const { return m_Id; }
    void Id(int v) { m_Id = v; }
    const std::string& Name() const { return m_Name; }
    void Name(std::string v) { m_Name = std::move(v); }
    const std::string& Pacakge() const { return m_Pacakge; }
    void Pacakge(std::string v) { m_Pacakge = std::move(v); }
    const std::string& Icon() const { return m_Icon; }
    void Icon(std::string v) { m_Icon = std::move(v); }
    const std::string& IconURL() const { return m_IconURL; }
    void IconURL(std::string v) { m_IconURL = std::move(v); }
    const std::string& Image() const { return m_Image; }
    void Image(std::string v) { m_Image = std::move(v); }
    const std::string& ImageURL() const { return m_ImageURL; }
    void ImageURL(std::string v) { m_ImageURL = std::move(v); }
    float Weight() const { return m_Weight; }
    void Weight(float v) { m_Weight = v; }
    float WeightStart() const { return m_WeightStart; }
    void WeightStart(float v) { m_WeightStart = v; }
    float WeightEnd() const { return m_WeightEnd; }
    void WeightEnd(float v) { m_WeightEnd = v; }
    bool IsRemote() const { return m_IsRemote; }
    void IsRemote(bool v) { m_IsRemote = v; }

    bool IsInWeight(float weight) const { return m_WeightStart <= weight && weight < m_WeightEnd; }

    engine::TexturePtr GetSpriteIcon() const;
    engine::TexturePtr GetSpriteImage(const std::string& defaultImage) const;
    // Remote entries take the kept texture of their cached file in the data directory (decoded
    // once, off the main thread: until it is ready, or when it was refused, the default shows);
    // local ones the picture resource; either falls back to the default picture resource.
    static engine::TexturePtr GetSprite(bool isRemote, const std::string& fileName,
                                        const std::string& defaultFileName);
    static engine::TexturePtr GetSprite(const std::vector<std::uint8_t>& bytes);

    // A name that may become a file in the data directory: a plain picture file name (letters,
    // digits, '.', '-', '_', ending in .png, .jpg or .jpeg), never a path or a kit file.
    static bool IsPlainPictureFileName(const std::string& name);

  private:
    int m_Id = 0;
    std::string m_Name, m_Pacakge, m_Icon, m_IconURL, m_Image, m_ImageURL;
    float m_Weight = 0, m_WeightStart = 0, m_WeightEnd = 0;
    bool m_IsRemote = false;
};

using SelfAdPtr = std::shared_ptr<SelfAd>;

}  // namespace QorinSDK::SelfAds
