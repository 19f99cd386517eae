#pragma once
// Materials are shared assets: every renderer that uses one shows a change made through any
// holder (painting a car's body material in the garage is what the race car shows).

#include <map>
#include <memory>
#include <string>

#include "platform/math/Vector.h"

namespace engine {

class Texture;

class Material {
  public:
    explicit Material(std::string name = "Material", Color diffuse = Color::white());

    const std::string& name() const { return name_; }
    // Named colour properties; "_DiffuseColor" is the main colour (also color()).
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color value);
    bool HasProperty(const std::string& property) const;
    Color color() const { return GetColor("_DiffuseColor"); }
    void color(Color c) { SetColor("_DiffuseColor", c); }

    // Light the surface emits by itself (lamps, beacons); black for none.
    Color emission() const { return GetColor("_EmissionColor"); }
    void emission(Color c) { SetColor("_EmissionColor", c); }

    std::shared_ptr<Texture> mainTexture() const { return mainTexture_; }
    void mainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }

    // Bumped on every change so renderers can cache uploads.
    unsigned version() const { return version_; }

  private:
    std::string name_;
    std::map<std::string, Color> colors_;
    std::shared_ptr<Texture> mainTexture_;
    unsigned version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
