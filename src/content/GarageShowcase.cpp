/*
 * Polls the current car, the shown model and the previewed colour, and touches the display only
 * where something differs from what was last applied. Greying swaps a renderer's first material
 * for one shared grey material and remembers the original. Unlocking the car while its model is
 * still shown puts the originals back.
 */
#include "content/GarageShowcase.h"

#include <cmath>
#include <string>

#include "content/CarModels.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "savedstate/Car.h"
#include "savedstate/CarManager.h"
#include "screens/CarsViewPresenter.h"

namespace content {
namespace {

// Compares channel by channel with a tolerance and ignores alpha: 0.500 and 0.505 match, 0.50 and
// 0.52 do not.
bool SameColour(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f &&
           std::abs(a.b - b.b) < 0.01f;
}

}  // namespace

const engine::MaterialPtr& GarageShowcase::LockedLook() {
    static const auto m =
        std::make_shared<engine::Material>("GarageLockedCar", engine::Color{0.4f, 0.42f, 0.46f, 1});
    return m;
}

// Cheap to call every frame: it returns at once unless the model or its lock state changed.
void GarageShowcase::ShowModel(engine::GameObject* model, bool locked) {
    if (model == model_.get() && locked == modelGreyed_)
        return;
    if (model_ && model == model_.get())  // the same model, bought: its own materials again
        for (auto& [renderer, material] : own_)
            if (engine::MeshRenderer* r = renderer.get(); r && !r->materials.empty())
                r->materials.front() = material;
    own_.clear();
    model_ = model;
    modelGreyed_ = locked;
    if (!model || !locked)
        return;
    for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (r->materials.empty() || r->sharedMaterial()->color().a < 1)
            continue;  // blended parts (the shadow) keep their look
        // The original must be saved before the next line overwrites the slot. The material itself
        // is not edited, so other users of it keep their look.
        own_.emplace_back(r, r->materials.front());
        r->materials.front() = LockedLook();
    }
}

void GarageShowcase::Update() {
    CarManager* owner = CarManager::Instance;
    const Car* car = owner ? owner->currentCar : nullptr;
    if (!car)
        return;
    // An int, because shownLocked_ starts at -1, which equals neither state.
    const int locked = car->locked ? 1 : 0;
    CarsViewPresenter* garage = CarsViewPresenter::Instance.get();
    ShowModel(garage ? garage->CurrCarObj.get() : nullptr, locked != 0);
    // The lock state is compared too, since a purchase changes it while the car pointer stays the
    // same.
    if (car != shown_ || locked != shownLocked_) {
        shown_ = car;
        shownLocked_ = locked;
        const CarTitle title = CarTitleOf(car->id);
        if (carName)
            carName->text(title.name);
        if (carClass)
            carClass->text(std::string(title.carClass) + (locked ? "  -  LOCKED" : "  -  OWNED"));
        for (engine::Image* face : upgradeFaces)
            if (face)
                face->color = locked ? lockedFace : availableFace;
    }
    // The shorter list sets the bound, and a null swatch counts as not chosen. `owner` cannot be
    // null here, as `car` came from it.
    for (size_t i = 0; i < swatches.size() && i < chosen.size(); ++i) {
        const bool on = swatches[i] && SameColour(swatches[i]->color, owner->currentColor);
        if (chosen[i] && chosen[i]->activeSelf() != on)
            chosen[i]->SetActive(on);
    }
}

}  // namespace content
