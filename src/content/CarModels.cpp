#include "content/CarModels.h"

#include "content/CarModelParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Renderer.h"
#include "race/PlayShare.h"

namespace content {

const std::array<CarModelRecipe, kCarModelCount>& CarModelRecipes() {
    using engine::Color;
    static const std::array<CarModelRecipe, kCarModelCount> recipes = {{
        {0, "Car0", Color{0.85f, 0.1f, 0.1f, 1}, {1.8f, 0.6f, 4.2f}, {1.5f, 0.5f, 2.0f}, -0.3f},
        {1, "Car1", Color{0.1f, 0.35f, 0.85f, 1}, {1.8f, 0.65f, 4.3f}, {1.55f, 0.5f, 2.1f}, -0.2f},
        {2, "Car2", Color{0.95f, 0.75f, 0.1f, 1}, {1.85f, 0.6f, 4.4f}, {1.5f, 0.45f, 1.9f}, -0.4f},
        {3, "Car3", Color{0.1f, 0.7f, 0.3f, 1}, {1.9f, 0.55f, 4.5f}, {1.5f, 0.45f, 1.8f}, -0.5f},
        {4, "Car4", Color{0.95f, 0.95f, 0.95f, 1}, {1.9f, 0.6f, 4.6f}, {1.6f, 0.5f, 2.2f}, -0.3f},
        {5, "Car5", Color{0.12f, 0.12f, 0.12f, 1}, {1.95f, 0.5f, 4.6f}, {1.5f, 0.4f, 1.7f}, -0.6f},
        {6, "Car6", Color{0.95f, 0.45f, 0.05f, 1}, {1.95f, 0.5f, 4.5f}, {1.45f, 0.4f, 1.6f}, -0.7f},
        {7, "Car7", Color{0.55f, 0.15f, 0.75f, 1}, {2.0f, 0.5f, 4.7f}, {1.5f, 0.4f, 1.8f}, -0.5f},
        {8, "Car8", Color{0.6f, 0.62f, 0.65f, 1}, {2.0f, 0.45f, 4.7f}, {1.45f, 0.38f, 1.6f}, -0.8f},
        {9, "Car9", Color{0.05f, 0.7f, 0.8f, 1}, {2.05f, 0.45f, 4.8f}, {1.4f, 0.36f, 1.5f}, -0.9f},
        {10, "Car10", Color{0.9f, 0.2f, 0.55f, 1}, {2.1f, 0.42f, 4.9f}, {1.4f, 0.35f, 1.5f}, -1.0f},
    }};
    return recipes;
}

void BuildCarModel(const CarModelRecipe& recipe, const engine::MaterialPtr& bodyMaterial,
                   engine::GameObject& root) {
    root.AddComponent<PlayShare>()->bodyMaterial = bodyMaterial;
    // Body, cabin, lights, wheels, mounts and the race components.
    BuildRaceCarParts(
        CarShape{recipe.id, recipe.bodySize, recipe.cabinSize, recipe.cabinOffsetZ, bodyMaterial},
        root);
}

CarTitle CarTitleOf(int id) {
    static const std::array<CarTitle, kCarModelCount> titles = {{{"EMBER HATCH", "HATCHBACK"},
                                                                 {"BLUE COMET", "SALOON"},
                                                                 {"SUNBURST", "ROADSTER"},
                                                                 {"VIPER", "SPORTS CAR"},
                                                                 {"GLACIER GT", "GRAND TOURER"},
                                                                 {"NIGHTSHADE", "SPORTS CAR"},
                                                                 {"TANGERINE R", "RALLY CAR"},
                                                                 {"VIOLET FURY", "MUSCLE CAR"},
                                                                 {"SILVER ARROW", "SUPERCAR"},
                                                                 {"AQUA BLADE", "HYPERCAR"},
                                                                 {"NEON RIDER", "MOTORBIKE"}}};
    if (id < 0 || id >= kCarModelCount)
        return {"", ""};
    return titles[static_cast<size_t>(id)];
}

const std::vector<engine::PrefabPtr>& CarModels() {
    static const std::vector<engine::PrefabPtr> models = [] {
        std::vector<engine::PrefabPtr> out;
        for (const CarModelRecipe& recipe : CarModelRecipes()) {
            auto body = std::make_shared<engine::Material>(recipe.name + "Body", recipe.paint);
            out.push_back(std::make_shared<const engine::Prefab>(
                recipe.name,
                [recipe, body](engine::GameObject& root) { BuildCarModel(recipe, body, root); }));
        }
        return out;
    }();
    return models;
}

std::string CarModelPath(int id) {
    return "Cars/Car" + std::to_string(id);
}

void RegisterCarModels() {
    const auto& models = CarModels();
    for (size_t id = 0; id < models.size(); ++id)
        engine::Resources::RegisterPrefab(CarModelPath(static_cast<int>(id)), models[id]);
}

}  // namespace content
