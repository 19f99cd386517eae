/*
 * Stores colours by name; each SetColor bumps the version, even when the value is unchanged.
 */
#include "platform/render/Material.h"

namespace engine {

Material::Material(std::string name, Color diffuse) : name_(std::move(name)) {
    colors_["_DiffuseColor"] = diffuse;
    colors_["_EmissionColor"] = Color::black();
}

Color Material::GetColor(const std::string& property) const {
    // An unset name reads as black without being added, so HasProperty stays false for it.
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::black() : it->second;
}

void Material::SetColor(const std::string& property, Color value) {
    colors_[property] = value;
    ++version_;
}

bool Material::HasProperty(const std::string& property) const {
    return colors_.count(property) != 0;
}

}  // namespace engine
