#pragma once
// The eleven car models of the catalogue, as templates. Each model is a root object named
// after the car with its paint holder (PlayShare) and its parts; the body material is shared by
// the template and every car made from it, so painting it in the garage shows in the race.

#include <array>
#include <string>
#include <vector>

#include "content/CarBodies.h"
#include "platform/core/Prefab.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"

namespace content {

// What distinguishes one model from another.
struct CarModelRecipe {
    int id = 0;
    std::string name;
    engine::Color paint;        // the body colour as bought
    engine::Vector3 bodySize;  // width, height, length of the car's solid box
    CarBodyRecipe look;        // its shape (the motorbike builds its own)
};

inline constexpr int kCarModelCount = 11;
const std::array<CarModelRecipe, kCarModelCount>& CarModelRecipes();

// What the garage calls model `id`: its name and its class (empty for an unknown id).
struct CarTitle {
    const char* name;
    const char* carClass;
};
CarTitle CarTitleOf(int id);

// Assembles every part of a model under `root`. New parts (mounts, wheels, lights) are added
// here, once for every model, reading what differs from the recipe.
void BuildCarModel(const CarModelRecipe& recipe, const engine::MaterialPtr& bodyMaterial,
                   engine::GameObject& root);

// The templates in catalogue order; made once per process (their materials with them).
const std::vector<engine::PrefabPtr>& CarModels();

// Resource path of model `id` ("Cars/Car" + id), and their registration with the resources.
std::string CarModelPath(int id);
void RegisterCarModels();

}  // namespace content
