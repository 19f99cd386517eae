#include "content/CarModels.h"

#include "content/CarModelParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Renderer.h"
#include "race/PlayShare.h"

namespace content {

namespace {

// A body of the model's length and width with the given profile.
CarBodyRecipe Look(engine::Vector3 size, float tail, float deck, float belt, float nose, float roof,
                   float rearScreenFoot, float roofRear, float roofFront, float screenFoot,
                   float tumblehome, unsigned extras) {
    CarBodyRecipe r;
    r.length = size.z;
    r.width = size.x;
    r.tail = tail;
    r.deck = deck;
    r.belt = belt;
    r.nose = nose;
    r.roof = roof;
    r.rearScreenFoot = rearScreenFoot;
    r.roofRear = roofRear;
    r.roofFront = roofFront;
    r.screenFoot = screenFoot;
    r.tumblehome = tumblehome;
    r.extras = extras;
    return r;
}

CarModelRecipe Model(int id, engine::Color paint, engine::Vector3 size, CarBodyRecipe look) {
    return {id, "Car" + std::to_string(id), paint, size, look};
}

std::array<CarModelRecipe, kCarModelCount> MakeRecipes() {
    using engine::Color;
    using engine::Vector3;
    // Sizes are the solid boxes the race collides; the looks give each its silhouette.
    const Vector3 s0{1.8f, 0.6f, 4.2f}, s1{1.8f, 0.65f, 4.3f}, s2{1.85f, 0.6f, 4.4f},
        s3{1.9f, 0.55f, 4.5f}, s4{1.9f, 0.6f, 4.6f}, s5{1.95f, 0.5f, 4.6f}, s6{1.95f, 0.5f, 4.5f},
        s7{2.0f, 0.5f, 4.7f}, s8{2.0f, 0.45f, 4.7f}, s9{2.05f, 0.45f, 4.8f}, s10{2.1f, 0.42f, 4.9f};
    std::array<CarModelRecipe, kCarModelCount> r = {{
        // A tall hatchback: short nose, the roof running to the tail, a roof spoiler.
        Model(0, Color{0.85f, 0.1f, 0.1f, 1}, s0,
              Look(s0, 0.95f, 1.0f, 0.95f, 0.72f, 1.5f, -0.46f, -0.4f, 0.06f, 0.24f, 0.88f,
                   kSpoiler | kFourDoors)),
        // A three-box saloon: boot, four-door cabin, hood.
        Model(1, Color{0.1f, 0.35f, 0.85f, 1}, s1,
              Look(s1, 0.88f, 0.92f, 0.94f, 0.7f, 1.43f, -0.3f, -0.17f, 0.05f, 0.2f, 0.88f,
                   kFourDoors)),
        // An open roadster: a low screen, two seats and roll hoops.
        Model(2, Color{0.95f, 0.75f, 0.1f, 1}, s2,
              Look(s2, 0.82f, 0.84f, 0.86f, 0.64f, 1.16f, -0.25f, 0.0f, 0.07f, 0.15f, 0.9f,
                   kOpenTop)),
        // A fastback sports car with racing stripes.
        Model(3, Color{0.1f, 0.7f, 0.3f, 1}, s3,
              Look(s3, 0.8f, 0.82f, 0.84f, 0.6f, 1.24f, -0.38f, -0.15f, 0.03f, 0.18f, 0.8f,
                   kSpoiler | kStripes)),
        // A grand tourer: a long hood, the cabin set back, a black roof.
        Model(4, Color{0.95f, 0.95f, 0.95f, 1}, s4,
              Look(s4, 0.86f, 0.88f, 0.9f, 0.66f, 1.3f, -0.37f, -0.23f, -0.05f, 0.1f, 0.82f,
                   kBlackRoof)),
        // A wedge with a rear wing and side intakes.
        Model(5, Color{0.12f, 0.12f, 0.12f, 1}, s5,
              Look(s5, 0.9f, 0.88f, 0.8f, 0.52f, 1.18f, -0.3f, -0.14f, 0.04f, 0.2f, 0.8f,
                   kWing | kSideIntakes)),
        // A raised rally hatch: wing, roof scoop and a pod of lamps on the nose.
        Model(6, Color{0.95f, 0.45f, 0.05f, 1}, s6,
              Look(s6, 0.98f, 1.02f, 0.98f, 0.76f, 1.47f, -0.43f, -0.36f, 0.05f, 0.21f, 0.86f,
                   kWing | kRoofScoop | kLightPod)),
        // A muscle car: square shoulders, a hood scoop, stripes and a ducktail.
        Model(7, Color{0.55f, 0.15f, 0.75f, 1}, s7,
              Look(s7, 0.92f, 0.94f, 0.95f, 0.84f, 1.36f, -0.27f, -0.15f, 0.0f, 0.1f, 0.86f,
                   kHoodScoop | kStripes | kSpoiler)),
        // A mid-engined supercar: the cabin forward over a long engine deck.
        Model(8, Color{0.6f, 0.62f, 0.65f, 1}, s8,
              Look(s8, 0.88f, 0.86f, 0.8f, 0.5f, 1.13f, -0.3f, -0.06f, 0.12f, 0.32f, 0.78f,
                   kSideIntakes | kSpoiler)),
        // A hypercar: lowest of all, fins and a wing.
        Model(9, Color{0.05f, 0.7f, 0.8f, 1}, s9,
              Look(s9, 0.86f, 0.84f, 0.76f, 0.46f, 1.08f, -0.26f, -0.03f, 0.14f, 0.33f, 0.74f,
                   kWing | kFins | kSideIntakes)),
        // The motorbike builds its own body.
        Model(10, Color{0.9f, 0.2f, 0.55f, 1}, s10, CarBodyRecipe{}),
    }};
    r[2].look.bevel = 0.1f;
    r[6].look.clearance = 0.36f;
    r[6].look.wheelRadius = 0.35f;
    r[7].look.bevel = 0.05f;
    for (int id : {8, 9}) {
        r[static_cast<size_t>(id)].look.wheelRadius = 0.35f;
        r[static_cast<size_t>(id)].look.wheelWidth = 0.32f;
        r[static_cast<size_t>(id)].look.clearance = 0.26f;
        r[static_cast<size_t>(id)].look.lampHeight = 0.08f;
    }
    return r;
}

}  // namespace

const std::array<CarModelRecipe, kCarModelCount>& CarModelRecipes() {
    static const std::array<CarModelRecipe, kCarModelCount> recipes = MakeRecipes();
    return recipes;
}

void BuildCarModel(const CarModelRecipe& recipe, const engine::MaterialPtr& bodyMaterial,
                   engine::GameObject& root) {
    root.AddComponent<PlayShare>()->bodyMaterial = bodyMaterial;
    // Body, cabin, lights, wheels, mounts and the race components.
    BuildRaceCarParts(CarShape{recipe.id, recipe.bodySize, recipe.look, bodyMaterial}, root);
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
