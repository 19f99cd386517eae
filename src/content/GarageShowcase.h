#pragma once
// What the garage shows about the browsed car beyond the statistics the screen writes: its
// name and class, whether it is owned, a locked car's model in grey and upgrade buttons that
// look unavailable on it, and a mark on the paint swatch being previewed. Display only: it
// reads the car catalogue's current car, the shown model and the previewed colour every frame
// and changes no state of the garage (the shared paint is never touched).

#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/ui/UI.h"

namespace engine {
class MeshRenderer;
}

class Car;

namespace content {

class GarageShowcase : public engine::Component {
  public:
    engine::Text* carName = nullptr;
    engine::Text* carClass = nullptr;
    std::vector<engine::Image*> upgradeFaces;
    std::vector<engine::Image*> swatches;     // the swatch faces (their colour is the paint)
    std::vector<engine::GameObject*> chosen;  // one mark per swatch
    engine::Color availableFace, lockedFace;

    void Update() override;

    // What a locked car's model is drawn in.
    static const engine::MaterialPtr& LockedLook();

  private:
    void ShowModel(engine::GameObject* model, bool locked);

    const Car* shown_ = nullptr;
    int shownLocked_ = -1;
    engine::Ref<engine::GameObject> model_;
    bool modelGreyed_ = false;
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, engine::MaterialPtr>> own_;
};

}  // namespace content
