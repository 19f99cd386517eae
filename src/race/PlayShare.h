#pragma once
// The paint holder of a car model: the body material shared by the model's template and every
// car made from it. Its "_DiffuseColor" is the car's paint before the player ever paints it.

#include "platform/core/Component.h"
#include "platform/render/Material.h"

class PlayShare : public engine::Component {
  public:
    engine::MaterialPtr bodyMaterial;
};
