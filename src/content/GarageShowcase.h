#pragma once
// What the garage shows about the browsed car beyond the statistics the screen writes: its
// name and class, whether it is owned, upgrade buttons that look unavailable on a locked car,
// and a mark on the paint swatch being previewed. Display only: it reads the car catalogue's
// current car and previewed colour every frame and changes no state of the garage.

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UI.h"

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

  private:
    const Car* shown_ = nullptr;
    int shownLocked_ = -1;
};

}  // namespace content
